// PRINT USING engine. The front ends turn a number into a digit form (decimal digits,
// a power-of-ten shift, a sign); the engine copies literal text of the format, scans
// the next field, formats the item into it and stops at the field after it.
// Numeric fields round once, just after the last position shown, then format again.
#include "runtime/base/print_using.h"
#include "runtime/base/errors.h"
#include "runtime/base/string_ops.h"
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The number being formatted: value = digits * 10^shift.
struct digit_form {
  // ASCII digits, most significant first, without a terminator. The longest source is a floating
  // value's 256 digits, which leaves room for the digit a carry adds.
  char digits[300];
  int n = 0;
  // n + shift is the number of digits before the point: 12.5 as "125" has shift -1 and 2 such
  // digits.
  int shift = 0;
  bool negative = false;
};
// One shared form: a front end fills it before print_using runs and rounding changes it in place,
// so it serves one item at a time.
digit_form number;
char exponent_letter = 'E';

// integer counts the positions before the point, commas and the places of "**" included; exponent
// is the number of exponent digits, 0 for fixed notation.
struct field {
  bool plus = false, dollar = false, asterisk = false, comma = false, point = false;
  bool plus_after = false, minus_after = false;
  int integer = 0, fraction = 0, exponent = 0;
};

bool at(const uint8 *f, int len, int p, const char *word) {
  int n = static_cast<int>(std::strlen(word));
  return len - p >= n && std::memcmp(f + p, word, n) == 0;
}

// Scans a numeric field at p; returns its end, or -1 when there is none.
int scan_numeric(const uint8 *f, int len, int p, field &d) {
  d = field();
  // 0 nothing yet, 1 after a leading plus, 2 in the integer part, 3 after the point, 4 after the
  // carets. The state never goes down, so a part cannot come back once passed.
  int state = 0;
  while (p < len) {
    uint8 c = f[p];
    if (state >= 2 && c == '+') {
      d.plus_after = true;
      p++;
      break;
    }
    if (state >= 2 && c == '-') {
      d.minus_after = true;
      p++;
      break;
    }
    if (state == 0 && c == '+') {
      d.plus = true;
      state = 1;
      p++;
      continue;
    }
    // Tested before "**", which would match first and leave the "$" outside the field. The "$"
    // prints as a character of its own, so three format characters count 2 positions.
    if (state <= 1 && at(f, len, p, "**$")) {
      d.asterisk = d.dollar = true;
      d.integer = 2;
      state = 2;
      p += 3;
      continue;
    }
    if (state <= 1 && at(f, len, p, "**")) {
      d.asterisk = true;
      d.integer = 2;
      state = 2;
      p += 2;
      continue;
    }
    if (state <= 1 && at(f, len, p, "$$")) {
      d.dollar = true;
      d.integer = 1;
      state = 2;
      p += 2;
      continue;
    }
    if (state <= 2 && c == '#') {
      d.integer++;
      state = 2;
      p++;
      continue;
    }
    if (state == 2 && c == ',') {
      d.comma = true;
      d.integer++;
      p++;
      continue;
    }
    if (state <= 2 && c == '.') {
      d.point = true;
      state = 3;
      p++;
      continue;
    }
    if (state == 3 && c == '#') {
      d.fraction++;
      p++;
      continue;
    }
    if ((state == 2 || state == 3) && at(f, len, p, "^^^^^")) {
      d.exponent = 3;
      state = 4;
      p += 5;
      continue;
    }
    if ((state == 2 || state == 3) && at(f, len, p, "^^^^")) {
      d.exponent = 2;
      state = 4;
      p += 4;
      continue;
    }
    break;
  }
  // A lone "+" or "." has no digit position and is left to be copied as literal text.
  return state >= 2 && (d.integer > 0 || d.fraction > 0) ? p : -1;
}

