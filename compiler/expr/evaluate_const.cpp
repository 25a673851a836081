// evaluateconst: the value of a CONST expression, computed inside the compiler.
//
// Values travel as value texts: 8 bytes of a 64-bit two's-complement integer, 32 bytes
// holding an x87 extended-precision value in the first 10, or a string literal element.
// Brackets are evaluated deepest first; inside one bracket the operators apply strictly
// from left to right (fixoperationorder has already made priority explicit).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "compiler/expr/expr_internal.h"

namespace {

// With flag 0 the text is an element as written: a literal, an operator or a bracket. With flag 1
// its form follows type. An empty text with flag 0 is a slot already used up, which evaluatelevel
// drops.
struct Entry {
  std::string text;
  int flag = 0;  // 1: text is a value
  int32 type = 0;
};
typedef std::vector<Entry> Table;

std::string inttext(uint64 v) {
  std::string s(8, '\0');
  // The lowest byte goes first whatever the host's order: 258 becomes the bytes 2, 1 and six
  // zeros. textint reads them back in the same order.
  for (int i = 0; i < 8; i++) s[i] = char((v >> (8 * i)) & 255);
  return s;
}
uint64 textint(const std::string &s) {
  uint64 v = 0;
  for (int i = 0; i < 8 && i < int(s.size()); i++) v |= uint64(uint8(s[i])) << (8 * i);
  return v;
}
std::string floattext(long double v) {
  std::string s(32, '\0');
  // Just the 10 bytes that carry the value are copied, so the padding of a long double never gets
  // into the text and the other 22 bytes stay zero.
  std::memcpy(&s[0], &v, 10);
  return s;
}
long double textfloat(const std::string &s) {
  long double v = 0;
  if (s.size() >= 10) std::memcpy(&v, s.data(), 10);
  return v;
}

bool endswith(const std::string &s, const char *suf) {
  size_t n = std::strlen(suf);
  return s.size() >= n && s.compare(s.size() - n, n, suf) == 0;
}

// An integer literal text read exactly: optional "-", digits. Beyond the unsigned
// 64-bit range (or below -2^63) it is an overflow.
uint64 readinteger(const std::string &t) {
  size_t i = 0;
  bool neg = !t.empty() && t[0] == '-';
  if (neg) i = 1;
  if (t.find_first_of(".EDFedf", i) != std::string::npos) {
    long double v = std::strtold(t.c_str(), nullptr);
    return uint64(vxr(v));
  }
  uint64 v = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; i++) {
    uint64 d = uint64(t[i] - '0');
    // The test comes before the multiplication because unsigned arithmetic would wrap unnoticed.
    // With v at 1844674407370955161 a next digit 5 still passes and gives the largest 64-bit
    // value, while 6 stops here.
    if (v > (UINT64_MAX - d) / 10) compileerror("Overflow");
    v = v * 10 + d;
  }
  if (neg) {
    // The magnitude 2^63 is let through because -2^63 exists in 64 bits; subtracting from 0 then
    // leaves the two's-complement pattern.
    if (v > 9223372036854775808ULL) compileerror("Overflow");
    v = 0 - v;
  }
  return v;
}

long double readfloat(std::string t) {
  // strtold knows only E as a decimal exponent letter and would stop reading at a D or F.
  for (auto &c : t)
    if (c == 'D' || c == 'F' || c == 'd' || c == 'f') c = 'E';
  return std::strtold(t.c_str(), nullptr);
}

// A literal with an integer suffix: its value and type code; false for another form.
bool typeinteger(const std::string &t, uint64 &value, int32 &type) {
  // The order matters, as the first matching ending wins: a suffix stands before any shorter one
  // it ends with. If "&" came first, "5~&&" would be taken for a signed 32-bit number.
  static const struct {
    const char *suf;
    int32 type;
  } ints[] = {{"~&&", ISUNSIGNED + 64}, {"~%%", ISUNSIGNED + 8}, {"&&", 64}, {"%%", 8},
              {"~%", ISUNSIGNED + 16},  {"~&", ISUNSIGNED + 32}, {"%", 16},  {"&", 32}};
  for (const auto &r : ints) {
    if (!endswith(t, r.suf)) continue;
    value = readinteger(t.substr(0, t.size() - std::strlen(r.suf)));
    type = r.type;
    return true;
  }
  return false;
}

