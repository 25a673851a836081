// Loop variables in registers: a pass over the generated main.txt before the C++
// build. The generated code keeps every numeric variable behind a pointer (global
// in the main module) and the main module's FOR limits in statics, so the C++
// compiler must read and write them through memory at each statement, since the
// event check (evnt) that ends a statement can run any part of the program. A FOR
// loop whose body calls nothing but evnt and a few helpers that never reach the
// program's numeric variables (rounding, integer division, array bounds, error,
// string operations) instead works on local copies: they are loaded where the loop
// starts, written back around each evnt call and where the loop ends. Literal
// limits and increments are not read back (findfixed), and statements that cannot
// raise an error leave their event check to the loop's next one
// (quietstatement). The loop must be entered only at
// its start and left only through its end or an evnt call; every pointer it reads
// through must be one of those variables or a routine's parameter (which stays in
// memory, and then so do the main module's variables); no goto outside it may name
// a label inside it. Other loops are left as they are. The results are the same in
// every case: whatever runs inside evnt (ON ERROR and event handlers, which enter
// the main module again) sees the variables written back, and what it changes is
// read again. A loop that calls routines keeps its variables in memory and takes
// only its own statics into locals (ownstatics). The FOR statements' records
// (compiler.loops) give the loops' lines, their statics and types, and their
// literal limits and steps; the jump records which labels of the program the
// loop holds and who jumps to them; the declarations' record the numeric
// variables; the records of the lines written inside loops (compiler.looplines)
// where each line uses a variable or a temporary, or checks for events, and
// whether it calls. The pass renames and inserts at those places; it reads no
// other part of the text. A line it has no record of leaves its loop as
// written, and so does a use of a variable it keeps in a register that the
// records of its line do not place.
#include "compiler/builtins/builtins.h"
#include "compiler/main/cpp_build.h"
#include "compiler/source/files.h"
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The shapes of a line of the pass's output, one a piece between its line ends.
using Pieces = BlockShapes;

struct Pass {
  std::vector<std::string> lines;                                // main.txt's, each perhaps ended by a CR
  std::map<std::string, std::string> pointers;                   // global numeric variable -> type
  std::map<std::string, std::string> statics;                    // FOR loop static -> type
  LoopPassRecords records;                                       // what the main pass wrote
  std::unordered_map<std::string, std::vector<size_t>> jumpsto;  // the jumps by their target
  // The loops' records by the index of their first line, and by that of their
  // increment's line (an integer variable's, without the overflow test); the
  // index of each one's exit line.
  std::map<size_t, const LoopRecord *> starts, increments;
  std::map<const LoopRecord *, size_t> exits;
  // The shapes of the lines (BlockShape), in step with them; nullptr for none.
  const BlockShapes *shapes = nullptr;
  BlockShape shape(size_t i) const { return shapes ? (*shapes)[i] : BlockShape(); }

  // A line without its CR, as it was written.
  std::string written(size_t i) const {
    const std::string &l = lines[i];
    return !l.empty() && l.back() == '\r' ? l.substr(0, l.size() - 1) : l;
  }
  const LoopLine *record(size_t i) const { return records.lines->find(written(i)); }
  // The kind of check line i is, or nullptr for another line.
  const CheckRecord *check(size_t i) const {
    auto c = records.checks->find(written(i));
    return c == records.checks->end() ? nullptr : &c->second;
  }
};

// The numeric variables of the main module and of the routines (whose storage is
// their own; parameters are not declared so), from the declarations' record.
void declarations(const std::map<std::string, std::string> &declared, Pass &p) {
  for (const auto &d : declared) {
    const std::string &name = d.first;
    bool plain = name.compare(0, 2, "__") == 0 || name.compare(0, 5, "_SUB_") == 0 || name.compare(0, 6, "_FUNC_") == 0;
    for (char c : name) plain = plain && namechar(c);
    // (an _OFFSET, of the C type of an array's descriptor, stays in memory)
    if (plain && numericctype(d.second) && d.second != "ptrszint") p.pointers[name] = d.second;
  }
}

// The statics of the main module's loops, from their records.
void loopstatics(Pass &p, const std::vector<LoopRecord> &loops) {
  for (const LoopRecord &l : loops) {
    if (l.routine) continue;
    std::string n = std::to_string(l.number);
    for (const char *name : {"fornext_value", "fornext_finalvalue"})
      if (numericctype(l.valuetype)) p.statics[name + n] = l.valuetype;
    if (numericctype(l.steptype)) p.statics["fornext_step" + n] = l.steptype;
    p.statics["fornext_step_negative" + n] = "uint8";
  }
}

