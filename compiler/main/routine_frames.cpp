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
// error where it starts and every event check stay.
#include <algorithm>
#include <iterator>
#include <set>
#include "compiler/main/cpp_build.h"

namespace {

const char *const poolsave[] = {"uint8 *tmp_mem_static_pointer=mem_static_pointer;", "uint32 tmp_cmem_sp=cmem_sp;"};
const char *const poolrestore[] = {
    "if ((tmp_mem_static_pointer>=mem_static)&&(tmp_mem_static_pointer<=mem_static_limit)) "
    "mem_static_pointer=tmp_mem_static_pointer; else mem_static_pointer=mem_static;",
    "cmem_sp=tmp_cmem_sp;"};
const char *const dispatchentry = "if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;";
const char *const countedframe = "ZELV_STATEMENT_LOCALS;", *const stackframe = "ZELV_STACK_FRAME_LOCALS;";

bool isone(const std::string &line, const char *const (&lines)[2]) { return line == lines[0] || line == lines[1]; }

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
  bool keeping = shapes && shapes->size() == main.size();
  if (keeping) kept.assign(shapes->begin(), shapes->begin() + (std::ptrdiff_t)out.size());
  for (size_t k = 0; k < starts.size(); k++) {
    size_t end = k + 1 < starts.size() ? starts[k + 1] : main.size();
    RoutineRecord &record = *byhead.at(main[starts[k]]);
    record.pool = !takesnothing(record, poolfiles);
    bool returns = record.gosub;
    if (!record.pool) record.framelocals.clear();
    record.dispatchentry = returns;
    bool changed = false;
    for (size_t i = starts[k]; i < end; i++) {
      std::string &l = main[i];
      if ((!record.pool && (isone(l, poolsave) || isone(l, poolrestore))) || (!returns && l == dispatchentry)) {
        changed = true;
        continue;
      }
      if (!record.pool && l == countedframe) {
        out.push_back(stackframe);
        changed = true;
      } else {
        out.push_back(std::move(l));
      }
      if (keeping) kept.push_back((*shapes)[i]);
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
