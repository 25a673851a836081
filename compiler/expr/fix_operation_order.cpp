// fixoperationorder's entry: bracket balance, sign merging and unary minus over the
// whole expression, before the grouping by priority (operation_levels.cpp) and the
// identification and build passes (identification.cpp).
//
// Positions in comments are 1-based.
#include <string_view>
#include <algorithm>
#include "compiler/expr/expr_internal.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

namespace {

bool isop(const std::string &e) { return operatorpriority(e) != 0; }
char first(const std::string &e) { return e.empty() ? '\0' : e[0]; }

void trace(const char *what, const Elements &el) {
  if (compiler.debugmode) debugtrace(std::string("fixoperationorder:") + what + elementlist(el));
}

// Digits of an &H/&O/&B typed text, its suffix and bit width.
struct AmpLiteral {
  uint64 value = 0;
  std::string suffix;
  int bits = 0;
  bool ok = false;
};

AmpLiteral parseampliteral(const std::string &typed) {
  AmpLiteral a;
  if (typed.size() < 2 || typed[0] != '&') return a;
  int base = typed[1] == 'H' ? 16 : typed[1] == 'O' ? 8 : typed[1] == 'B' ? 2 : 0;
  if (!base) return a;
  size_t i = 2;
  for (; i < typed.size(); i++) {
    char c = typed[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0 || d >= base) break;
    a.value = a.value * base + d;
  }
  std::string rest = typed.substr(i);
  size_t g = rest.find('`');
  if (g != std::string::npos) {
    a.suffix = rest.substr(0, g + 1);
    a.bits = rest.size() > g + 1 ? std::atoi(rest.c_str() + g + 1) : 1;
  } else {
    a.suffix = rest;
  }
  a.ok = true;
  return a;
}

}  // namespace

// True when the &-literal written as typed has a signed suffix and a value that the
// tokeniser turned negative (its minus is then an element of its own).
bool isnegativeampliteral(const std::string &typed) {
  AmpLiteral a = parseampliteral(typed);
  if (!a.ok || (!a.suffix.empty() && a.suffix[0] == '~')) return false;
  if (a.suffix == "%%"sv) return a.value > 127;
  if (a.suffix == "%"sv) return a.value > 32767;
  if (a.suffix == "&"sv) return a.value > 2147483647ULL;
  if (a.suffix == "&&"sv) return a.value > 9223372036854775807ULL;
  if (a.suffix == "`"sv) {
    if (a.bits < 1 || a.bits > 64) return false;
    return a.value > (1ULL << (a.bits - 1)) - 1;
  }
  return false;
}

namespace {

// The typed part of a number element that carries one ("value,typed").
std::string typedpart(const std::string &e) {
  size_t c = e.find(',');
  return c == std::string::npos ? std::string() : e.substr(c + 1);
}

void checkbalance(const Elements &el) {
  int depth = 0;
  for (const auto &e : el) {
    if (e == "("sv) depth++;
    if (e == ")"sv && --depth < 0) compileerror("Missing (");
  }
  if (depth > 0) compileerror("Missing )");
}

void mergesigns(Elements &el) {
  for (const char *pair : {"++", "-+"}) {
    for (;;) {
      size_t i = 0;
      while (i + 1 < el.size() && !(el[i] == std::string(1, pair[0]) && el[i + 1] == "+"sv)) i++;
      if (i + 1 >= el.size()) break;
      el.erase(el.begin() + i + 1);
      el[i] = std::string(1, pair[0]);
      trace("+/-:", el);
    }
  }
  // An operator followed by "-" "-": both minuses cancel. The tokeniser's own minus
  // of a negative &-literal is part of the literal and never cancels a user's minus.
  for (;;) {
    size_t i = 0;
    for (; i + 2 < el.size(); i++) {
      if (!isop(el[i]) || el[i + 1] != "-"sv || el[i + 2] != "-"sv) continue;
      if (i + 3 < el.size() && isnegativeampliteral(typedpart(el[i + 3]))) continue;
      break;
    }
    if (i + 2 >= el.size()) break;
    el.erase(el.begin() + i + 1, el.begin() + i + 3);
    trace("+/-:", el);
  }
}

void unaryminus(Elements &el) {
  size_t bound = el.size() >= 1 ? el.size() - 1 : 0;  // 1-based i runs 1..n-1
  for (size_t i = 1; i <= bound; i++) {
    if (el.size() < 1 || i > el.size() - 1) break;
    const std::string &e = el[i - 1];
    if (first(e) != '-') continue;
    bool unary = i == 1 || first(el[i - 2]) == '(' || first(el[i - 2]) == ',' || isop(el[i - 2]);
    if (!unary) continue;
    const std::string &nx = el[i];
    bool beforepower = i < el.size() - 1 && first(el[i + 1]) == '^';
    if (first(nx) >= '0' && first(nx) <= '9' && !beforepower) {
      std::string t;
      size_t c = nx.find(',');
      std::string typed = c == std::string::npos ? "" : nx.substr(c + 1);
      // A minus before an &-literal that the tokeniser did not make negative is the
      // user's: it shows in the layout as well.
      if (c != std::string::npos && (first(typed) != '&' || !isnegativeampliteral(typed)))
        t = "-" + nx.substr(0, c) + ",-" + typed;
      else t = "-" + nx;
      el[i - 1] = t;
      el.erase(el.begin() + i);
    } else {
      el[i - 1] = negationtoken;
    }
    trace("negation:", el);
  }
}

}  // namespace

Elements fixoperationorder(const Elements &list, LayoutBuilder &layout) {
  Elements el = list;
  trace("in:", el);
  compiler.expr.operationorderlevel++;
  if (compiler.expr.operationorderlevel > MAXEXPRESSIONLEVELS)
    compileerror("Expression nested too deeply (at most " + std::to_string(MAXEXPRESSIONLEVELS) + " levels)");
  checkbalance(el);  // the grouping relies on it at any level
  if (compiler.expr.operationorderlevel == 1) {
    mergesigns(el);
    unaryminus(el);
  }
  GroupOutput o = groupinonepass(el);
  compiler.expr.operationorderlevel--;
  layout = o.layout.built();
  return std::move(o.out);
}

Elements fixoperationorder(const std::vector<Token> &words, int32 first, int32 last, LayoutBuilder &layout) {
  Elements el;
  if (first >= 1)
    for (int32 i = first; i <= std::min(last, int32(words.size())); i++) el.push_back(words[i - 1].text);
  return fixoperationorder(el, layout);
}