void typeliteral(Entry &e) {
  std::string t = e.text;
  uint64 v;
  if (typeinteger(t, v, e.type)) {
    e.text = inttext(v);
    e.flag = 1;
    return;
  }
  // The digits after the backtick are the width in bits, 1 when there are none: "5~`3" is the
  // value 5 as an unsigned bit type of width 3.
  size_t g = t.find('`');
  if (g != std::string::npos) {
    bool uns = g > 0 && t[g - 1] == '~';
    std::string digits = t.substr(g + 1);
    int32 bits = digits.empty() ? 1 : std::atoi(digits.c_str());
    e.text = inttext(readinteger(t.substr(0, uns ? g - 1 : g)));
    e.type = (uns ? ISUNSIGNED : 0) + ISBITALIGNED + bits;
    e.flag = 1;
    return;
  }
  // Without an integer suffix the exponent letter alone decides the type, so "1.5D+0" is a 64-bit
  // float, and a number with neither suffix nor exponent letter is an error.
  int32 ft = t.find('E') != std::string::npos   ? ISFLOAT + 32
             : t.find('D') != std::string::npos ? ISFLOAT + 64
             : t.find('F') != std::string::npos ? ISFLOAT + 256
                                                : 0;
  if (!ft) compileerror("Invalid CONST expression.1");
  e.text = floattext(readfloat(t));
  e.type = ft;
  e.flag = 1;
}

bool isfloat(const Entry &e) { return (e.type & ISFLOAT) != 0; }
bool isstring(const Entry &e) { return e.flag && (e.type & ISSTRING); }
bool isunsigned(const Entry &e) { return (e.type & ISUNSIGNED) != 0; }
int32 width(int32 t) { return t & 511; }

long double floatform(const Entry &e) {
  if (isfloat(e)) return textfloat(e.text);
  uint64 v = textint(e.text);
  // The same 64 set bits are 18446744073709551615 for an unsigned type and -1 for a signed one, so
  // the sign has to be settled before converting.
  return isunsigned(e) ? (long double)v : (long double)int64(v);
}
uint64 intform(const Entry &e) { return isfloat(e) ? uint64(vxr(textfloat(e.text))) : textint(e.text); }

// The wider operand gives the width and the bit-aligned flag; at equal widths both must be
// bit-aligned to keep that flag. The result is unsigned only if both are: signed 16 with unsigned
// 32 gives signed 32.
int32 integerrule(int32 T, int32 C) {
  if (T == C) return T;
  int32 wt = width(T), wc = width(C);
  int32 code = wt > wc ? wt : wc;
  bool bit = wt > wc ? (T & ISBITALIGNED) : wc > wt ? (C & ISBITALIGNED) : (T & ISBITALIGNED) && (C & ISBITALIGNED);
  if (bit) code += ISBITALIGNED;
  if ((T & ISUNSIGNED) && (C & ISUNSIGNED)) code += ISUNSIGNED;
  return code;
}

// The result is wide enough for both operands: integers above 16 bits ask for 64, those above 32
// bits for 256. The tests w < 64 keep a second, narrower operand from lowering a 256 set by the
// first.
int32 floatrule(int32 T, int32 C) {
  int32 w = 32;
  for (int32 t : {T, C}) {
    if (t & ISFLOAT) {
      if (width(t) > 32 && w < 64) w = 64;
      if (width(t) > 64) w = 256;
    } else {
      if (width(t) > 16 && w < 64) w = 64;
      if (width(t) > 32) w = 256;
    }
  }
  return ISFLOAT + w;
}

long double power(long double b, long double e) {
  // A negative base needs a whole exponent: -2 to the power 3 gives -8, but to the power 0.5 it
  // stops here.
  if (b < 0 && (e != std::floor(e) || std::isnan(e))) compileerror("Illegal function call");
  return std::pow((double)b, (double)e);
}

// Quotient and remainder of integers, checked for a zero divisor.
uint64 intdivide(uint64 l, uint64 r, bool uns, bool mod) {
  if (r == 0) compileerror("Division by zero");
  if (uns) return mod ? l % r : l / r;
  int64 a = int64(l), b = int64(r);
  // The quotient 2^63 does not fit a signed 64-bit integer and the C++ division would be
  // undefined, so it is answered directly: the quotient wraps to the dividend and the remainder is
  // 0.
  if (a == INT64_MIN && b == -1) return mod ? 0 : l;
  return uint64(mod ? a % b : a / b);
}

uint64 logic(const std::string &op, uint64 l, uint64 r) {
  if (op == "IMP") return ~l | r;
  if (op == "EQV") return ~l ^ r;
  if (op == "XOR") return l ^ r;
  if (op == "OR") return l | r;
  // Whatever is not matched above is treated as AND, so callers test islogic first. relation
  // likewise ends in "not equal" and relies on isrelation.
  return l & r;
}
bool islogic(const std::string &op) { return op == "IMP" || op == "EQV" || op == "XOR" || op == "OR" || op == "AND"; }
bool isrelation(const std::string &op) { return operatorpriority(op) == 7; }

template <class T> bool relation(const std::string &op, T l, T r) {
  if (op == "=") return l == r;
  if (op == ">") return l > r;
  if (op == "<") return l < r;
  if (op == ">=") return l >= r;
  if (op == "<=") return l <= r;
  return l != r;
}

