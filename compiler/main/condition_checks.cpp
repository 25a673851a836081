// Event checks of conditions that cannot fail: a pass over the generated main.txt
// before the C++ build. The condition of an IF or a CASE is followed by its own
// event check ("if(vxevent){evnt(N);if(r)goto S_M;}"), which hands an error of the
// condition to evnt and repeats the condition at RESUME, and also an error still
// pending from a condition before it whose branch was not entered (an ELSEIF's, the
// last of an IF block's). A condition that calls nothing cannot raise an error; where
// it stands straight after a check (a statement's, a label's, another condition's,
// or the test of a routine's start), no error can be pending either, and its check
// only looks for an event of another thread (a key, a timer, a stop). Where the
// next line opens an ordinary statement ("do{") that always runs on to its own
// check, that check finds the event as well, and the condition's goes. Any other
// line before or after (an ELSEIF's, a loop, a label, a statement that jumps away
// or whose check a loop pass took) keeps it, as does a loop's condition, which the
// end of the loop's body also reaches.
//
// The last statement of a routine's path (after it only the ends of IF blocks and
// the jump to the routine's end) whose own text cannot raise an error, and which
// calls routines of the program, each a twin that takes its numbers by value and
// is told its depth (value_arguments.cpp), has its check before it instead
// (movetailchecks): an error of a callee is handed on by the callee's own checks,
// so none is pending after the statement, and events are looked for once as
// before. Nothing then runs after the last call but the result's store, so that
// the C++ compiler can turn a recursion into a loop, whose levels the twins' depth
// still bounds ("Out of stack space"). Its line must come after a line after which
// no error is pending, as above.
//
// The event checks are known by the main pass's records of them (compiler.checks:
// each one's kind, line and statement), the routines by theirs.
#include "compiler/expr/expr.h"
#include "compiler/main/cpp_build.h"
#include <algorithm>
#include <cctype>
#include <set>

namespace {

bool startswith(const std::string &s, const std::string &head) { return s.compare(0, head.size(), head) == 0; }
bool endswith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The condition of "if (COND){", or "".
std::string condition(const std::string &line) {
  const std::string head = "if (";
  if (!startswith(line, head) || !endswith(line, "){") || line.size() <= head.size() + 2) return "";
  return line.substr(head.size(), line.size() - head.size() - 2);
}

// Whether C++ text of a condition can raise no error nor change anything: it
// calls nothing (but the names of callable), indexes nothing and reads no flag of
// the event check.
bool cannotfail(const std::string &text, const std::set<std::string> &callable = {}) {
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    bool assigns = c == '=' && (i + 1 == text.size() || text[i + 1] != '=') &&
                   (i == 0 || std::string("=!<>").find(text[i - 1]) == std::string::npos);
    if (c == '"' || c == '\'' || c == '[' || assigns) return false;
    if (!namestart(c)) continue;
    size_t end = i;
    while (end < text.size() && namechar(text[end])) end++;
    std::string name = text.substr(i, end - i);
    size_t next = end;
    while (next < text.size() && text[next] == ' ') next++;
    if ((next < text.size() && text[next] == '(' && !callable.count(name)) || name == "new_error" ||
        name == "vxevent" || name == "r")
      return false;
    i = end - 1;
  }
  return true;
}

using Checks = std::map<std::string, CheckRecord>;

// Whether the line is an event check of the kind, as the main pass recorded it:
// a statement's "if(!vxevent)break;evnt(N);}while(r);", a condition's
// "if(vxevent){evnt(N);if(r)goto S_M;}", a label's "if(vxevent){evnt(N);r=0;}".
bool check(const Checks &checks, const std::string &line, CheckKind kind) {
  auto c = checks.find(line);
  return c != checks.end() && c->second.kind == kind;
}

