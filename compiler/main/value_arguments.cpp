// Values passed as values: a pass over the generated main.txt before the C++
// build, after routine_frames. A number that is a value, not a variable, reaches a
// by-reference parameter through a temporary of the caller ("&(passN=VALUE)"),
// which the callee reads back through the pointer: a store and a load on every
// call, and the parameter stays in memory across the callee's own calls. A routine
// whose frame holds nothing outside the stack (its record's pool, which
// routine_frames set), whose parameters are all numbers through pointers (its
// record's parameters) and whose text is short gets a twin (NAME_byvalue) that takes each parameter by value into its
// frame and points the parameter's name at it, its statements as they are; a call
// whose every argument is such a temporary calls the twin with the values.
// Nothing but the call sees the temporary, so the callee works on a copy that only
// it can reach either way, and a store to it is lost either way. A twin is also
// given its depth (frame_twin_depth: 0 from any other code, one more from a twin),
// which it tests against the runtime's bound: a call of a twin as the last of a
// path (condition_checks.cpp) may leave no frame on the stack whose bound it meets.
// Each twin gets a record of its own after the routines'.
#include <set>
#include "compiler/main/cpp_build.h"
#include "compiler/source/source.h"

namespace {

const char *const TWIN = VALUE_TWIN_SUFFIX, *const DEPTH = "frame_twin_depth";

std::string trimmed(const std::string &s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The end of the bracket that opens at text[open], skipping quoted text; npos when
// it does not close on the line.
size_t closing(const std::string &text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); i++) {
    char c = text[i];
    if (c == '"' || c == '\'') i = quotedend(text, i);
    else if (c == '(') depth++;
    else if (c == ')' && --depth == 0) return i;
  }
  return std::string::npos;
}

// The arguments between text[open] and its closing bracket at close, split at the
// commas outside brackets and quotes.
std::vector<std::string> arguments(const std::string &text, size_t open, size_t close) {
  std::vector<std::string> args;
  size_t from = open + 1;
  int depth = 0;
  for (size_t i = from; i < close; i++) {
    char c = text[i];
    if (c == '"' || c == '\'') {
      i = quotedend(text, i);
    } else if (c == '(' || c == ')') {
      depth += c == '(' ? 1 : -1;
    } else if (c == ',' && depth == 0) {
      args.push_back(text.substr(from, i - from));
      from = i + 1;
    }
  }
  args.push_back(text.substr(from, close - from));
  return args;
}

// The value of an argument "&(passN=VALUE)", or false for any other argument.
bool temporaryvalue(const std::string &arg, std::string &value) {
  const std::string head = "&(pass";
  std::string a = trimmed(arg);
  if (a.compare(0, head.size(), head) != 0) return false;
  size_t i = head.size();
  while (i < a.size() && a[i] >= '0' && a[i] <= '9') i++;
  if (i == head.size() || i >= a.size() || a[i] != '=' || closing(a, 1) != a.size() - 1) return false;
  value = a.substr(i + 1, a.size() - i - 2);
  return true;
}

// The line with every call of a routine of twins whose arguments are all
// temporaries turned into a call of its twin with their values (themselves so
// rewritten) and the depth.
std::string rewritecalls(const std::string &line, const std::set<std::string> &twins, const std::string &depth) {
  std::string out;
  for (size_t i = 0; i < line.size(); i++) {
    char c = line[i];
    if (c == '"' || c == '\'') {
      size_t end = quotedend(line, i);
      out += line.substr(i, end + 1 - i);
      i = end;
      continue;
    }
    if (!namestart(c) || (i > 0 && namechar(line[i - 1]))) {
      out += c;
      continue;
    }
    size_t end = i;
    while (end < line.size() && namechar(line[end])) end++;
    std::string name = line.substr(i, end - i);
    size_t close = end < line.size() && line[end] == '(' ? closing(line, end) : std::string::npos;
    std::vector<std::string> values;
    bool all = twins.count(name) && close != std::string::npos;
    if (all)
      for (const std::string &a : arguments(line, end, close)) {
        std::string v;
        if (!temporaryvalue(a, v)) all = false;
        values.push_back(rewritecalls(v, twins, depth));
      }
    if (!all) {
      out += name;
      i = end - 1;
      continue;
    }
    out += name + TWIN + "(";
    for (const std::string &v : values) out += v + ",";
    out += depth + ")";
    i = close;
  }
  return out;
}

// The parameters of a routine that all come as pointers to numbers; false for any
// other routine.
bool numbersbyreference(const RoutineRecord &r) {
  for (const RoutineParameter &p : r.parameters)
    if (!p.reference || !numericctype(p.ctype)) return false;
  return !r.parameters.empty();
}

