// The level a unit of the build is compiled at, by what it holds. The routine
// records say which routines loop (FOR, DO, WHILE, a GOTO back, RUN) and which
// routines each calls. A routine that code of a loop calls (through any others),
// or that a recursion runs again, is called again and again: its calls and frame
// cost what -O2 saves. A routine that loops, and is not such a one, runs its loop
// at -Og as fast as at -O2 (the loop's variables in registers either way), at
// half the build's cost. Any other routine runs once for each call from code
// that itself runs once: -O0, the quickest level to build. A unit of parts gets
// the highest level of what it holds, written as its first line (levelmark),
// which internal/c/program_build.sh reads.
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
  // Called again and again: a routine that its own calls reach again, through
  // any others, and what a loop calls.
  std::vector<char> again(routines.size(), 0);
  std::vector<size_t> work;
  for (size_t i = 0; i < routines.size(); i++) {
    std::vector<char> seen(routines.size(), 0);
    work.assign(calls[i].begin(), calls[i].end());
    while (!work.empty() && !again[i]) {
      size_t k = work.back();
      work.pop_back();
      if (k == i) again[i] = 1;
      if (seen[k]) continue;
      seen[k] = 1;
      work.insert(work.end(), calls[k].begin(), calls[k].end());
    }
  }
  // What a looping or repeated routine calls is called again; so is what a main
  // module that loops calls.
  std::vector<size_t> roots;
  if (records.mainmodule.loops)
    for (const std::string &c : records.mainmodule.calls) {
      auto k = number.find(c);
      if (k != number.end()) roots.push_back(k->second);
    }
  for (size_t i = 0; i < routines.size(); i++)
    if (routines[i]->loops || again[i]) roots.insert(roots.end(), calls[i].begin(), calls[i].end());
  // (a routine already called again has had its calls taken)
  while (!roots.empty()) {
    size_t i = roots.back();
    roots.pop_back();
    if (again[i]) continue;
    again[i] = 1;
    roots.insert(roots.end(), calls[i].begin(), calls[i].end());
  }
  UnitLevels levels;
  levels.main = records.mainmodule.loops ? UnitLevel::Loops : UnitLevel::Quick;
  for (const RoutineRecord &r : records.routines) {
    // (a segment of a routine is as its routine; one of the main module loops
    // when it is inside a loop or a loop jumps into it)
    auto k = number.find(r.segment ? r.of : ownroutine(r));
    UnitLevel level = UnitLevel::Hot;
    if (r.segment && r.of.empty()) level = r.loops ? UnitLevel::Loops : UnitLevel::Quick;
    else if (k != number.end())
      level = again[k->second] ? UnitLevel::Hot : routines[k->second]->loops ? UnitLevel::Loops : UnitLevel::Quick;
    levels.heads[r.head] = level;
  }
  return levels;
}

UnitLevel linelevel(const std::vector<std::string> &lines, size_t from, size_t to, const UnitLevels &levels,
                    UnitLevel level) {
  for (size_t i = from; i < to; i++) {
    auto k = levels.heads.find(lines[i]);
    if (k != levels.heads.end() && k->second > level) level = k->second;
  }
  return level;
}

std::string levelmark(UnitLevel level) {
  const char *flags[] = {"-O0", "-Og", "-O2"};
  return std::string(UNIT_LEVEL_MARK) + flags[(int)level];
}