// Where each loop's lines are: the lines of its record.
void placeloops(Pass &p, const std::vector<LoopRecord> &loops) {
  std::map<std::string, std::pair<const LoopRecord *, int>> lines;  // a line -> its loop, 0 first 1 increment 2 exit
  std::set<size_t> sizes;                                           // and their lengths
  for (const LoopRecord &l : loops) {
    if (l.exit.empty()) continue;
    lines[l.first] = {&l, 0};
    if (!l.increment.empty()) lines[l.increment] = {&l, 1};
    lines[l.exit] = {&l, 2};
  }
  for (const auto &l : lines) sizes.insert(l.first.size());
  for (size_t i = 0; i < p.lines.size(); i++) {
    // (only a line as long as one of the records' is looked up)
    const std::string &t = p.lines[i];
    if (!sizes.count(t.size() - (!t.empty() && t.back() == '\r'))) continue;
    auto l = lines.find(p.written(i));
    if (l == lines.end()) continue;
    if (l->second.second == 0) p.starts[i] = l->second.first;
    else if (l->second.second == 1) p.increments[i] = l->second.first;
    else p.exits[l->second.first] = i;
  }
}

// Whether a jump or label of the records was written in the loop's code.
bool within(const JumpRecords &j, const LoopRecord &l, size_t k) {
  return k >= l.jumps && k < l.endjumps && j.written[k].fragment == Fragment::Main;
}

// The jumps of the records by their target: their places in the order written.
using JumpsTo = std::unordered_map<std::string, std::vector<size_t>>;
JumpsTo jumpsto(const JumpRecords &j) {
  JumpsTo to;
  for (size_t k = 0; k < j.written.size(); k++)
    if (!j.written[k].label) to[j.written[k].target].push_back(k);
  return to;
}

// Whether the program enters the loop elsewhere than at its start: a jump made
// outside its code (in any generated file) to a label inside it.
bool enteredelsewhere(const JumpRecords &j, const JumpsTo &to, const LoopRecord &l) {
  for (size_t k = l.jumps; k < l.endjumps && k < j.written.size(); k++) {
    if (!within(j, l, k) || !j.written[k].label) continue;
    auto jumps = to.find(j.written[k].target);
    if (jumps == to.end()) continue;
    for (size_t from : jumps->second)
      if (!within(j, l, from)) return true;
  }
  return false;
}

// Whether the loop's code jumps to a label of the program's own (a line label, a
// GOSUB's return point, the return dispatch): a part of the loop may then run
// before its FOR statement.
bool jumpstoprogramlabels(const JumpRecords &j, const LoopRecord &l) {
  for (size_t k = l.jumps; k < l.endjumps && k < j.written.size(); k++) {
    const std::string &t = j.written[k].target;
    if (within(j, l, k) && !j.written[k].label && (t.compare(0, 6, "LABEL_") == 0 || t.compare(0, 7, "RETURN_") == 0))
      return true;
  }
  return false;
}

// The lines [first, last] of a FOR loop, from its first statement to its exit label.
struct Region {
  size_t first = 0, last = 0;
  const LoopRecord *loop = nullptr;             // the FOR statement's record
  std::set<std::string> used;                   // variables and statics it works on
  bool parameters = false;                      // reads or writes through a routine's parameter
  bool userjumps = false;                       // a jump to a label of the program or a RETURN place
  std::set<std::string> fixed;                  // statics that only ever get one literal value
  std::map<std::string, std::string> literals;  // those of them that are a limit or an increment -> the value
};

// Whether the loop's code calls what may have an effect, as the main pass
// recorded its calls: reach a variable of the program or run any of its code
// (arithmetic helpers and string operations, which take numbers by value and
// change only the string descriptors they are given, have none; an error they
// raise waits for the next evnt). Every call written is on record.
bool callseffects(const Pass &p, const LoopRecord &l) {
  for (size_t k = l.calls; k < l.endcalls && k < p.records.calls->size(); k++)
    if ((*p.records.calls)[k].effect) return true;
  return false;
}

// A loop that uses more variables stays as it is: its write-back and reload at
// every event check would grow with the square of the nesting of its loops.
constexpr size_t MAXCACHEDVARIABLES = 64;

