// Number literals of lineformat: decimal numbers with point, exponent and suffix,
// the choice of SINGLE, DOUBLE or _FLOAT for numbers that name no type, and the
// &H, &O and &B literals with their range checks. Each number becomes one element
// (a negative &-literal two) that carries its source text after a comma.
#include "compiler/source/basic_str.h"
#include "compiler/source/compile_error.h"
#include "compiler/source/line_scan.h"
#include "compiler/source/number_text.h"
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

std::string stripleadingzeros(const std::string &d) {
  size_t k = d.find_first_not_of('0');
  return k == std::string::npos ? "" : d.substr(k);
}

// 2 to the power x as the literal rules form it: 1 doubled x times in 64 bits.
uint64 powerof2(uint64 x) { return x < 1 ? 1 : x >= 64 ? 0 : (uint64)1 << x; }

// Decimal digits into 64 bits; false when the value does not fit.
bool decimalvalue(const std::string &d, uint64 &v) {
  v = 0;
  for (char c : d) {
    uint64 k = (uint64)(c - '0');
    if (v > (UINT64_MAX - k) / 10) return false;
    v = v * 10 + k;
  }
  return true;
}

// Reads the width digits of a bit suffix at s.i: "1" when none, leading zeros removed.
std::string bitwidthdigits(LineScan &s) {
  std::string d;
  while (s.i < s.n && isdigitcode(s.at(s.i))) d += (char)s.at(s.i++);
  if (d.empty()) return "1";
  d = stripleadingzeros(d);
  return d.empty() ? "0" : d;
}

// The largest number that may stand before an integer suffix ("`" + width for bit
// types): for a signed type the magnitude of its smallest value, which a minus
// sign before the literal makes.
uint64 suffixlimit(const std::string &suffix) {
  bool unsig = !suffix.empty() && suffix[0] == '~';
  std::string t = unsig ? suffix.substr(1) : suffix;
  uint64 w;
  if (t == "%%") w = 8;
  else if (t == "%") w = 16;
  else if (t == "&") w = 32;
  else if (t == "&&") w = 64;
  else {
    uint64 width = 0;
    if (!decimalvalue(t.substr(1), width) || width > 64) width = 64;
    w = width;
  }
  if (unsig) return w >= 64 ? UINT64_MAX : powerof2(w) - 1;
  if (w == 0) return 0;
  return powerof2(w - 1);
}

// The floating type of a number that names none, from its significant digits.
int floatkind(const std::string &intd, const std::string &fracd) {
  int64 e, d;
  if (!intd.empty()) {
    e = (int64)intd.size() - 1;
    d = (int64)(intd.size() + fracd.size());
  } else if (!fracd.empty()) {
    int64 z = (int64)fracd.find_first_not_of('0');
    e = -1 - z;
    d = (int64)fracd.size() - z;
  } else {
    e = 0;
    d = 0;
  }
  std::string s = bas::right(intd + fracd, d);
  if (d <= 7 && e >= -38 && e <= 38 && !(e == 38 && s > "3402823") && !(e == -38 && s < "1175494")) return 1;
  if (d <= 16 && e >= -308 && e <= 308 && !(e == 308 && s > "1797693134862315") &&
      !(e == -308 && s < "2225073858507201"))
    return 2;
  return 3;
}

// An E number is SINGLE unless its value lies beyond SINGLE's range: then it is
// DOUBLE (or _FLOAT), so that 1E+300 or 1E-50 keeps its value.
int exponentkind(const std::string &intd, const std::string &fracd, int expsign, const std::string &expd) {
  std::string text = (intd.empty() ? "0" : intd) + "." + fracd + "E" + (expsign < 0 ? "-" : "") +
                     (expd.empty() ? "0" : expd.substr(0, 6));
  long double v = std::fabs(std::strtold(text.c_str(), nullptr));
  if (v == 0 || (v >= FLT_MIN && v <= FLT_MAX)) return 1;
  return v >= DBL_MIN && v <= DBL_MAX ? 2 : 3;
}

}  // namespace

