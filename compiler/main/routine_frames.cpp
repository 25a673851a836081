// Routine frames that cost what they must: a pass over the generated main.txt
// before the C++ build. Every SUB and FUNCTION saves the pool's pointers where it
// starts and puts them back where it ends, which frees what its frame took from
// the pool (its variables) or from the conventional stack; and tests, where it
// starts, an edge to its GOSUB return dispatcher that is never taken. A routine
// whose record says it takes nothing from the pools (no call it writes makes a
// string temporary or takes an address or pool memory, its code reaches neither
// pool itself, every statement of it records its calls: each call of the
// program's routines puts back what it takes) and whose dataN.txt and freeN.txt
// hold only declarations loses the save and the restore (its record's pool says
// which); one whose record has no RETURN (the only jump to its dispatcher) loses
// the edge. Such a routine holds nothing outside its stack frame, so its depth is
// bounded by the stack it uses ("Out of stack space") instead of the frame count,
// which costs a write where it starts and where it ends. The test of a pending
// error where it starts and every event check stay. The pass knows those lines by
// the roles their emitters gave their shapes, never by their text: a routine
// whose lines are not all on record (no shapes in step) keeps its frame.
#include <algorithm>
#include <iterator>
#include <set>
#include "compiler/main/cpp_build.h"

namespace {

const char *const stackframe = "ZELV_STACK_FRAME_LOCALS;";

// Whether the routine takes nothing from the pools, by its record and those of
// its files.
bool takesnothing(const RoutineRecord &r, const std::set<std::string> &poolfiles) {
  if (r.takes) return false;
  std::string n = integertext(r.number);
  return !poolfiles.count("data" + n + ".txt") && !poolfiles.count("free" + n + ".txt");
}

}  // namespace

int32 trimframes(std::vector<std::string> &main, RoutineRecords &records, const std::set<std::string> &poolfiles,
                 BlockShapes *shapes) {
  std::map<std::string, RoutineRecord *> byhead;
  std::vector<std::string> heads;
  for (RoutineRecord &r : records.routines) {
    byhead[r.head] = &r;
    heads.push_back(r.head);
  }
  std::vector<size_t> starts = routinestarts(main, heads);
  int32 trimmed = 0;
  std::vector<std::string> out(std::make_move_iterator(main.begin()),
                               std::make_move_iterator(main.begin() + (starts.empty() ? main.size() : starts[0])));
  BlockShapes kept;
  // The lines it drops or rewrites are known by their roles, which their
  // emitters gave their shapes; with no shapes in step every frame stays.
  bool keeping = shapes && shapes->size() == main.size();
  if (keeping) kept.assign(shapes->begin(), shapes->begin() + (std::ptrdiff_t)out.size());
  for (size_t k = 0; k < starts.size(); k++) {
    size_t end = k + 1 < starts.size() ? starts[k + 1] : main.size();
    RoutineRecord &record = *byhead.at(main[starts[k]]);
    // (a routine keeps what it does not hold every line of on record)
    int32 roles[(size_t)FrameLine::CountedFrame + 1] = {};
    for (size_t i = starts[k]; keeping && i < end; i++) roles[(size_t)(*shapes)[i].role]++;
    bool poolknown = roles[(size_t)FrameLine::PoolSave] == 2 && roles[(size_t)FrameLine::PoolRestore] == 2 &&
                     roles[(size_t)FrameLine::CountedFrame] == 1;
    record.pool = !poolknown || !takesnothing(record, poolfiles);
    bool returns = record.gosub || roles[(size_t)FrameLine::DispatchEntry] != 1;
    if (!record.pool) record.framelocals.clear();
    record.dispatchentry = returns;
    bool changed = false;
    for (size_t i = starts[k]; i < end; i++) {
      std::string &l = main[i];
      FrameLine role = keeping ? (*shapes)[i].role : FrameLine::None;
      if ((!record.pool && (role == FrameLine::PoolSave || role == FrameLine::PoolRestore)) ||
          (!returns && role == FrameLine::DispatchEntry)) {
        changed = true;
        continue;
      }
      // (the count becomes the stack frame's, a line of no role)
      bool rewritten = !record.pool && role == FrameLine::CountedFrame;
      out.push_back(rewritten ? std::string(stackframe) : std::move(l));
      changed = changed || rewritten;
      if (keeping) kept.push_back((*shapes)[i]);
      if (rewritten) kept.back().role = FrameLine::None;
    }
    if (changed) trimmed++;
  }
  main.swap(out);
  if (shapes) *shapes = keeping ? std::move(kept) : BlockShapes();
  return trimmed;
}

std::map<std::string, std::vector<std::string>>
includedfiles(GeneratedFiles &files, const std::vector<std::string> &main, const DeclarationRecords &declarations) {
  std::map<std::string, std::vector<std::string>> included;
  for (const std::string &l : main) {
    const DeclarationLine *d = declarations.find(Fragment::Main, l);
    if (!d || d->kind == DeclarationKind::Variable || d->name.empty() || included.count(d->name)) continue;
    bool there = false;
    std::vector<std::string> lines = files.lines(d->name, &there);
    if (there) included[d->name] = lines;
  }
  return included;
}