// Whether the loop's code uses the program's numeric variables only by value
// (read or stored through their pointers), as the main pass recorded its uses;
// fills the names. A parameter stays in memory (it may name any variable of the
// caller); a pointer given away, memory reached through a pointer of unknown
// origin or a variable that is not one of the program's numbers (a bit field,
// an _OFFSET) leaves the loop as it is.
bool usesvalues(const Pass &p, Region &r) {
  const LoopRecord &l = *r.loop;
  for (size_t k = l.uses; k < l.enduses && k < p.records.uses->size(); k++) {
    const VariableUse &u = (*p.records.uses)[k];
    if (u.how == UseKind::Memory || u.how == UseKind::Reference) return false;
    if (p.pointers.count(u.name)) {
      r.used.insert(u.name);
      if (r.used.size() > MAXCACHEDVARIABLES) return false;
    } else if (u.name.compare(0, 5, "_SUB_") == 0 || u.name.compare(0, 6, "_FUNC_") == 0) {
      r.parameters = true;
    } else {
      return false;
    }
  }
  return true;
}

// Whether every line of the loop was recorded as written inside it.
bool recorded(const Pass &p, const Region &r) {
  for (size_t i = r.first; i <= r.last; i++)
    if (!p.record(i)) return false;
  return true;
}

// Whether the loop may work on local copies; fills the names it uses.
bool suitable(const Pass &p, Region &r) {
  if (!recorded(p, r) || !usesvalues(p, r) || callseffects(p, *r.loop)) return false;
  std::set<std::string> labels, leaving;
  for (size_t i = r.first; i <= r.last; i++) {
    for (const LineMark &m : p.record(i)->marks) {
      if (m.how == UseKind::Reference || m.how == UseKind::Memory) return false;
      if (m.how == UseKind::Temporary && p.statics.count(m.name)) {
        r.used.insert(m.name);
        if (r.used.size() > MAXCACHEDVARIABLES) return false;
      }
    }
    const JumpLine *j = p.records.jumps->find(Fragment::Main, p.written(i));
    if (!j) continue;
    if (!j->label.empty()) labels.insert(j->label);
    // (a check's jump retries its statement, straight after its evnt call)
    if (p.check(i)) continue;
    // (a break or continue, which ends a C++ loop or statement of the loop's own,
    // is in the line's shape, not here)
    for (const JumpSite &s : j->jumps) {
      if (s.kind == JumpKind::Return || (s.kind == JumpKind::Goto && s.target.empty())) return false;
      if (s.kind == JumpKind::Goto) leaving.insert(s.target);  // must be a label of the loop
    }
  }
  for (const std::string &l : leaving)
    if (!labels.count(l)) return false;  // leaves the loop
  if (enteredelsewhere(*p.records.jumps, p.jumpsto, *r.loop)) return false;
  r.userjumps = jumpstoprogramlabels(*p.records.jumps, *r.loop);
  // A parameter may name a global variable, which then must stay in memory too.
  if (r.parameters)
    for (const std::string &n : r.used)
      if (n.compare(0, 2, "__") == 0) return false;
  return !r.used.empty();
}

// The final values and increments of the loop's FOR statements that are literals
// (TO 5000, STEP 1, STEP -2, as their records say), with the sign of such an
// increment. Only their own
// FOR statement writes them, so whatever runs inside evnt can store nothing else in
// them: they need not be read back after an event check, and the C++ compiler sees
// constants. Where the program jumps to its own labels inside the loop, a part of
// it may run before the FOR statement that sets them, and they are all read back.
void findfixed(const Pass &p, Region &r) {
  if (r.userjumps) return;
  for (auto s = p.starts.lower_bound(r.first); s != p.starts.end() && s->first <= r.last; ++s) {
    const LoopRecord &l = *s->second;
    if (l.routine) continue;
    std::string n = std::to_string(l.number);
    if (!l.limit.empty()) {
      r.fixed.insert("fornext_finalvalue" + n);
      r.literals["fornext_finalvalue" + n] = l.limit;
    }
    if (!l.step.empty()) {
      r.fixed.insert("fornext_step" + n);
      r.fixed.insert("fornext_step_negative" + n);
      r.literals["fornext_step" + n] = l.step;
    }
  }
}

std::string localname(const std::string &name) { return "vr_" + name; }

std::string home(const Pass &p, const std::string &name) { return p.pointers.count(name) ? "*" + name : name; }

std::string typeof_(const Pass &p, const std::string &name) {
  auto i = p.pointers.find(name);
  return i != p.pointers.end() ? i->second : p.statics.at(name);
}