void scandecimalnumber(LineScan &s) {
  // A line number after ELSE, written in any case, is a jump.
  if (s.lastis("ELSE")) s.pushmark(TokenKind::Name, "GOTO");

  int64 start = s.i;
  int part = 0, expkind = 0, expsign = 1;
  bool point = false;
  std::string intd, fracd, expd;
  for (;; s.i++) {
    int c = s.at(s.i);
    if (c == '.' && part == 0) {
      point = true;
      part = 1;
    } else if (isdigitcode(c)) {
      if (part == 0) intd += (char)c;
      else if (part == 1) fracd += (char)c;
      else {
        part = 3;
        expd += (char)c;
      }
    } else if ((c == 'E' || c == 'D' || c == 'F') && part <= 1) {
      expkind = c == 'E' ? 1 : c == 'D' ? 2 : 3;
      part = 2;
    } else if ((c == '+' || c == '-') && part == 2) {
      if (c == '-') expsign = -1;
      part = 3;
    } else {
      break;
    }
  }
  intd = stripleadingzeros(intd);
  size_t last = fracd.find_last_not_of('0');
  fracd = last == std::string::npos ? "" : fracd.substr(0, last + 1);
  expd = stripleadingzeros(expd);
  if (expkind == 1) expkind = exponentkind(intd, fracd, expsign, expd);
  bool floating = point || expkind;
  bool withsource = true;

  int64 written = s.i;  // where a suffix begins
  std::string suffix;
  if (!expkind) {
    if (s.i <= s.n - 2 && !floating && (s.at3(s.i, "~%%") || s.at3(s.i, "~&&"))) {
      suffix = s.scantext(s.i, s.i + 2);
      s.i += 3;
    } else if (s.i <= s.n - 2 && !floating && s.at3(s.i, "~%&")) {
      compileerror("Cannot use _OFFSET symbols after numbers");
    } else if (s.i <= s.n - 1 && !floating &&
               (s.at3(s.i, "%%") || s.at3(s.i, "~%") || s.at3(s.i, "&&") || s.at3(s.i, "~&"))) {
      suffix = s.scantext(s.i, s.i + 1);
      s.i += 2;
    } else if (s.i <= s.n - 1 && !floating && s.at3(s.i, "%&")) {
      compileerror("Cannot use _OFFSET symbols after numbers");
    } else if (s.i <= s.n - 1 && s.at3(s.i, "##")) {
      expkind = 3;
      s.i += 2;
    } else if (s.i <= s.n - 1 && s.at3(s.i, "~`")) {
      s.i += 2;
      suffix = "~`" + bitwidthdigits(s);
    } else if (!floating && (s.at(s.i) == '%' || s.at(s.i) == '&')) {
      suffix = std::string(1, (char)s.at(s.i));
      s.i++;
    } else if (s.at(s.i) == '!') {
      expkind = 1;
      s.i++;
    } else if (s.at(s.i) == '#') {
      expkind = 2;
      s.i++;
    } else if (s.at(s.i) == '`') {
      s.i++;
      suffix = "`" + bitwidthdigits(s);
    }
  }
  if (floating && !expkind && suffix.empty()) expkind = floatkind(intd, fracd);
  if (!floating && suffix.empty() && !expkind) withsource = false;

  // An integer suffix must hold the value written before it.
  if (!floating && !suffix.empty()) {
    uint64 v = 0;
    if (!decimalvalue(intd, v) || v > suffixlimit(suffix)) compileerror("Overflow");
  }

  if (intd.empty()) intd = "0";
  std::string element = intd;
  if (floating || expkind || !suffix.empty()) {
    if (floating) element += "." + (fracd.empty() ? std::string("0") : fracd);
    if (expkind) {
      if (expd.empty()) expd = "0";
      element += std::string(1, "EDF"[expkind - 1]);
      element += (expsign == -1 && expd != "0") ? "-" : "+";
      element += expd;
    }
    element += suffix;
  }
  if (withsource) element += "," + s.scantext(start, s.i - 1);
  s.push(TokenKind::Number, element, start, s.i).suffix = s.scantext(written, s.i - 1);
}