std::string literaltext(const std::string &lit, size_t &len) {
  // A string element looks like "ab",2 with its quotes. The comma is searched from the closing
  // quote on, so commas inside the string do not count; without a length part len is 0.
  size_t q = lit.find('"', 1);
  if (q == std::string::npos) q = lit.size();
  size_t c = lit.find(',', q);
  len = c == std::string::npos ? 0 : std::strtoul(lit.c_str() + c + 1, nullptr, 10);
  return lit.substr(1, q - 1);
}

// Both operands must be strings or neither, which evaluatelevel checks, because the string branch
// looks at L alone. Joining "ab",2 and "c",1 gives "abc",3.
Entry apply(const Entry &L, const std::string &op, const Entry &R) {
  Entry out;
  out.flag = 1;
  if (isstring(L)) {
    if (op != "+") compileerror("Invalid CONST expression.12");
    size_t l1, l2;
    std::string a = literaltext(L.text, l1), b = literaltext(R.text, l2);
    out.text = "\"" + a + b + "\"," + integertext(int32(l1 + l2));
    out.type = ISSTRING;
    return out;
  }
  if (!R.flag) compileerror("Invalid CONST expression.10");
  bool anyfloat = isfloat(L) || isfloat(R);
  bool uns = isunsigned(L) && isunsigned(R);
  if (!anyfloat) {
    uint64 l = textint(L.text), r = textint(R.text);
    int32 t = integerrule(L.type, R.type);
    out.type = t;
    // Sums and products use unsigned values, where wrapping is defined; in two's complement the
    // resulting bits are the same for signed operands.
    if (op == "+") out.text = inttext(l + r);
    else if (op == "-") out.text = inttext(l - r);
    else if (op == "*") out.text = inttext(l * r);
    else if (op == "\\") out.text = inttext(intdivide(l, r, uns, false));
    else if (op == "MOD") out.text = inttext(intdivide(l, r, uns, true));
    else if (islogic(op)) out.text = inttext(logic(op, l, r));
    else if (isrelation(op)) {
      bool v = uns ? relation(op, l, r) : relation(op, int64(l), int64(r));
      // True is stored as all 64 bits set, which reads as -1 in the signed 16-bit result type, so
      // NOT turns it into 0.
      out.text = inttext(v ? UINT64_MAX : 0);
      out.type = 16;
    } else if (op == "/") {
      // Division with "/" leaves the integers: 7% / 2% gives 3.5 as a 32-bit float type, whereas
      // "\\" goes through intdivide and gives 3.
      out.text = floattext(floatform(L) / floatform(R));
      out.type = floatrule(L.type, R.type);
    } else if (op == "^") {
      out.text = floattext(power(floatform(L), floatform(R)));
      out.type = floatrule(L.type, R.type);
    } else compileerror("Invalid CONST expression.13");
    return out;
  }
  long double lf = floatform(L), rf = floatform(R);
  out.type = floatrule(L.type, R.type);
  if (op == "+") out.text = floattext(lf + rf);
  else if (op == "-") out.text = floattext(lf - rf);
  else if (op == "*") out.text = floattext(lf * rf);
  else if (op == "/") out.text = floattext(lf / rf);
  else if (op == "^") out.text = floattext(power(lf, rf));
  else if (op == "\\" || op == "MOD" || islogic(op)) {
    // These operators work on integers only, so float operands are converted first and the result
    // becomes a signed 32-bit integer type.
    uint64 li = intform(L), ri = intform(R);
    out.text = inttext(islogic(op) ? logic(op, li, ri) : intdivide(li, ri, false, op == "MOD"));
    out.type = 32;
  } else if (isrelation(op)) {
    out.text = inttext(relation(op, lf, rf) ? UINT64_MAX : 0);
    out.type = 16;
  } else compileerror("Invalid CONST expression.13");
  return out;
}

// A leading operator applied to its operand.
Entry prefix(const std::string &op, const Entry &x) {
  Entry out = x;
  if (op == negationtoken) {
    if (isfloat(x)) out.text = floattext(-textfloat(x.text));
    else out.text = inttext(0 - textint(x.text));
  } else if (op == "NOT") {
    out.text = inttext(~intform(x));
    if (isfloat(x)) out.type = 32;
  } else {
    compileerror("Invalid CONST expression.7");
  }
  return out;
}