// Whether the condition at lines[at] stands after its statement label "S_M:;" and,
// before that, a line after which no error is pending: the end of a statement with
// its check, a label's check, a condition's check, or the start of a routine (its
// test of a pending error, and the edge to its dispatcher that is never taken).
bool afteracheck(const std::vector<std::string> &lines, size_t at, const Checks &checks) {
  if (at < 2 || !startswith(lines[at - 1], "S_") || !endswith(lines[at - 1], ":;")) return false;
  size_t k = at - 2;
  if (lines[k] == "if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;" && k > 0) k--;
  const std::string &l = lines[k];
  return l == "if (new_error) goto exit_subfunc;" || check(checks, l, CheckKind::Condition) ||
         check(checks, l, CheckKind::Statement) || check(checks, l, CheckKind::Label);
}

// Whether the statement "do{" at lines[at] runs on to its own check: nothing in it
// leaves it (a goto only to a label of its own), and its last line is the check.
bool reachesitscheck(const std::vector<std::string> &lines, size_t at, const Checks &checks) {
  if (at >= lines.size() || lines[at] != "do{") return false;
  std::vector<std::string> targets, labels;
  for (size_t k = at + 1; k < lines.size(); k++) {
    const std::string &l = lines[k];
    if (check(checks, l, CheckKind::Statement)) {
      for (const std::string &t : targets)
        if (std::find(labels.begin(), labels.end(), t) == labels.end()) return false;
      return true;
    }
    if (l == "do{" || l.find("while(r)") != std::string::npos) return false;
    if (endswith(l, ":") && l.find(' ') == std::string::npos) labels.push_back(l.substr(0, l.size() - 1));
    for (size_t p = 0; p < l.size(); p++) {
      if (!namestart(l[p]) || (p > 0 && namechar(l[p - 1]))) continue;
      size_t e = p;
      while (e < l.size() && namechar(l[e])) e++;
      std::string word = l.substr(p, e - p);
      if (word == "return" || word == "break" || word == "continue" || word == "throw") return false;
      if (word == "goto") {
        size_t b = e;
        while (b < l.size() && l[b] == ' ') b++;
        size_t f = b;
        while (f < l.size() && namechar(l[f])) f++;
        if (f == b) return false;
        targets.push_back(l.substr(b, f - b));
        e = f;
      }
      p = e - 1;
    }
  }
  return false;
}

// The braces of a line outside quotes, in order.
std::string braces(const std::string &line) {
  std::string b;
  for (size_t i = 0; i < line.size(); i++)
    if (line[i] == '"' || line[i] == '\'') i = quotedend(line, i);
    else if (line[i] == '{' || line[i] == '}') b += line[i];
  return b;
}

// The line that opens the brace that the first "}" of lines[at] closes; npos when
// none does.
size_t opener(const std::vector<std::string> &lines, size_t at) {
  int need = 1;
  for (size_t i = at; i-- > 0;) {
    std::string b = braces(lines[i]);
    for (size_t j = b.size(); j-- > 0;)
      if (b[j] == '}') need++;
      else if (--need == 0) return i;
  }
  return std::string::npos;
}

// Whether lines[at] opens an IF block, or its ELSE, whose condition cannot fail
// and stands after a line after which no error is pending.
bool quietifblock(const std::vector<std::string> &lines, size_t at, const Checks &checks) {
  if (lines[at] == "}else{") at = opener(lines, at);
  return at != std::string::npos && !condition(lines[at]).empty() && cannotfail(condition(lines[at])) &&
         afteracheck(lines, at, checks);
}

// The line "}" that closes the block that lines[at] opens last, or npos.
size_t blockend(const std::vector<std::string> &lines, size_t at) {
  int depth = 1;
  for (size_t i = at + 1; i < lines.size(); i++)
    for (char c : braces(lines[i]))
      if (c == '{') depth++;
      else if (--depth == 0) return lines[i] == "}" ? i : std::string::npos;
  return std::string::npos;
}