// Scans a string field at p: its width (0 for '&') and end, or -1.
int scan_string(const uint8 *f, int len, int p, int &width) {
  if (f[p] == '!') {
    width = 1;
    return p + 1;
  }
  if (f[p] == '&') {
    width = 0;
    return p + 1;
  }
  if (f[p] == '\\') {
    // Both backslashes count: with two spaces between them the width is 4. Without a closing one
    // the backslash is literal text.
    int q = p + 1;
    while (q < len && f[q] == ' ') q++;
    if (q < len && f[q] == '\\') {
      width = q - p + 1;
      return q + 1;
    }
  }
  return -1;
}

void append(vxs *output, const char *text, size_t n) {
  if (!n) return;
  vxs *t = vxs_new(static_cast<uint32>(n), 1);
  std::memcpy(t->chr, text, n);
  vxs_set(output, vxs_add(output, t));
}

// Adds one at the digit before index m, carrying; a carry past the first digit adds
// a new leading '1'. Returns false when there is nothing to round.
bool round_at(int m) {
  digit_form &v = number;
  // A negative m means the number starts more than one place below the last position shown; m at
  // or past n means no digit is cut off.
  if (m < 0 || m >= v.n || v.digits[m] < '5') return false;
  int i = m - 1;
  while (i >= 0) {
    if (v.digits[i] != '9') {
      v.digits[i]++;
      return true;
    }
    v.digits[i--] = '0';
  }
  if (v.n >= static_cast<int>(sizeof v.digits)) v.n--;  // drop an unshown digit
  // Every digit before m was 9, or m is 0. shift stays, so the number gains a place before the
  // point: 0.6 in "#" goes from no such digit to one and prints 1.
  std::memmove(v.digits + 1, v.digits, v.n);
  v.digits[0] = '1';
  v.n++;
  return true;
}

int decimal_digits(int v) {
  int d = 1;
  while (v >= 10) v /= 10, d++;
  return d;
}