// A FOR statement's next value (fornext_valueN) is read only straight after its
// own statement or the loop's increment writes it, with no event check between:
// it is never written back or read back, so it need not stay beside the variable.
bool passingvalue(const std::string &name) { return name.compare(0, 13, "fornext_value") == 0; }

std::string spill(const Pass &p, const Region &r) {
  std::string s;
  for (const std::string &n : r.used)
    if (!passingvalue(n)) s += home(p, n) + "=" + localname(n) + ";";
  return s;
}

std::string reload(const Pass &p, const Region &r) {
  std::string s;
  for (const std::string &n : r.used)
    if (!r.fixed.count(n) && !passingvalue(n)) s += localname(n) + "=" + home(p, n) + ";";
  return s;
}

bool literalnumber(const std::string &text, long long &value) {
  if (text.empty() || text.size() > 20) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (size_t k = i; k < text.size(); k++)
    if (text[k] < '0' || text[k] > '9') return false;
  errno = 0;
  char *end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == 0;
}

// Whether a literal stored in a static of the type keeps its value.
bool fitsin(const std::string &type, long long value) {
  if (type == "int16") return value >= INT16_MIN && value <= INT16_MAX;
  if (type == "int32") return value >= INT32_MIN && value <= INT32_MAX;
  return type == "int64";
}

// The increment of a FOR loop over an integer variable whose limit and step are
// literals: its record's increment line "fornext_valueN=fornext_stepN+(*NAME);",
// then its entry label and "*NAME=fornext_valueN;". In front of it goes a test
// of the variable against the last value from which one more step cannot pass
// the limit (nor overflow): below it the step is taken and the limit test
// skipped. The C++ compiler then counts in the variable's own width, where the
// test on the 64-bit sum of a LONG and its step kept a second counter. Any other
// value of the variable (one that a handler or the body stored) takes the
// increment and the limit test as written. Returns the text to put in front, or
// "", and fills quick.
struct QuickStep {
  const LoopRecord *loop = nullptr;
  std::string number, variable;  // the FOR statement's N, the variable's local copy
  long long step = 0, last = 0;  // the literal step, the last value that takes it
};
std::string quickstep(const Pass &p, const Region &r, const LoopRecord &l, QuickStep &quick) {
  std::string n = std::to_string(l.number), v = "fornext_value" + n;
  // A 64-bit variable's increment has a form of its own (the overflow test).
  static const std::set<std::string> types = {"int8", "uint8", "int16", "uint16", "int32", "uint32"};
  auto type = p.pointers.find(l.variable);
  if (type == p.pointers.end() || !types.count(type->second) || !p.statics.count(v) || !r.used.count(v)) return "";
  auto step = r.literals.find("fornext_step" + n), limit = r.literals.find("fornext_finalvalue" + n);
  long long s, f, last;
  if (step == r.literals.end() || limit == r.literals.end() || !literalnumber(step->second, s) ||
      !literalnumber(limit->second, f) || !fitsin(p.statics.at(step->first), s) ||
      !fitsin(p.statics.at(limit->first), f) || __builtin_sub_overflow(f, s, &last) || last == LLONG_MIN)
    return "";
  std::string variable = localname(l.variable), value = localname(v);
  quick = {&l, n, variable, s, last};
  return "if ((int64)(" + variable + ")" + (s < 0 ? ">=" : "<=") + std::to_string(last) + "LL){" + value + "=" +
         localname("fornext_step" + n) + "+(" + variable + ");" + variable + "=" + value + ";goto fornext_error" + n +
         ";}\n";
}

// Whether line i only computes: written inside the loop, by a statement that
// had called nothing, of no kind the paths follow (a statement's start, an IF),
// holding no jump, label or event check and no mark but a variable's value.
bool computes(const Pass &p, size_t i) {
  const LoopLine *l = p.record(i);
  if (!l || l->calls || l->kind != MainLine::Other || p.records.jumps->find(Fragment::Main, p.written(i))) return false;
  for (const LineMark &m : l->marks)
    if (m.how != UseKind::Value && m.how != UseKind::Store) return false;
  return true;
}

// A statement's frame "do{" (or "{" where nothing retries it), lines that only
// compute, then its check ("if(!vxevent)break;evnt(N);}while(r);", or
// "if(vxevent){evnt(N);}}"), from line i: it calls nothing and jumps nowhere, so
// it cannot raise an error, and its event check only looks for an event of
// another thread (a key, a timer, a stop), which the next check of the loop
// finds as well. The index of its check line, or 0 for any other line.
size_t quietstatement(const Pass &p, size_t i, size_t last) {
  const LoopLine *l = p.record(i);
  if (!l || l->kind != MainLine::StatementStart) return 0;
  size_t k = i + 1;
  while (k < last && computes(p, k)) k++;
  const CheckRecord *c = k < last ? p.check(k) : nullptr;
  return c && c->kind == CheckKind::Statement && !p.record(k)->calls ? k : 0;
}

