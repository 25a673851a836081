// Small pieces that several declaration statements share, with the parameter
// ranges and the registered routine of a SUB or FUNCTION header, which the
// routine bodies and the library bindings read as well.
#include <vector>
#include "compiler/statements/declarations/declarations.h"
#include "compiler/source/source.h"

void joindottedelements(std::string &upper, std::string &cased) {
  if (upper.find('.') == std::string::npos) return;
  std::vector<std::string> u = elementsof(upper), c = elementsof(cased);
  if (u.size() != c.size()) return;
  const std::string &dot = compiler.dotcode;
  for (size_t i = 1; i + 1 < u.size();) {
    if (u[i] != ".") {
      i++;
      continue;
    }
    u[i - 1] += dot + u[i + 1];
    c[i - 1] += dot + c[i + 1];
    u.erase(u.begin() + i, u.begin() + i + 2);
    c.erase(c.begin() + i, c.begin() + i + 2);
  }
  upper = elementlist(u);
  cased = elementlist(c);
}

int32 defaultletterentry(const std::string &name) {
  int c = bas::asc(bas::ucase(name));
  if (c >= 'A' && c <= 'Z') return c - 64;
  return 27;
}

std::vector<std::pair<int32, int32>> parameterranges(const std::string &list, int32 count) {
  std::vector<std::pair<int32, int32>> out;
  if (count <= 4) return out;
  std::vector<std::string> elements = elementsof(list);
  int32 depth = 0, start = 4;
  for (int32 i = 4; i <= count - 1; i++) {
    const std::string &e = elements[i - 1];
    if (e == "(") depth++;
    else if (e == ")") depth--;
    if (depth != 0 || (e != "," && i != count - 1)) continue;
    int32 end = e == "," ? i - 1 : i;
    if (e == "," && i == count - 1) compileerror("Expected , ... )");
    if (end < start) compileerror("Expected ... ,");
    out.emplace_back(start, end);
    start = i + 1;
  }
  if (start <= count - 1) compileerror("Expected )");
  return out;
}

int32 findheaderroutine(const std::string &cased, int32 count, int32 kind, std::string &name, std::string &suffix) {
  if (count == 1) compileerror("Expected name after SUB/FUNCTION");
  std::string written = elementsof(cased).at(1);
  name = written;
  suffix = splitsymbol(name);
  if (kind == 2 && !suffix.empty()) compileerror("Type symbols after a SUB name are invalid");
  for (int32 i : IdMatches(written))
    if (compiler.tables.currentrecord.routinekind == kind) return i;
  compileerror("Unregistered SUB/FUNCTION encountered");
}
