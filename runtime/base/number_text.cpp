// STR$ forms: integers as the C library prints them with a sign position; SINGLE and
// DOUBLE in the shortest text, fixed for ordinary magnitudes and with an "E" (SINGLE)
// or "D" (DOUBLE) exponent otherwise. HEX$ and OCT$ widths follow the argument type.
#include "runtime/base/number_text.h"
#include "runtime/base/arithmetic.h"
#include "runtime/base/errors.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static vxs *text_string(const char *text, int n) {
  vxs *t = vxs_new(static_cast<uint32>(n), 1);
  std::memcpy(t->chr, text, static_cast<size_t>(n));
  return t;
}

// An integer's text: its sign position (a space, or "-" below zero) and its
// digits, as printf's "% d" gives it, made here because PRINT and STR$ of
// integers are on the path of every loop that prints numbers.
const char *integer_digits(char *end, uint64 magnitude, bool negative) {
  char *p = end;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  *--p = negative ? '-' : ' ';
  return p;
}

static vxs *integer_text(uint64 magnitude, bool negative) {
  char b[24];
  const char *p = integer_digits(b + sizeof b, magnitude, negative);
  return text_string(p, static_cast<int>(b + sizeof b - p));
}

vxs *vxs_str(int64 v) { return integer_text(v < 0 ? 0 - static_cast<uint64>(v) : static_cast<uint64>(v), v < 0); }
vxs *vxs_str(int32 v) { return vxs_str(static_cast<int64>(v)); }
vxs *vxs_str(int16 v) { return vxs_str(static_cast<int64>(v)); }
vxs *vxs_str(int8 v) { return vxs_str(static_cast<int64>(v)); }

vxs *vxs_str(uint64 v) { return integer_text(v, false); }
vxs *vxs_str(uint32 v) { return vxs_str(static_cast<uint64>(v)); }
vxs *vxs_str(uint16 v) { return vxs_str(static_cast<uint64>(v)); }
vxs *vxs_str(uint8 v) { return vxs_str(static_cast<uint64>(v)); }

// Shortest text of v with at most `digits` significant digits. Fixed notation while
// the exponent is at most max_exponent and exponent - digits used >= min_gap.
static vxs *float_text(double v, int digits, char letter, int max_exponent, int min_gap) {
  static char buf[400];  // shared scratch: not re-entrant
  char mantissa[20];
  int n = std::snprintf(buf, sizeof buf, "% .*E", digits - 1, v);
  if (!std::isfinite(v)) return text_string(buf, n);
  auto split = [&](int places) {
    int m = 0;
    mantissa[m++] = buf[1];
    for (int i = 3; i < 3 + places; i++) mantissa[m++] = buf[i];
    while (m < digits) mantissa[m++] = '0';
    return static_cast<int>(std::strtol(std::strchr(buf, 'E') + 1, nullptr, 10));
  };
  int exponent = split(digits - 1);
  if (digits == 16 && mantissa[15] == '9') {  // 16 digits show binary noise: use 15
    std::snprintf(buf, sizeof buf, "% .*E", digits - 2, v);
    exponent = split(digits - 2);
  }
  int count = digits;
  while (count && mantissa[count - 1] == '0') count--;
  if (!count) return text_string(" 0", 2);

  char out[400];
  int len = 0;
  if (exponent <= max_exponent && exponent - count >= min_gap) {
    int decimals = count - exponent - 1;
    if (decimals < 0) decimals = 0;
    len = std::snprintf(out, sizeof out, "% .*f", decimals, v);
    if (len > 1 && out[1] == '0') {  // below 1: no leading zero
      std::memmove(out + 1, out + 2, static_cast<size_t>(len - 1));
      len--;
    }
    return text_string(out, len);
  }
  out[len++] = buf[0];
  out[len++] = mantissa[0];
  if (count > 1) {
    out[len++] = '.';
    for (int i = 1; i < count; i++) out[len++] = mantissa[i];
  }
  out[len++] = letter;
  out[len++] = exponent < 0 ? '-' : '+';
  int magnitude = exponent < 0 ? -exponent : exponent;
  len += std::snprintf(out + len, sizeof out - len, magnitude > 99 ? "%03d" : "%02d", magnitude);
  return text_string(out, len);
}

