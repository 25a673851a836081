// Routine frames that cost what they must: a pass over the generated main.txt
// before the C++ build. Every SUB and FUNCTION saves the pool's pointers where it
// starts and puts them back where it ends, which frees what its frame took from
// the pool (its variables) or from the conventional stack; and tests, where it
// starts, an edge to its GOSUB return dispatcher that is never taken. A routine
// whose text (its statements, and the declarations and cleanup of its dataN.txt
// and freeN.txt) names neither pool and calls nothing but the program's routines
// (each of which puts back what it takes), the event check and a few helpers that
// take nothing, loses the save and the restore (its record's pool says which);
// one whose record has no RETURN (the only jump to its dispatcher) loses the edge. Such a routine holds nothing outside its
// stack frame, so its depth is bounded by the stack it uses ("Out of stack space")
// instead of the frame count, which costs a write where it starts and where it
// ends. The test of a pending error where it starts and every event check stay.
#include <algorithm>
#include <set>
#include "compiler/builtins/builtins.h"
#include "compiler/expr/expr.h"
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

bool takesnothing(const std::vector<std::string> &lines, const std::set<std::string> &routines) {
  // Statements that read like calls, and calls that take nothing from the pools
  // (the call table's temporary and address columns).
  static const std::set<std::string> statements = {"if", "while", "for", "switch", "return", "sizeof"};
  auto takesnone = [](const std::string &name) {
    CallFact f = callfact(name, CallKind::Runtime);
    return !f.temporary && !f.address;
  };
  for (const std::string &l : lines) {
    if (isone(l, poolsave) || isone(l, poolrestore)) continue;
    if (l.find("mem_static") != std::string::npos || l.find("cmem") != std::string::npos ||
        l.find("byte_element") != std::string::npos)
      return false;
    for (const std::string &name : callednames(l))
      if (!statements.count(name) && !takesnone(name) && !routines.count(name)) return false;
  }
  return true;
}

}  // namespace

int32 trimframes(std::vector<std::string> &main, RoutineRecords &records,
                 const std::map<std::string, std::vector<std::string>> &included) {
  std::set<std::string> routines(records.libraryroutines.begin(), records.libraryroutines.end());
  std::map<std::string, RoutineRecord *> byhead;
  std::vector<std::string> heads;
  for (RoutineRecord &r : records.routines) {
    routines.insert(r.name);
    byhead[r.head] = &r;
    heads.push_back(r.head);
  }
  std::vector<size_t> starts = routinestarts(main, heads);
  int32 trimmed = 0;
  std::vector<std::string> out(main.begin(), main.begin() + (starts.empty() ? main.size() : starts[0]));
  for (size_t k = 0; k < starts.size(); k++) {
    size_t end = k + 1 < starts.size() ? starts[k + 1] : main.size();
    RoutineRecord &record = *byhead.at(main[starts[k]]);
    std::vector<std::string> text(main.begin() + starts[k], main.begin() + end), all = text;
    bool known = true;
    for (const std::string &l : text) {
      std::string name = includedname(l);
      if (name.empty()) continue;
      auto f = included.find(name);
      if (f == included.end()) known = false;
      else all.insert(all.end(), f->second.begin(), f->second.end());
    }
    record.pool = !known || !takesnothing(all, routines);
    bool returns = record.gosub || !known;
    if (!record.pool) record.framelocals.clear();
    record.dispatchentry = returns;
    bool changed = false;
    for (const std::string &l : text) {
      if ((!record.pool && (isone(l, poolsave) || isone(l, poolrestore))) || (!returns && l == dispatchentry)) {
        changed = true;
      } else if (!record.pool && l == countedframe) {
        out.push_back(stackframe);
        changed = true;
      } else {
        out.push_back(l);
      }
    }
    if (changed) trimmed++;
  }
  main = out;
  return trimmed;
}

std::string includedname(const std::string &line) {
  const std::string head = "#include \"";
  if (line.compare(0, head.size(), head) != 0 || line.size() < head.size() + 2 || line.back() != '"') return "";
  return line.substr(head.size(), line.size() - head.size() - 1);
}

std::map<std::string, std::vector<std::string>> includedfiles(GeneratedFiles &files,
                                                              const std::vector<std::string> &main) {
  std::map<std::string, std::vector<std::string>> included;
  for (const std::string &l : main) {
    std::string name = includedname(l);
    if (name.empty() || included.count(name)) continue;
    bool there = false;
    std::vector<std::string> lines = files.lines(name, &there);
    if (there) included[name] = lines;
  }
  return included;
}

int32 trimroutineframes(GeneratedFiles &files, std::vector<std::string> &main, RoutineRecords &records) {
  return trimframes(main, records, includedfiles(files, main));
}