// Formats the number into the field; returns the text.
std::string format_number(const field &fd) {
  bool rounded = false;
  for (;;) {
    digit_form &v = number;
    // A fresh copy for each pass: the layout below alters it, and a carry can change the widths,
    // the exponent and the overflow.
    field d = fd;
    bool sign_column = false, sign_zero = false, overflow = false;
    int width = 0, shown = 0;  // shown: digits of the digit form in the text
    int exponent = 0;
    if (!d.exponent) {
      if (v.negative && !d.plus && !d.plus_after && !d.minus_after) d.integer--, sign_column = true;
    } else if (!d.plus && !d.plus_after && !d.minus_after) {
      // Exponent fields reserve the sign column for positive numbers too.
      d.integer--, sign_column = true;
    }
    // Every fourth position goes to a comma: "#,###" has 5 positions and holds 4 digits.
    int digit_places = d.comma ? d.integer - d.integer / 4 : d.integer;
    width = d.integer;
    // Zero in a fixed field without integer positions, as in ".##", would otherwise count one
    // digit before the point and overflow.
    if (d.integer == 0 && v.n == 1 && v.digits[0] == '0' && v.shift == 0) v.shift--;
    int k = v.n + v.shift;
    if (!d.exponent) {
      if (k > digit_places) {
        overflow = true;
        width = d.comma ? k + (k - 1) / 3 : k;
      }
      shown = k + d.fraction;
    } else {
      // With no digit position left, the reserved column of a non-negative number shows a 0 if it
      // came from a position before the point and a fraction follows; if not, it is given back.
      if (sign_column && !v.negative && d.integer < 1) {
        if (d.integer + 1 == 1 && d.fraction > 0) sign_zero = true;
        else d.integer++, sign_column = false;
      }
      if (d.integer <= 0 && d.fraction == 0) overflow = true, d.integer = 1;
      int integer_shown = d.integer > 0 ? d.integer : 0;
      // 1234 in "##.#^^^^" keeps one digit after the sign column: k is 4, the exponent 4 - 1 = 3
      // and the text " 1.2E+03".
      exponent = k - 1 - (integer_shown - 1);
      int e_digits = decimal_digits(exponent < 0 ? -exponent : exponent);
      if (e_digits > d.exponent) overflow = true, d.exponent = e_digits;
      shown = integer_shown + d.fraction;
    }
    if (!rounded && round_at(shown)) {
      rounded = true;
      continue;
    }

    std::string t;
    int next = 0;
    // Positions past the stored digits show 0. The integer and fraction parts share next, so they
    // must be built in order.
    auto digit = [&]() { return next < v.n ? v.digits[next++] : (next++, '0'); };
    if (overflow) t += '%';
    if (d.plus) t += v.negative ? '-' : '+';
    if (!d.exponent) {
      int lead_zeros = k < 0 ? -k : 0;
      int places = k;
      if (d.comma) places = k + (k - 1) / 3;
      if (places < 0) places = 0;
      int fill = width - places;
      bool zero_before_point = false;
      if (places == 0 && fill > 0) fill--, zero_before_point = true;
      if (fill > 0) t.append(fill, d.asterisk ? '*' : ' ');
      if (sign_column) t += '-';
      if (d.dollar) t += '$';
      if (zero_before_point) t += '0';
      // Counted from the right, every fourth place is the comma: 1234 has 5 places and its comma
      // falls at left = 4.
      for (int left = places; left >= 1; left--) t += (d.comma && left % 4 == 0) ? ',' : digit();
      if (d.point) t += '.';
      for (int i = 0; i < d.fraction; i++) t += i < lead_zeros ? '0' : digit();
    } else {
      if (d.dollar) t += '$';
      if (sign_column) t += v.negative ? '-' : (sign_zero ? '0' : ' ');
      for (int i = 0; i < d.integer; i++) t += digit();
      if (d.point) t += '.';
      for (int i = 0; i < d.fraction; i++) t += digit();
      t += exponent_letter;
      t += exponent < 0 ? '-' : '+';
      std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
      if (static_cast<int>(e.size()) < d.exponent) t.append(d.exponent - e.size(), '0');
      t += e;
    }
    if (d.plus_after) t += v.negative ? '-' : '+';
    if (d.minus_after) t += v.negative ? '-' : ' ';
    return t;
  }
}

// The null item tells print_using that the value is in number. The letter is put back afterwards,
// so it holds for this call only.
int32 numeric_front_end(vxs *format, int32 start, vxs *output, char letter) {
  exponent_letter = letter;
  int32 r = print_using(format, start, output, nullptr);
  exponent_letter = 'E';
  return r;
}

// Fills the digit form from a floating value through its 256-digit exponent form.
bool digits_of_float(double value) {
  digit_form &v = number;
  if (!std::isfinite(value)) return false;
  if (value == 0) {  // zero has one form whatever its type or sign
    v.digits[0] = '0';
    v.n = 1;
    v.shift = 0;
    v.negative = false;
    return true;
  }
  static char text[300];
  std::snprintf(text, sizeof text, "% .255E", value);
  v.negative = text[0] == '-';
  v.n = 0;
  v.shift = 0;
  int p = 1;
  while (text[p] >= '0' && text[p] <= '9') v.digits[v.n++] = text[p++];
  if (text[p] == '.') {
    p++;
    while (text[p] >= '0' && text[p] <= '9') v.digits[v.n++] = text[p++], v.shift--;
  }
  if (!text[p]) return false;
  p++;  // the exponent letter
  bool minus = text[p] == '-';
  if (text[p] == '-' || text[p] == '+') p++;
  int e = 0;
  while (text[p] >= '0' && text[p] <= '9') e = e * 10 + (text[p++] - '0');
  // The loop above already took one off for each fraction digit: 12.5 gives -255 + 1 = -254, and
  // 256 - 254 leaves 2 digits before the point.
  v.shift += minus ? -e : e;
  return true;
}