// Line i with its marks renamed to the local copies that r keeps, and its event
// check between the write-back and the reload; its CR kept at its end.
std::string renamed(const Pass &p, const Region &r, size_t i, bool event) {
  const std::string &line = p.lines[i];
  std::string number = std::to_string(r.loop->number), out;
  size_t from = 0;
  for (const LineMark &m : p.record(i)->marks) {
    if ((m.how == UseKind::Value || m.how == UseKind::Store || m.how == UseKind::Temporary) && r.used.count(m.name)) {
      out += line.substr(from, m.at - from) + localname(m.name);
    } else if (m.how == UseKind::Event && event) {
      out += line.substr(from, m.at - from) + "{VR_SPILL" + number + " " + line.substr(m.at, m.size) + "VR_RELOAD" +
             number + "}";
      // The check's line as it now reads, on record where its line was.
      if (p.records.positions)
        p.records.positions->edited(line, {{m.at, m.at, "{VR_SPILL" + number + " "},
                                           {m.at + m.size, m.at + m.size, "VR_RELOAD" + number + "}"}});
    } else {
      continue;
    }
    from = m.at + m.size;
  }
  return out + line.substr(from);
}

// The shape of line i as renamed writes it: its own, the event check's braces
// a pair around no step (which ends the line where the check did).
BlockShape renamedshape(const Pass &p, size_t i, bool event) {
  BlockShape s = p.shape(i);
  const std::string &line = p.lines[i];
  size_t end = !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size();
  for (const LineMark &m : p.record(i)->marks)
    if (event && m.how == UseKind::Event && m.at + m.size == end && s.known) s.end = '}', s.bare = false;
  return s;
}

// The shapes of the pieces of the head rewrite puts before a loop: its two
// macros, the brace of its block and the locals' copies, and the line end.
Pieces headshapes(const Region &r) {
  return {BlockShape::none(), BlockShape::none(),
          r.used.empty() ? BlockShape::none().open(BlockKind::Other).alone()
                         : BlockShape::none().open(BlockKind::Other),
          BlockShape::none()};
}

// Whether line i uses a variable that r keeps in a register where its record
// places no use: a writer that did not record it.
bool unplaced(const Pass &p, const Region &r, size_t i) {
  const std::string &line = p.lines[i];
  const LoopLine &l = *p.record(i);
  for (const std::string &n : r.used) {
    if (!p.pointers.count(n)) continue;
    std::string value = "*" + n;
    for (size_t at = line.find(value); at != std::string::npos; at = line.find(value, at + 1)) {
      size_t end = at + value.size();
      if (end < line.size() && namechar(line[end])) continue;
      bool placed = false;
      for (const LineMark &m : l.marks) placed = placed || (m.at == at && m.name == n);
      if (!placed) return true;
    }
  }
  return false;
}

// Puts text at the end of a line, before its CR.
void append(std::string &line, const std::string &text) {
  line.insert(!line.empty() && line.back() == '\r' ? line.size() - 1 : line.size(), text);
}

// Two pieces of text as one (the second empty or not): their steps in turn.
BlockShape joined(const BlockShape &a, const BlockShape &b, bool bempty) {
  if (!a.known || !b.known) return BlockShape();
  BlockShape j = a;
  for (uint8 k = 0; k < b.size; k++) {
    const BlockStep t = b.steps[k];
    if (t <= BlockStep::OpenLambda) j.open(BlockKind(uint8(t) - uint8(BlockStep::OpenLoop)));
    else if (t == BlockStep::Close) j.close();
    else if (t == BlockStep::Case) j.label();
    else j.leave(t);
  }
  if (!bempty) j.end = b.end, j.bare = false;
  j.frame = a.frame || b.frame;
  return j;
}
// The pieces of two texts written one after the other (the second empty or not).
Pieces concat(const Pieces &a, const Pieces &b, bool bempty) {
  Pieces out(a.begin(), a.end() - 1);
  out.push_back(joined(a.back(), b.front(), bempty));
  out.insert(out.end(), b.begin() + 1, b.end());
  return out;
}
// Text of pieces put before a line of the output.
void prefix(Pieces &line, const Pieces &text) { line = concat(text, line, false); }