// Steps 4 to 8: one bracket's contents (or the whole list) to one value.
Entry evaluatelevel(Table t) {
  for (auto &e : t) {
    // Values from inner brackets must be skipped, since their bytes can look like source text: the
    // integer 48 begins with the byte of the character "0" and would be read as a literal again.
    if (e.flag || e.text.empty()) continue;
    char c = e.text[0];
    if ((c >= '0' && c <= '9') || (c == '-' && e.text.size() > 1)) typeliteral(e);
    else if (c == '"') {
      e.flag = 1;
      e.type = ISSTRING;
    }
  }
  Table v;
  for (auto &e : t)
    if (!e.text.empty()) v.push_back(e);
  size_t n = v.size();
  if (n == 1) {
    if (!v[0].flag) compileerror("Invalid CONST expression.2");
    return v[0];
  }
  // A level that begins with an operator must be exactly that operator and its operand, such as
  // NOT 5% giving -6; anything longer needs brackets of its own. An empty level ends in the same
  // error.
  if (n == 0 || !v[0].flag) {
    if (n != 2) compileerror("Invalid CONST expression.4");
    Entry &x = v[1];
    if (!x.flag) compileerror("Invalid CONST expression.5");
    if (x.type & ISSTRING) compileerror("Invalid CONST expression.6");
    return prefix(v[0].text, x);
  }
  // The running value takes one operator and operand per round: 10 - 4 - 3 goes from 10 to 6 to 3.
  Entry run = v[0];
  for (size_t i = 1; i < n;) {
    if (i >= n - 1) compileerror("Invalid CONST expression.8");
    const std::string &op = v[i].text;
    const Entry &rhs = v[i + 1];
    if (v[i].flag || operatorpriority(op) == 0) compileerror("Invalid CONST expression.9");
    if (isstring(run) != isstring(rhs)) compileerror("Invalid CONST expression.11");
    run = apply(run, op, rhs);
    i += 2;
  }
  return run;
}

void tracelevel(const Table &t, size_t from, size_t to) {
  if (!compiler.debugmode) return;
  Elements el;
  for (size_t i = from; i < to; i++) el.push_back(t[i].text);
  debugtrace("evaluateconst:in:" + elementlist(el));
}

}  // namespace

std::string evaluateconst(const Elements &list, int32 &typ) {
  if (compiler.debugmode) debugtrace("evaluateconst:in:" + elementlist(list));
  Table t;
  for (auto &e : list) t.push_back(Entry{e, 0, 0});
  // Each round replaces one innermost bracket pair by its value, so the number of brackets falls
  // until none is left.
  for (;;) {
    int depth = 0, deepest = 0;
    for (auto &e : t) {
      if (e.flag) continue;
      if (e.text == "(" && ++depth > deepest) deepest = depth;
      if (e.text == ")") depth--;
    }
    if (deepest == 0) break;
    size_t open = 0, close = 0;
    depth = 0;
    bool found = false;
    for (size_t i = 0; i < t.size() && !found; i++) {
      if (t[i].flag) continue;
      // The position is overwritten by each "(" at the greatest depth, so at the first matching
      // ")" it holds that bracket's partner.
      if (t[i].text == "(" && ++depth == deepest) open = i;
      else if (t[i].text == ")") {
        if (depth == deepest) {
          close = i;
          found = true;
        }
        depth--;
      }
    }
    if (!found) compileerror("Invalid CONST expression.2");
    tracelevel(t, open + 1, close);
    Entry r = evaluatelevel(Table(t.begin() + open + 1, t.begin() + close));
    // The table keeps its length: in (2% + 3%) * 4% the first four slots become empty and the
    // fifth, where ")" stood, holds 5 for the next round.
    for (size_t i = open; i < close; i++) t[i] = Entry();
    t[close] = r;
  }
  Entry r = evaluatelevel(t);
  typ = r.type;
  return r.text;
}

bool constintegerliteral(const std::string &element, uint64 &value, int32 &type) {
  // A sign and at most 18 digits, which no 64-bit type overflows, before the suffix.
  size_t i = !element.empty() && element[0] == '-' ? 1 : 0, digits = i;
  while (digits < element.size() && element[digits] >= '0' && element[digits] <= '9') digits++;
  // With longer numbers refused here, readinteger cannot stop with an overflow error; the caller
  // merely gets false, with value and type untouched. A number without a suffix is refused too.
  if (digits == i || digits - i > 18 || digits == element.size()) return false;
  if (element.find_first_not_of("%&~", digits) != std::string::npos) return false;
  return typeinteger(element, value, type);
}

// Only the 64 bits come back, not the result type, so op must be one that yields an integer; for
// "/" or "^" these would be the first bytes of a float text. A zero divisor still raises the
// compile error.
uint64 constintegeroperation(const std::string &op, uint64 l, int32 ltype, uint64 r, int32 rtype) {
  return textint(apply(Entry{inttext(l), 1, ltype}, op, Entry{inttext(r), 1, rtype}).text);
}

// The type has to be an integer type, and op either negationtoken or NOT; prefix reports any other
// operator as an error.
uint64 constintegerprefix(const std::string &op, uint64 v, int32 type) {
  return textint(prefix(op, Entry{inttext(v), 1, type}).text);
}