void scanampersandnumber(LineScan &s) {
  int64 start = s.i;
  int b = s.at(s.i + 1);
  int base = b == 'H' ? 16 : b == 'O' ? 8 : b == 'B' ? 2 : 0;
  if (!base) compileerror("Expected &H... or &O...");
  s.i += 2;
  std::string run;
  for (;; s.i++) {
    int c = s.at(s.i);
    bool ok = base == 16  ? (isdigitcode(c) || (c >= 'A' && c <= 'F'))
              : base == 8 ? (c >= '0' && c <= '7')
                          : (c == '0' || c == '1');
    if (!ok) break;
    run += (char)c;
  }
  std::string source = "&" + std::string(1, (char)b) + run;
  std::string digits = stripleadingzeros(run);
  if (digits.empty()) digits = "0";
  size_t k = digits.size();

  std::string suffix, bitdigits;
  bool bit = false;
  if (s.i <= s.n - 2 && (s.at3(s.i, "~%%") || s.at3(s.i, "~&&"))) {
    suffix = s.scantext(s.i, s.i + 2);
    s.i += 3;
  } else if (s.i <= s.n - 2 && s.at3(s.i, "~%&")) {
    compileerror("Cannot use _OFFSET symbols after numbers");
  } else if (s.i <= s.n - 1 && (s.at3(s.i, "%%") || s.at3(s.i, "~%") || s.at3(s.i, "&&"))) {
    suffix = s.scantext(s.i, s.i + 1);
    s.i += 2;
  } else if (s.i <= s.n - 1 && s.at3(s.i, "%&")) {
    compileerror("Cannot use _OFFSET symbols after numbers");
  } else if (s.i <= s.n - 1 && s.at3(s.i, "~&")) {
    suffix = "~&";
    s.i += 2;
  } else if (s.i <= s.n - 1 && s.at3(s.i, "~`")) {
    suffix = "~`";
    s.i += 2;
    bit = true;
  } else if (s.at(s.i) == '%' || s.at(s.i) == '&') {
    suffix = std::string(1, (char)s.at(s.i));
    s.i++;
  } else if (s.at(s.i) == '`') {
    suffix = "`";
    s.i++;
    bit = true;
  }
  if (bit) bitdigits = bitwidthdigits(s);
  if (suffix.empty()) {
    char first = digits[0];
    if (base == 16) suffix = k <= 4 ? "%" : k <= 8 ? "&" : "&&";
    else if (base == 8)
      suffix = (k <= 5 || (k == 6 && first == '1'))                     ? "%"
               : (k <= 10 || (k == 11 && first >= '0' && first <= '3')) ? "&"
                                                                        : "&&";
    else suffix = k <= 16 ? "%" : k <= 32 ? "&" : "&&";
  }
  source += suffix + bitdigits;

  if ((base == 16 && k > 16) || (base == 8 && (k > 22 || (k == 22 && digits[0] != '1'))) || (base == 2 && k > 64))
    compileerror("Overflow");
  uint64 v = 0;
  for (char c : digits) v = v * (uint64)base + (uint64)(c <= '9' ? c - '0' : c - 'A' + 10);

  std::string valuetext = uinteger64text(v);
  bool negative = false;
  if (suffix[0] != '~') {
    uint64 negativeabove, overflowabove, magnitude;
    if (suffix == "%%") negativeabove = 127, overflowabove = 255;
    else if (suffix == "%") negativeabove = 32767, overflowabove = 65535;
    else if (suffix == "&") negativeabove = 2147483647, overflowabove = 4294967295ULL;
    else if (suffix == "&&") negativeabove = 9223372036854775807ULL, overflowabove = UINT64_MAX;
    else {
      uint64 w = 0;
      for (char c : bitdigits) w = w > 1000 ? w : w * 10 + (uint64)(c - '0');
      negativeabove = w < 1 ? 0 : powerof2(w - 1) - 1;
      overflowabove = powerof2(w) - 1;
    }
    if (v > overflowabove) compileerror("Overflow");
    if (v > negativeabove) {
      magnitude = (~v & overflowabove) + 1;
      valuetext = uinteger64text(magnitude);
      negative = true;
    }
  }
  // A value past the signed top is its negative: "-" and the magnitude.
  if (negative) s.pushmark(TokenKind::Symbol, "-");
  s.push(TokenKind::Number, valuetext + suffix + bitdigits + "," + source, start, s.i).suffix = suffix + bitdigits;
}
