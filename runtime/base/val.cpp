// VAL: reads a number from the front of a text, passing over blanks anywhere, and
// converts what it read before the first character that does not fit. Whole numbers
// are exact; everything else goes through the C library's extended-precision scan.
#include "runtime/base/val_convert.h"
#include "runtime/base/errors.h"
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int max_digits = 256;  // significant digits kept; later ones only count

// &H and &O numbers: the 64-bit pattern read as a signed value.
long double based_number(const uint8 *p, const uint8 *end) {
  // At least a letter and one more byte must follow the ampersand, so a lone "&" or "&H" gives 0.
  if (end - p < 2) return 0;
  int shift, limit;
  uint8 letter = *p++;
  if (letter == 'H' || letter == 'h') shift = 4, limit = 16;
  else if (letter == 'O' || letter == 'o') shift = 3, limit = 22;
  else return 0;
  uint64 v = 0;
  int significant = 0;
  uint8 first = 0;
  // The first byte that is not a digit of the base ends the number, a blank included, and what was
  // read so far is the result.
  for (; p < end; p++) {
    int d;
    uint8 c = *p;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (shift == 4 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (shift == 4 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else break;
    if (d >= (1 << shift)) break;
    // Leading zeros do not count towards the limit, so &H followed by twenty zeros and a 1 is
    // still 1.
    if (significant || d) {
      if (!significant) first = c;
      significant++;
    }
    // Sixteen hex digits fill 64 bits. Twenty-two octal digits would be 66, so the first of them
    // may only be 1: 1 + 21 * 3 = 64 bits.
    if (significant > limit || (shift == 3 && significant == 22 && first > '1')) {
      error(6);
      return 0;
    }
    v = (v << shift) | static_cast<uint64>(d);
  }
  // Only a pattern with bit 63 set turns negative: &HFFFF gives 65535, sixteen F digits give -1.
  return static_cast<long double>(static_cast<int64>(v));
}

}  // namespace

long double func_val(vxs *s) {
  const uint8 *p = s->chr, *end = s->chr + s->len;
  static std::string digits;  // shared scratch: not re-entrant
  digits.clear();
  // States: 0 nothing read yet, 1 sign or whole digits, 2 after the point, 3 right after the
  // exponent letter, 4 in the exponent.
  int state = 0;
  bool negative = false, exponent_negative = false, fraction_digits = false;
  int64 whole_count = 0;
  uint64 whole = 0;
  bool whole_exact = true;
  int64 exponent = 0;
  int exponent_digits = 0;
  for (; p < end; p++) {
    uint8 c = *p;
    if (c == ' ' || c == '\t') continue;
    if (c == '&') {
      // Taken only before any sign, digit or point; "-&H10" stops at the ampersand and gives 0.
      if (state == 0) return based_number(p + 1, end);
      break;
    }
    if (c == '-' || c == '+') {
      if (state == 0) negative = c == '-', state = 1;
      else if (state == 3) exponent_negative = c == '-', state = 4;
      else break;
      continue;
    }
    if (c >= '0' && c <= '9') {
      if (state <= 1) {
        state = 1;
        // Dropping leading zeros keeps digits[0] nonzero, so an empty digits at the end means the
        // value is zero.
        if (digits.empty() && c == '0') continue;
        if (digits.size() < max_digits) digits += static_cast<char>(c);
        // Counts past max_digits too, so a very long number keeps its magnitude though its later
        // digits are dropped.
        whole_count++;
        uint64 d = c - '0';
        // Tests before multiplying whether whole * 10 + d would pass UINT64_MAX; once it has,
        // whole is wrapped and no longer used.
        if (whole > (UINT64_MAX - d) / 10) whole_exact = false;
        whole = whole * 10 + d;
      } else if (state == 2) {
        if (digits.empty()) {
          if (c == '0') {
            // Zeros right after the point move the exponent down instead of being stored: .005
            // keeps "5" with whole_count -2, which becomes 5E-3.
            whole_count--;
            continue;
          }
        }
        if (digits.size() < max_digits) digits += static_cast<char>(c), fraction_digits = true;
      } else {
        state = 4;
        if (!exponent_digits && c == '0') continue;
        // Eighteen digits keep exponent, and its sum with whole_count, within int64.
        if (exponent_digits == 18) break;
        exponent = exponent * 10 + (c - '0');
        exponent_digits++;
      }
      continue;
    }
    if (c == '.') {
      if (state <= 1) {
        state = 2;
        continue;
      }
      break;
    }
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      if (state <= 2) {
        state = 3;
        continue;
      }
      break;
    }
    break;
  }
  if (digits.empty()) return 0;
  if (exponent == 0 && !fraction_digits && whole_exact) {
    if (!negative) return static_cast<long double>(whole);
    return -static_cast<long double>(whole);
  }
  std::string text;
  if (negative) text += '-';
  text += digits[0];
  if (digits.size() > 1) {
    text += '.';
    text.append(digits, 1, std::string::npos);
  }
  char e[32];
  // The text has one digit before the point, hence the - 1: 12.5E3 has digits "125" and
  // whole_count 2, giving 1.25E4.
  std::snprintf(e, sizeof e, "E%" PRId64, whole_count + (exponent_negative ? -exponent : exponent) - 1);
  text += e;
  return std::strtold(text.c_str(), nullptr);
}