// Whether a twin of the routine's lines (with the files they include) is sound: no
// static that the two would each hold, no file that cannot be read.
bool twinnable(const std::vector<std::string> &text, const std::map<std::string, std::vector<std::string>> &included) {
  size_t bytes = 0;
  auto nostatic = [](const std::string &l) {
    for (size_t at = l.find("static"); at != std::string::npos; at = l.find("static", at + 1))
      if ((at == 0 || !namechar(l[at - 1])) && (at + 6 >= l.size() || !namechar(l[at + 6]))) return false;
    return true;
  };
  for (const std::string &l : text) {
    bytes += l.size() + 1;
    if (!nostatic(l)) return false;
    std::string name = includedname(l);
    if (name.empty()) continue;
    auto f = included.find(name);
    if (f == included.end()) return false;
    for (const std::string &i : f->second)
      if (!nostatic(i)) return false;
  }
  return bytes <= VALUE_TWIN_MAX_BYTES;
}

}  // namespace

int32 passvaluearguments(std::vector<std::string> &main, std::vector<std::string> &prototypes, RoutineRecords &records,
                         const std::map<std::string, std::vector<std::string>> &included) {
  std::set<std::string> taken(records.libraryroutines.begin(), records.libraryroutines.end());
  std::map<std::string, const RoutineRecord *> heads;
  for (const RoutineRecord &r : records.routines) {
    taken.insert(r.name);
    heads[r.head] = &r;
  }
  // Each routine that can have a twin: its lines, from its head to the next head.
  struct Twin {
    size_t from, to;
    const RoutineRecord *routine;
  };
  std::vector<size_t> starts;
  for (size_t i = 0; i < main.size(); i++)
    if (heads.count(main[i])) starts.push_back(i);
  std::vector<Twin> found;
  std::set<std::string> twins;
  for (size_t k = 0; k < starts.size(); k++) {
    size_t from = starts[k], to = k + 1 < starts.size() ? starts[k + 1] : main.size();
    const RoutineRecord &r = *heads.at(main[from]);
    if (r.pool || r.twin || !numbersbyreference(r) || taken.count(r.name + TWIN)) continue;
    std::vector<std::string> text(main.begin() + from, main.begin() + to);
    if (text.back() != "}" || !twinnable(text, included)) continue;
    found.push_back({from, to, &r});
  }
  // Only a routine that some call can reach by value gets its twin.
  std::set<std::string> candidates;
  for (const Twin &t : found) candidates.insert(t.routine->name);
  for (const std::string &l : main)
    if (includedname(l).empty())
      for (const std::string &name : candidates)
        if (l.find(name + "(&(pass") != std::string::npos && rewritecalls(l, {name}, "0") != l) twins.insert(name);
  if (twins.empty()) return 0;
  std::vector<std::string> out;
  std::vector<RoutineRecord> made;
  size_t next = 0;
  for (size_t i = 0; i < main.size(); i++) {
    out.push_back(includedname(main[i]).empty() ? rewritecalls(main[i], twins, "0") : main[i]);
    while (next < found.size() && found[next].to == i + 1) {
      const Twin &t = found[next++];
      const RoutineRecord &r = *t.routine;
      if (!twins.count(r.name)) continue;
      RoutineRecord twin;
      twin.name = r.name + TWIN, twin.number = r.number, twin.pool = false, twin.twin = true;
      std::string head = main[t.from].substr(0, main[t.from].find('(') - r.name.size()) + twin.name + "(";
      std::vector<std::string> pointers;
      for (const RoutineParameter &p : r.parameters) {
        head += p.ctype + " " + p.name + TWIN + ",";
        pointers.push_back(p.ctype + " *" + p.name + "=&" + p.name + TWIN + ";");
        twin.parameters.push_back({p.ctype, p.name + TWIN, false});
      }
      head += std::string("int32 ") + DEPTH;
      twin.parameters.push_back({"int32", DEPTH, false});
      pointers.push_back(std::string("frame_twin_check(") + DEPTH + ");");
      twin.prototype = head + ");", twin.head = head + "){";
      prototypes.push_back(twin.prototype);
      out.push_back(twin.head);
      out.insert(out.end(), pointers.begin(), pointers.end());
      for (size_t k = t.from + 1; k < t.to; k++)
        out.push_back(includedname(main[k]).empty() ? rewritecalls(main[k], twins, DEPTH + std::string("+1"))
                                                    : main[k]);
      made.push_back(twin);
    }
  }
  main = out;
  records.routines.insert(records.routines.end(), made.begin(), made.end());
  return int32(twins.size());
}

int32 passvaluearguments(GeneratedFiles &files, std::vector<std::string> &main, RoutineRecords &records) {
  bool there = false;
  std::vector<std::string> prototypes = files.lines("regsf.txt", &there);
  if (!there) return 0;
  std::map<std::string, std::vector<std::string>> included = includedfiles(files, main);
  std::vector<std::string> lines = main;
  RoutineRecords withtwins = records;
  int32 twins = passvaluearguments(lines, prototypes, withtwins, included);
  // A main.txt that calls a twin needs its prototype: without it, none.
  if (twins == 0) return 0;
  files.setlines("regsf.txt", prototypes);
  main = lines;
  records = withtwins;
  return twins;
}