// A FOR loop of step 1 or -1 whose body (what follows its event check, up to
// the end of its while) only computes: no call, no evnt, no label, no jump, no
// string, and no store to the variable. From a value that takes the quick step,
// the passes before the limit run in a loop of their own, counted down in 32
// bits, with the event check at its head: the C++ compiler then keeps the
// variable in one register and tests the count alone, where the quick step kept
// both the variable and its next value. The body is written twice (the counted
// passes, and the pass that reaches the limit), so it is kept short. The passes,
// their checks and the values the body sees are those of the loop as written; a
// check that finds an event goes to the loop's own check, which handles it,
// reads the variables back and counts again. out holds the loop's lines as
// rewritten, quiet the lines that open and close a quiet statement, glued
// those that run on into the next.
constexpr size_t MAXCOUNTEDBODY = 2000;

void countpasses(const Pass &p, const Region &r, const QuickStep &q, const std::set<size_t> &quiet,
                 const std::set<size_t> &glued, std::vector<std::string> &out, std::vector<Pieces> &shapes) {
  if (q.step != 1 && q.step != -1) return;
  auto exit = p.exits.find(q.loop);
  if (exit == p.exits.end()) return;
  // Its error label, the loop's check after it, the body, the while's end.
  size_t label = r.first;
  const std::string error = "fornext_error" + q.number;
  while (label < exit->second) {
    const JumpLine *j = p.records.jumps->find(Fragment::Main, p.written(label));
    if (j && j->label == error) break;
    label++;
  }
  size_t first = label + 2, end = exit->second - 1;
  if (first > end || !p.check(label + 1) || p.check(label + 1)->kind != CheckKind::Condition) return;
  std::string body;
  Pieces bodyshapes{BlockShape::none()};  // (the last piece open)
  for (size_t i = first; i < end; i++) {
    if (!quiet.count(i) && !computes(p, i)) return;
    for (const LineMark &m : p.record(i)->marks)
      if (m.how == UseKind::Store && m.name == q.loop->variable) return;
    const Pieces &line = shapes[i - r.first];
    bodyshapes.back() = joined(bodyshapes.back(), line.front(), out[i - r.first].empty());
    bodyshapes.insert(bodyshapes.end(), line.begin() + 1, line.end());
    if (!glued.count(i)) bodyshapes.push_back(BlockShape::none());
    body += out[i - r.first] + (glued.count(i) ? "" : "\n");
    if (body.size() > MAXCOUNTEDBODY) return;
  }
  bool up = q.step > 0;
  std::string v = q.variable, count = "vr_quick" + q.number, limit = "(uint32)(" + std::to_string(q.last) + "LL)";
  std::string counted = "if ((int64)(" + v + ")" + (up ? "<=" : ">=") + std::to_string(q.last) + "LL){uint32 " + count +
                        "=" + (up ? limit + "-(uint32)" + v : "(uint32)" + v + "-" + limit) +
                        ";\nfor(;;){\nif(vxevent)goto fornext_error" + q.number + ";\n" + body +
                        (body.empty() ? "\n" : "") + v + "=" + v + (up ? "+1" : "-1") + ";\nif(" + count +
                        "--==0)break;\n}\ngoto fornext_error" + q.number + ";}\n";
  out[first - r.first].insert(0, counted);
  // Its pieces: the test and the count, the loop, the check, the body, the step,
  // the count's test, the loop's end, the jump to the loop's check.
  Pieces text{BlockShape::opens(BlockKind::Other).ending(0), BlockShape::opens(BlockKind::Loop), BlockShape::none()};
  if (body.empty()) text.push_back(BlockShape::none());
  text.insert(text.end(), bodyshapes.begin(), bodyshapes.end() - 1);
  text.push_back(joined(bodyshapes.back(), BlockShape::none(), false));
  for (const BlockShape &b : {BlockShape::none().leave(BlockStep::Break), BlockShape::closes(),
                              BlockShape::none().close().ending('}'), BlockShape::none()})
    text.push_back(b);
  prefix(shapes[first - r.first], text);
}

