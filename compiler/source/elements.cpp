// Element lists. Every operation walks the list from its start; lists are one
// source line long and carry no index.
#include "compiler/source/elements.h"
#include <vector>
#include "compiler/source/basic_str.h"
#include "compiler/source/check_interrupt.h"
#include "compiler/source/compile_error.h"
#include "compiler/state/state.h"

namespace {

struct SeparatorForm {
  std::string element;
  char join;
};
// Both element separators are one character long, and sep() relies on that by reading only the
// first.
const SeparatorForm normalform{"\r", '\n'}, debugform{"\xfa", '\xf9'};
// Lists don't record their form, so one built under one form can't be split under the other.
const SeparatorForm *separators = &normalform;

inline char sep() { return separators->element[0]; }

// Empty elements are kept: a list that ends in a separator has an empty last element. Only the
// empty list has none.
std::vector<std::string> split(const std::string &list) {
  std::vector<std::string> parts;
  if (list.empty()) return parts;
  char s = sep();
  size_t p = 0;
  for (;;) {
    size_t q = list.find(s, p);
    parts.push_back(list.substr(p, q == std::string::npos ? std::string::npos : q - p));
    if (q == std::string::npos) return parts;
    p = q + 1;
  }
}

}  // namespace

void setseparatorform(bool debug) { separators = debug ? &debugform : &normalform; }

const std::string &elementseparator() { return separators->element; }

char layoutseparator(bool blank) { return blank ? separators->element[0] : separators->join; }

// Counts as split does, separators plus one, so the two agree on empty elements.
int32 elementcount(const std::string &list) {
  if (list.empty()) return 0;
  int32 n = 1;
  char s = sep();
  for (char c : list)
    if (c == s) n++;
  return n;
}

std::vector<std::string> elementsof(const std::string &list) { return split(list); }

std::string elementlist(const std::vector<std::string> &elements) {
  std::string list;
  for (const std::string &e : elements) {
    // Addresses are compared, not texts, so a later element equal to the first still gets its
    // separator.
    if (&e != &elements.front()) list += elementseparator();
    list += e;
  }
  return list;
}

std::string elementlist(const std::vector<Token> &tokens) { return joinelements(tokens, elementseparator()); }

std::string elementlist(const std::vector<Token> &tokens, int32 first, int32 last, bool upper) {
  std::string list;
  // Tokens count from 1, so a lower first would index before the vector.
  if (first < 1) return list;
  for (int32 i = first; i <= std::min(last, (int32)tokens.size()); i++) {
    if (i > first) list += elementseparator();
    list += upper ? tokens[i - 1].upper : tokens[i - 1].text;
  }
  return list;
}

std::vector<Token> elementtokens(const std::string &list) { return tokensof(list, elementseparator()); }

std::string ucaseunquoted(const std::string &list) {
  if (list.empty()) return "";
  const std::string &sep = elementseparator();
  // A literal is known by a quote right after a separator; a quote inside an element does not
  // start one.
  const std::string literalstart = sep + "\"";
  std::string r;
  size_t p = 0;  // 0-based position of the rest still to be copied
  // The first element has no separator before it, so the search below would miss a literal there.
  if (list[0] == '"') {
    size_t s = list.find(sep);
    if (s == std::string::npos) return list;
    r = list.substr(0, s);
    p = s;
  }
  while (p < list.size()) {
    size_t q = list.find(literalstart, p);
    if (q == std::string::npos) break;
    // The copy includes the separator, which ucase leaves as it is. For PRINT, "Hi" and x as
    // elements, this step copies the first, the next copies "Hi" unchanged, and the tail gives X.
    r += bas::ucase(list.substr(p, q + sep.size() - p));
    size_t literal = q + sep.size();
    size_t end = list.find(sep, literal);
    if (end == std::string::npos) end = list.size();
    r += list.substr(literal, end - literal);
    // p stops on the separator, not after it, so a literal that follows directly is found too.
    p = end;
  }
  if (p < list.size()) r += bas::ucase(list.substr(p));
  return r;
}

std::string separatorsasblanks(const std::string &list) {
  // One character replaces one, so positions in the result match those in the list.
  std::string r = list;
  char s = sep();
  for (char &c : r)
    if (c == s) c = ' ';
  return r;
}