// Whether the statement that ends at lines[at] is the last of its path: after it
// only the ends of IF blocks (an ELSE passed over) before the jump to the routine's end.
bool lastofitspath(const std::vector<std::string> &lines, size_t at) {
  for (size_t k = at + 1; k < lines.size();) {
    const std::string &l = lines[k];
    if (l == "goto exit_subfunc;") return true;
    if (l == "}else{") {
      k = blockend(lines, k);  // passed over, to its end
      if (k == std::string::npos) return false;
    } else if (l != "}") {
      return false;
    }
    size_t open = opener(lines, k);
    if (open == std::string::npos || (lines[open] != "}else{" && condition(lines[open]).empty())) return false;
    k++;
  }
  return false;
}

// For each line, whether it lies in a routine whose frame holds nothing outside
// the stack.
std::vector<bool> stackframes(const std::vector<std::string> &lines, const RoutineRecords &records) {
  std::map<std::string, bool> heads;
  for (const RoutineRecord &r : records.routines) heads[r.head] = !r.pool;
  std::vector<bool> inside(lines.size(), false);
  bool current = false;
  for (size_t i = 0; i < lines.size(); i++) {
    auto h = heads.find(lines[i]);
    if (h != heads.end()) current = h->second;
    inside[i] = current;
  }
  return inside;
}

// Whether a statement calls a routine of the program and can raise no error of its
// own: a call, or a store of an expression to a variable, of routines and
// arithmetic.
bool quietcall(const std::string &statement, const std::set<std::string> &routines) {
  std::string text = statement;
  if (!endswith(text, ";")) return false;
  text.pop_back();
  if (startswith(text, "*")) {
    size_t e = 1;
    while (e < text.size() && namechar(text[e])) e++;
    if (e == 1 || e >= text.size() || text[e] != '=' || (e + 1 < text.size() && text[e + 1] == '=')) return false;
    text = text.substr(e + 1);
  }
  bool calls = false;
  for (const std::string &name : callednames(text)) calls = calls || routines.count(name) > 0;
  return calls && cannotfail(text, routines);
}

}  // namespace

int32 dropconditionchecks(std::vector<std::string> &lines, const Checks &checks) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  int32 dropped = 0;
  for (size_t k = 0; k < lines.size(); k++) {
    out.push_back(lines[k]);
    std::string c = condition(lines[k]);
    if (c.empty() || k + 2 >= lines.size() || !check(checks, lines[k + 1], CheckKind::Condition) || !cannotfail(c) ||
        !afteracheck(lines, k, checks) || !reachesitscheck(lines, k + 2, checks))
      continue;
    k++;  // the check
    dropped++;
  }
  lines = out;
  return dropped;
}

int32 movetailchecks(std::vector<std::string> &lines, const RoutineRecords &records, const Checks &checks) {
  std::set<std::string> routines;
  for (const RoutineRecord &r : records.routines)
    if (r.twin) routines.insert(r.name);
  std::vector<bool> stackframe = stackframes(lines, records);
  std::vector<std::string> out;
  out.reserve(lines.size());
  int32 moved = 0;
  for (size_t k = 0; k < lines.size(); k++) {
    if (lines[k] != "do{" || k == 0 || k + 2 >= lines.size() || !check(checks, lines[k + 2], CheckKind::Statement) ||
        !quietcall(lines[k + 1], routines) || !lastofitspath(lines, k + 2) || !stackframe[k]) {
      out.push_back(lines[k]);
      continue;
    }
    const std::string &before = lines[k - 1];
    bool clean = before == "if (new_error) goto exit_subfunc;" || check(checks, before, CheckKind::Statement) ||
                 check(checks, before, CheckKind::Condition) || check(checks, before, CheckKind::Label) ||
                 ((before == "}else{" || !condition(before).empty()) && quietifblock(lines, k - 1, checks));
    if (!clean) {
      out.push_back(lines[k]);
      continue;
    }
    out.push_back("if(vxevent){evnt(" + integertext(checks.at(lines[k + 2]).line) + ");r=0;}");
    out.push_back(lines[k + 1]);
    k += 2;
    moved++;
  }
  lines = out;
  return moved;
}
