// Small pieces that several declaration statements share.
#include <vector>
#include "compiler/statements/declarations/declarations.h"
#include "compiler/source/source.h"

DeclarationState declarations;

namespace {

std::vector<std::string> elementsof(const std::string &list) {
  std::vector<std::string> v;
  int32 n = elementcount(list);
  for (int32 i = 1; i <= n; i++) v.push_back(elementat(list, i));
  return v;
}

std::string joinelements(const std::vector<std::string> &v) {
  std::string r;
  for (size_t i = 0; i < v.size(); i++) r += (i ? compiler.elementseparator : "") + v[i];
  return r;
}

}  // namespace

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
  upper = joinelements(u);
  cased = joinelements(c);
}

int32 defaultletterentry(const std::string &name) {
  int c = bas::asc(bas::ucase(name));
  if (c >= 'A' && c <= 'Z') return c - 64;
  return 27;
}