int32 float_front_end(vxs *format, double value, int32 start, vxs *output, char letter) {
  if (new_error) return 0;
  if (!digits_of_float(value)) {
    error(5);
    return 0;
  }
  return numeric_front_end(format, start, output, letter);
}

}  // namespace

int32 print_using(vxs *format, int32 start, vxs *output, vxs *item) {
  if (new_error) return 0;
  const uint8 *f = format->chr;
  int len = static_cast<int>(format->len);
  if (!len) {
    error(5);
    return 0;
  }
  // 2 a string item waits for its field, 1 a number does, 0 the item is placed and only literal
  // text up to the next field is still copied.
  int mode = item ? 2 : 1;
  int pos = start;
  bool from_start = true;
  if (pos > 0 && pos < len) from_start = false;
  else pos = 0;
  for (;;) {
    field d;
    int end = scan_numeric(f, len, pos, d);
    if (end >= 0) {
      if (mode == 0) return pos;
      if (mode == 2) {
        error(13);
        return 0;
      }
      std::string t = format_number(d);
      append(output, t.data(), t.size());
      pos = end;
      mode = 0;
      if (pos >= len) return 0;
      continue;
    }
    int width;
    end = scan_string(f, len, pos, width);
    if (end >= 0) {
      if (mode == 0) return pos;
      if (mode == 1) {
        error(13);
        return 0;
      }
      if (width == 0) {
        vxs_set(output, vxs_add(output, item));
      } else {
        std::string t(reinterpret_cast<char *>(item->chr), item->len < static_cast<uint32>(width) ? item->len : width);
        t.resize(width, ' ');
        append(output, t.data(), t.size());
      }
      pos = end;
      mode = 0;
      if (pos >= len) return 0;
      continue;
    }
    char c = static_cast<char>(f[pos]);
    // An underscore makes the next character literal, so "_#" prints #; at the end of the format
    // it stands for itself.
    if (c == '_' && pos + 1 < len) c = static_cast<char>(f[++pos]);
    append(output, &c, 1);
    pos++;
    if (pos >= len) {
      if (mode == 0) return 0;
      if (from_start) {  // no field anywhere for this item
        error(5);
        return 0;
      }
      // A scan that began mid-format gets one more pass from the top and copies the text met there
      // as well; from_start stops a second wrap.
      pos = 0;
      from_start = true;
    }
  }
}

int32 print_using_integer64(vxs *format, int64 value, int32 start, vxs *output) {
  if (new_error) return 0;
  char text[32];
  std::snprintf(text, sizeof text, "% " PRId64, value);
  // The space flag gives a sign column for positive values too, so the digits start at text + 1
  // and the lowest value needs no negation.
  number.negative = text[0] == '-';
  number.n = static_cast<int>(std::strlen(text + 1));
  std::memcpy(number.digits, text + 1, number.n);
  number.shift = 0;
  return numeric_front_end(format, start, output, 'E');
}

int32 print_using_uinteger64(vxs *format, uint64 value, int32 start, vxs *output) {
  if (new_error) return 0;
  char text[32];
  number.n = std::snprintf(text, sizeof text, "%" PRIu64, value);
  std::memcpy(number.digits, text, number.n);
  number.negative = false;
  number.shift = 0;
  return numeric_front_end(format, start, output, 'E');
}

// Widening to double keeps the exact binary value, so a SINGLE 0.1 yields the digits
// 100000001490116 and so on.
int32 print_using_single(vxs *format, float value, int32 start, vxs *output) {
  return float_front_end(format, value, start, output, 'E');
}

int32 print_using_double(vxs *format, double value, int32 start, vxs *output) {
  return float_front_end(format, value, start, output, 'D');
}

int32 print_using_float(vxs *format, double value, int32 start, vxs *output) {
  return float_front_end(format, value, start, output, 'F');
}