// The loop's lines with local copies.
std::vector<std::string> rewrite(const Pass &p, const Region &r, std::vector<Pieces> &pieces) {
  // The write-back and the reload as macros, so that each evnt call adds one word;
  // named by the FOR statement's number, which lines added before its routine
  // leave as it is.
  std::string number = std::to_string(r.loop->number);
  std::string head =
      "#define VR_SPILL" + number + " " + spill(p, r) + "\n#define VR_RELOAD" + number + " " + reload(p, r) + "\n{";
  for (const std::string &n : r.used) head += typeof_(p, n) + " " + localname(n) + "=" + home(p, n) + ";";
  head += "\n";
  std::vector<std::string> out;
  std::vector<Pieces> shapes;  // in step with out
  std::vector<QuickStep> quicksteps;
  std::set<size_t> quiet;  // the lines that open and close a quiet statement
  std::set<size_t> glued;  // those written at the start of the line after them
  size_t quietcheck = 0;   // the check line of the quiet statement in hand
  for (size_t i = r.first; i <= r.last; i++) {
    if (quietcheck && i == quietcheck) {
      // Its body in braces, without the check and the retry loop.
      out.push_back("}" + std::string(p.lines[i].back() == '\r' ? "\r" : ""));
      shapes.push_back({BlockShape::closes()});
      quiet.insert(i);
      quietcheck = 0;
      continue;
    }
    if (!r.userjumps && !quietcheck && (quietcheck = quietstatement(p, i, r.last))) {
      // (its brace opens the line that follows)
      out.push_back("{");
      shapes.push_back({BlockShape::none().open(BlockKind::Other).alone()});
      glued.insert(i);
      quiet.insert(i);
      continue;
    }
    std::string line = renamed(p, r, i, true);
    shapes.push_back({renamedshape(p, i, true)});
    auto increment = p.increments.find(i);
    if (increment != p.increments.end()) {
      QuickStep q;
      std::string quick = quickstep(p, r, *increment->second, q);
      if (!quick.empty()) {
        quicksteps.push_back(q);
        prefix(shapes.back(), {BlockShape::balanced(), BlockShape::none()});
      }
      line.insert(0, quick);
    }
    out.push_back(line);
  }
  for (const QuickStep &q : quicksteps) countpasses(p, r, q, quiet, glued, out, shapes);
  out.front().insert(0, head);
  prefix(shapes.front(), headshapes(r));
  append(out.back(), "VR_SPILL" + number + "}");
  shapes.back().back() = joined(shapes.back().back(), BlockShape::none().close().ending('}'), false);
  std::vector<std::string> lines;
  std::string open;
  Pieces openshapes;  // those of open (empty: none)
  for (size_t i = 0; i < out.size(); i++) {
    Pieces line = openshapes.empty() ? shapes[i] : concat(openshapes, shapes[i], out[i].empty());
    if (glued.count(r.first + i)) {
      open += out[i];
      openshapes = line;
    } else {
      lines.push_back(open + out[i]);
      pieces.push_back(line);
      open.clear();
      openshapes.clear();
    }
  }
  return lines;
}

// A FOR loop that calls a routine keeps its variables in memory, since the
// routine (and whatever runs inside its event checks) may read or change them.
// Its own literal limit and step and its next value are another matter: only its
// FOR statement stores them, so they become locals too, and the C++ compiler
// sees constants where it read three statics and stored one at every pass. The
// loop must hold no other FOR loop, jump to no label of the program and be
// entered only at its start. Returns the loop's lines, or none.
std::vector<std::string> ownstatics(const Pass &p, Region &r, std::vector<Pieces> &pieces) {
  if (!recorded(p, r) || enteredelsewhere(*p.records.jumps, p.jumpsto, *r.loop) ||
      jumpstoprogramlabels(*p.records.jumps, *r.loop))
    return {};
  std::string n = std::to_string(r.loop->number);
  for (size_t i = r.first; i <= r.last; i++)
    for (const LineMark &m : p.record(i)->marks) {
      if (!p.statics.count(m.name)) continue;
      if (m.how == UseKind::Reference) return {};  // its address taken
      size_t digits = m.name.find_first_of("0123456789");
      if (digits == std::string::npos || m.name.substr(digits) != n) return {};  // another loop's
    }
  findfixed(p, r);
  r.used = r.fixed;
  r.used.insert("fornext_value" + n);
  for (auto k = r.used.begin(); k != r.used.end();) k = p.statics.count(*k) ? std::next(k) : r.used.erase(k);
  std::string head = "{";
  for (const std::string &name : r.used) head += typeof_(p, name) + " " + localname(name) + "=" + name + ";";
  head += "\n";
  std::vector<std::string> out;
  for (size_t i = r.first; i <= r.last; i++) {
    out.push_back(renamed(p, r, i, false));
    pieces.push_back({renamedshape(p, i, false)});
  }
  out.front().insert(0, head);
  Pieces block = headshapes(r);  // (its brace and the line end, without the macros)
  prefix(pieces.front(), Pieces(block.begin() + 2, block.end()));
  append(out.back(), "}");
  pieces.back().back() = joined(pieces.back().back(), BlockShape::none().close().ending('}'), false);
  return out;
}

