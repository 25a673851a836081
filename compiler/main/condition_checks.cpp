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
#include "compiler/main/cpp_build.h"
#include <algorithm>
#include <cctype>

namespace {

bool startswith(const std::string &s, const std::string &head) { return s.compare(0, head.size(), head) == 0; }
bool endswith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether the text is digits alone.
bool number(const std::string &s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The condition of "if (COND){", or "".
std::string condition(const std::string &line) {
  const std::string head = "if (";
  if (!startswith(line, head) || !endswith(line, "){") || line.size() <= head.size() + 2) return "";
  return line.substr(head.size(), line.size() - head.size() - 2);
}

// Whether C++ text of a condition can raise no error nor change anything: it
// calls nothing, indexes nothing and reads no flag of the event check.
bool cannotfail(const std::string &text) {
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
    if ((next < text.size() && text[next] == '(') || name == "new_error" || name == "vxevent" || name == "r")
      return false;
    i = end - 1;
  }
  return true;
}

// Whether line is "if(vxevent){evnt(N);if(r)goto S_M;}".
bool conditioncheck(const std::string &line) {
  const std::string head = "if(vxevent){evnt(", middle = ");if(r)goto S_", tail = ";}";
  if (!startswith(line, head) || !endswith(line, tail)) return false;
  size_t m = line.find(middle, head.size());
  if (m == std::string::npos) return false;
  return number(line.substr(head.size(), m - head.size())) &&
         number(line.substr(m + middle.size(), line.size() - tail.size() - m - middle.size()));
}

// Whether the condition at lines[at] stands after its statement label "S_M:;" and,
// before that, a line after which no error is pending: the end of a statement with
// its check, a label's check, a condition's check, or the start of a routine (its
// test of a pending error, and the edge to its dispatcher that is never taken).
bool afteracheck(const std::vector<std::string> &lines, size_t at) {
  if (at < 2 || !startswith(lines[at - 1], "S_") || !endswith(lines[at - 1], ":;")) return false;
  size_t k = at - 2;
  if (lines[k] == "if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;" && k > 0) k--;
  const std::string &l = lines[k];
  if (l == "if (new_error) goto exit_subfunc;" || conditioncheck(l)) return true;
  if (startswith(l, "if(!vxevent)break;evnt(") && endswith(l, ");}while(r);")) return true;
  return startswith(l, "if(vxevent){evnt(") && endswith(l, ");r=0;}");
}

// Whether the statement "do{" at lines[at] runs on to its own check: nothing in it
// leaves it (a goto only to a label of its own), and its last line is the check.
bool reachesitscheck(const std::vector<std::string> &lines, size_t at) {
  if (at >= lines.size() || lines[at] != "do{") return false;
  std::vector<std::string> targets, labels;
  for (size_t k = at + 1; k < lines.size(); k++) {
    const std::string &l = lines[k];
    if (startswith(l, "if(!vxevent)break;evnt(") && endswith(l, ");}while(r);")) {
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

}  // namespace

int32 dropconditionchecks(std::vector<std::string> &lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  int32 dropped = 0;
  for (size_t k = 0; k < lines.size(); k++) {
    out.push_back(lines[k]);
    std::string c = condition(lines[k]);
    if (c.empty() || k + 2 >= lines.size() || !conditioncheck(lines[k + 1]) || !cannotfail(c) ||
        !afteracheck(lines, k) || !reachesitscheck(lines, k + 2))
      continue;
    k++;  // the check
    dropped++;
  }
  lines = out;
  return dropped;
}

void dropconditionchecks(const std::string &tempfolder) {
  bool found = false;
  std::vector<std::string> main = generatedlines(tempfolder + "main.txt", &found);
  if (found && dropconditionchecks(main) > 0) writegeneratedlines(tempfolder + "main.txt", main);
}