vxs *vxs_str(float v) { return float_text(static_cast<double>(v), 7, 'E', 6, -8); }
vxs *vxs_str(double v) { return float_text(v, 16, 'D', 15, -17); }
vxs *vxs_str(long double v) { return vxs_str(static_cast<double>(v)); }

vxs *vxs_str_int64(int64 v) { return vxs_str(v); }
vxs *vxs_str_int32(int32 v) { return vxs_str(v); }
vxs *vxs_str_int16(int16 v) { return vxs_str(v); }
vxs *vxs_str_int8(int8 v) { return vxs_str(v); }
vxs *vxs_str_uint64(uint64 v) { return vxs_str(v); }
vxs *vxs_str_uint32(uint32 v) { return vxs_str(v); }
vxs *vxs_str_uint16(uint16 v) { return vxs_str(v); }
vxs *vxs_str_uint8(uint8 v) { return vxs_str(v); }
vxs *vxs_str_float(float v) { return vxs_str(v); }
vxs *vxs_str_double(double v) { return vxs_str(v); }

// --- HEX$ and OCT$ ----------------------------------------------------------------------

vxs *func_hex(int64 value, int32 digits) {
  static const char hex[] = "0123456789ABCDEF";
  uint64 u = static_cast<uint64>(value);
  int width;
  if (value == 0) {
    width = 1;
  } else if (value > 0) {
    width = 16;
    while (!((u >> (4 * (width - 1))) & 15)) width--;
  } else {
    int needed = 0;  // digits that show the value with its sign
    for (int p = 16; p >= 1; p--) {
      uint64 d = (u >> (4 * (p - 1))) & 15;
      if (d != 15) {
        needed = p + ((d & 8) == 0 && p != 16 ? 1 : 0);
        break;
      }
    }
    if (digits > 16) digits = 16;
    if (digits > 0 && needed <= digits) width = digits;
    else  // no width given, or too narrow: the fewest of 4, 8 or 16 digits
      width = needed <= 4 ? 4 : (needed <= 8 ? 8 : 16);
  }
  char out[16];
  for (int i = 0; i < width; i++) out[width - 1 - i] = hex[(u >> (4 * i)) & 15];
  return text_string(out, width);
}

vxs *func_oct(int64 value, int32 bits) {
  uint64 u = static_cast<uint64>(value);
  int count;
  if (value == 0) {
    count = 1;
  } else if (value > 0) {
    count = 64;
    while (!((u >> (count - 1)) & 1)) count--;
  } else {
    int p = 0;  // highest 0 bit
    for (int i = 64; i >= 1; i--)
      if (!((u >> (i - 1)) & 1)) {
        p = i;
        break;
      }
    if (bits > 64) bits = 64;
    if (p < bits) count = bits;
    else count = p <= 15 ? 16 : (p <= 31 ? 32 : 64);
  }
  if (count < 64) u &= (1ull << count) - 1;  // the top group may be shorter
  int n = (count + 2) / 3;
  char out[22];
  for (int i = 0; i < n; i++) out[n - 1 - i] = static_cast<char>('0' + ((u >> (3 * i)) & 7));
  return text_string(out, n);
}

static bool fits_int64(long double value) { return value < 9223372036854775808.0L && value > -9223372036854775808.0L; }

vxs *func_hex_float(long double value) {
  if (!fits_int64(value)) {
    vxs *t = vxs_new(0, 1);
    error(6);
    return t;
  }
  return func_hex(vxr(value), 8);
}

vxs *func_oct_float(long double value) {
  if (!fits_int64(value)) {
    vxs *t = vxs_new(0, 1);
    error(6);
    return t;
  }
  return func_oct(vxr(value), 32);
}