// The loop's exit label now stands on the line that closes the block around the
// rewritten loop, a line of a new text: it is recorded again with the label, so
// that the jumps to it (EXIT FOR) still know where they go.
void keepexitlabel(const LoopPassRecords &records, const LoopRecord &l, const std::string &line) {
  const JumpLine *old = records.jumps->find(Fragment::Main, l.exit);
  if (!records.kept || !old || !old->jumps.empty()) return;
  recordjumps(*records.kept, Fragment::Main, line, {}, old->label);
}

// The pass over main.txt's lines; false when it changed nothing.
bool cacheloopvariablesin(std::vector<std::string> &main, const LoopPassRecords &records, BlockShapes *shapes) {
  Pass p;
  const std::vector<LoopRecord> &loops = *records.loops;
  if (loops.empty()) return false;
  p.records = records;
  declarations(*records.pointers, p);
  loopstatics(p, loops);
  if (p.pointers.empty() && p.statics.empty()) return false;
  p.jumpsto = jumpsto(*records.jumps);
  p.lines = std::move(main);
  if (shapes && shapes->size() == p.lines.size()) p.shapes = shapes;
  placeloops(p, loops);
  std::vector<std::string> out;
  // The shapes of the lines copied as they were; a rewritten loop's lines are
  // not known.
  BlockShapes kept;
  bool keeping = shapes && shapes->size() == p.lines.size();
  size_t copied = 0;  // the first line not yet copied
  for (const auto &start : p.starts) {
    size_t first = start.first;
    auto exit = p.exits.find(start.second);
    if (first < copied || exit == p.exits.end() || exit->second <= first) continue;
    size_t last = exit->second, bytes = 0;
    for (size_t i = first; i < last; i++) bytes += p.lines[i].size() + 1;
    bytes += p.written(last).size();
    // A loop longer than a segment of a cut main module is left to the cut, which
    // can then split its body (its own variables change once a pass); the loops
    // inside it are taken in turn.
    if (bytes > SEGMENT_BYTES) continue;
    Region r;
    r.first = first, r.last = last, r.loop = start.second;
    std::vector<std::string> loop;
    std::vector<Pieces> loopshapes;  // in step with loop
    bool registers = suitable(p, r);
    for (size_t i = first; registers && i <= last; i++) registers = !unplaced(p, r, i);
    if (registers) {
      findfixed(p, r);
      loop = rewrite(p, r, loopshapes);
    } else {
      Region own;
      own.first = first, own.last = last, own.loop = start.second;
      loop = ownstatics(p, own, loopshapes);
      if (loop.empty()) continue;
    }
    if (keeping)
      kept.insert(kept.end(), shapes->begin() + (std::ptrdiff_t)copied, shapes->begin() + (std::ptrdiff_t)first);
    for (; copied < first; copied++) out.push_back(std::move(p.lines[copied]));
    keepexitlabel(records, *start.second, loop.back());
    for (size_t k = 0; k < loop.size(); k++) {
      // (a line whose pieces the rewrite did not keep in step is not known)
      size_t ends = (size_t)std::count(loop[k].begin(), loop[k].end(), '\n') + 1;
      if (keeping && loopshapes.size() == loop.size() && loopshapes[k].size() == ends)
        kept.insert(kept.end(), loopshapes[k].begin(), loopshapes[k].end());
      else if (keeping) kept.insert(kept.end(), ends, BlockShape());
      out.push_back(std::move(loop[k]));
    }
    copied = last + 1;
  }
  if (out.empty()) {
    main = std::move(p.lines);
    return false;
  }
  if (keeping) kept.insert(kept.end(), shapes->begin() + (std::ptrdiff_t)copied, shapes->end());
  for (; copied < p.lines.size(); copied++) out.push_back(std::move(p.lines[copied]));
  std::string text;
  for (const std::string &l : out) text.append(l).push_back('\n');
  main = textlines(text);
  if (shapes) *shapes = keeping && kept.size() == main.size() ? kept : BlockShapes();
  return true;
}

}  // namespace

bool cacheloopvariables(std::vector<std::string> &main, const LoopPassRecords &records, BlockShapes *shapes) {
  return cacheloopvariablesin(main, records, shapes);
}
