// The level a unit of the build is compiled at, by what it holds. The routine
// records say which routines loop (FOR, DO, WHILE, a GOTO back, RUN) and which
// routines each calls: a routine that loops, that a recursion may run again, or
// that such a routine (or a main module that loops) calls, is hot; any other
// runs once for each call from code that itself runs once. A unit of straight-line
// code alone starts with STRAIGHT_UNIT_MARK, and internal/c/program_build.sh
// compiles it at -O0, the quickest level to build; the other units get the level
// of their size.
#include <map>
#include "compiler/main/cpp_build.h"

namespace {

// The routine whose code a record holds: a twin's original, or itself.
const std::string &ownroutine(const RoutineRecord &r) { return r.twin && !r.of.empty() ? r.of : r.name; }

}  // namespace

UnitLevels unitlevels(const RoutineRecords &records) {
  // The program's routines as numbers, and the calls between them.
  std::map<std::string, size_t> number;
  std::vector<const RoutineRecord *> routines;
  for (const RoutineRecord &r : records.routines)
    if (!r.twin && !r.segment && number.emplace(r.name, routines.size()).second) routines.push_back(&r);
  std::vector<std::vector<size_t>> calls(routines.size());
  for (size_t i = 0; i < routines.size(); i++)
    for (const std::string &c : routines[i]->calls) {
      auto k = number.find(c);
      if (k != number.end()) calls[i].push_back(k->second);
    }
  std::vector<char> hot(routines.size(), 0);
  std::vector<size_t> work;
  for (size_t i = 0; i < routines.size(); i++) {
    if (routines[i]->loops) hot[i] = 1;
  }
  // A routine that its own calls reach again, through any others.
  for (size_t i = 0; i < routines.size(); i++) {
    if (hot[i]) continue;
    std::vector<char> seen(routines.size(), 0);
    work.assign(calls[i].begin(), calls[i].end());
    while (!work.empty() && !hot[i]) {
      size_t k = work.back();
      work.pop_back();
      if (k == i) hot[i] = 1;
      if (seen[k]) continue;
      seen[k] = 1;
      work.insert(work.end(), calls[k].begin(), calls[k].end());
    }
  }
  // What hot code calls is hot.
  work.clear();
  for (size_t i = 0; i < routines.size(); i++)
    if (hot[i]) work.push_back(i);
  if (records.mainmodule.loops)
    for (const std::string &c : records.mainmodule.calls) {
      auto k = number.find(c);
      if (k != number.end() && !hot[k->second]) hot[k->second] = 1, work.push_back(k->second);
    }
  while (!work.empty()) {
    size_t i = work.back();
    work.pop_back();
    for (size_t k : calls[i])
      if (!hot[k]) hot[k] = 1, work.push_back(k);
  }
  UnitLevels levels;
  levels.mainstraight = !records.mainmodule.loops;
  for (const RoutineRecord &r : records.routines) {
    levels.heads.insert(r.head);
    // (a segment of a routine is as hot as its routine)
    auto k = number.find(r.segment ? r.of : ownroutine(r));
    bool straight = r.segment && r.of.empty() ? levels.mainstraight : k != number.end() && !hot[k->second];
    if (straight) levels.straight.insert(r.head);
  }
  return levels;
}

bool straightlines(const std::vector<std::string> &lines, size_t from, size_t to, const UnitLevels &levels) {
  for (size_t i = from; i < to; i++)
    if (levels.heads.count(lines[i]) && !levels.straight.count(lines[i])) return false;
  return true;
}
