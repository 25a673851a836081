// Number text parsing: the decimal and radix grammar shared by READ and INPUT #,
// the converters with their digit-text range checks, the target rule, and READ.
// Magnitudes are built in unsigned 64-bit and every range is checked before a
// conversion, so no input reaches undefined arithmetic.
#include "runtime/io/number_parse.h"
#include "runtime/base/errors.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Number text is read in two steps that meet in these globals: number_grammar takes characters
// from a source and leaves digits, sign, radix and exponent in number_digits, then a converter
// turns them into a float, int64 or uint64 result. Each parse overwrites the last, so an item must
// be converted before the next is parsed. The READ functions join both steps and put the data
// offset back when an item is malformed or does not fit. String items are scanned separately and
// use none of this state.
number_digits_record number_digits;
long double parsed_float;
int64 parsed_int64;
uint64 parsed_uint64;

// In a type code the low nine bits are the size in bits, and these two are flags beside it.
static const int32 type_unsigned = 0x10000000, type_float = 0x20000000;

static int hex_value(int32 c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

static bool store_digit(int32 c) {
  number_digits_record &d = number_digits;
  if (d.digit_count == 256) return false;
  d.digits[d.digit_count++] = (uint8)c;
  return true;
}

// Entered after the '&' has been consumed. Results are those of number_grammar; in input mode a
// character that does not fit ends the item instead of failing it.
static int32 radix_item(number_char_source next, void *context, bool input_mode, int32 *ended_by) {
  int32 c = next(context);
  if (c == -2) return -2;
  *ended_by = c;
  if (c == -1 || c == ',') return 0;
  int32 radix = (c == 'H' || c == 'h') ? 1 : (c == 'O' || c == 'o') ? 2 : 0;
  if (!radix) return input_mode ? 0 : 3;
  for (;;) {
    c = next(context);
    if (c == -2) return -2;
    *ended_by = c;
    if (c == -1 || c == ',') return 0;
    bool digit = radix == 1 ? hex_value(c) >= 0 : (c >= '0' && c <= '7');
    if (!digit) return input_mode ? 0 : 3;
    if (!store_digit(c)) return 1;
    // Set only once a digit is stored, so a bare &H has neither radix nor digits and converts to
    // 0.
    number_digits.radix = (uint8)radix;
  }
}

// Returns 0 for an item, 1 for too many digits, 2 when there is no character at all, 3 for a
// character that does not fit (READ only), and -2 when the source reports it. ended_by receives
// the last character taken, or -1 at the end.
int32 number_grammar(number_char_source next, void *context, bool input_mode, int32 *ended_by) {
  number_digits_record &d = number_digits;
  memset(&d, 0, sizeof d);
  *ended_by = -1;
  int32 c = next(context);
  // READ does not skip spaces, so there a leading space is a character that does not fit.
  if (input_mode)
    while (c == ' ') c = next(context);
  if (c == -2) return -2;
  if (c == -1) return 2;
  if (c == '&') return radix_item(next, context, input_mode, ended_by);

  int64 exp_value = 0, exp_digits = 0;
  bool exp_negative = false;
  int state = 0;  // 0 start, 1 mantissa, 2 fraction, 3 after E, 4 exponent
  for (;; c = next(context)) {
    if (c == -2) return -2;
    *ended_by = c;
    if (c == -1 || c == ',') break;
    bool fits = true;
    if (c == '-' || c == '+') {
      if (state == 0) {
        d.negative = c == '-';
        state = 1;
      } else if (state == 3) {
        exp_negative = c == '-';
        state = 4;
      } else {
        fits = false;
      }
    } else if (c == '.') {
      if (state > 1) fits = false;
      else {
        // d.exponent is the power of ten of the first stored digit, and leading zeros are not
        // stored. "123.4" keeps 1234 with exponent 2; "0.05" starts at -1 here, drops to -2 at the
        // zero and stores only the 5.
        if (!d.digit_count) d.exponent = -1;
        state = 2;
      }
    } else if (c == 'D' || c == 'E' || c == 'd' || c == 'e') {
      if (state > 2) fits = false;
      else state = 3;
    } else if (c >= '0' && c <= '9') {
      if (state <= 1) {
        state = 1;
        if (d.digit_count || c != '0') {
          if (d.digit_count) d.exponent++;
          if (!store_digit(c)) return 1;
        }
      } else if (state == 2) {
        if (!d.digit_count && c == '0') d.exponent--;
        else if (!store_digit(c)) return 1;
      } else {
        state = 4;
        if (exp_digits || c != '0') {
          // Eighteen digits keep exp_value below 10^18, so neither it nor the sum with d.exponent
          // can overflow.
          if (exp_digits == 18) return 1;
          exp_value = exp_value * 10 + (c - '0');
          exp_digits++;
        }
      }
    } else {
      fits = false;
    }
    if (!fits) {
      if (!input_mode) return 3;
      break;
    }
  }
  d.exponent += exp_negative ? -exp_value : exp_value;
  // Zero loses its sign and exponent, so the range checks of the converters cannot refuse "-0" or
  // "0E999".
  if (!d.digit_count) d.exponent = d.negative = 0;
  return 0;
}

struct data_source {
  const uint8 *data;
  ptrszint offset, size;
};

static int32 data_next(void *context) {
  data_source *s = (data_source *)context;
  if (s->offset >= s->size) return -1;
  return s->data[s->offset++];
}

int32 data_item_parse(const uint8 *data, ptrszint *offset, ptrszint size) {
  if (*offset >= size) return 2;
  data_source s = {data, *offset, size};
  int32 ended_by;
  // The source has already stepped over the comma that ended the item, so the offset written back
  // is the start of the next one.
  int32 result = number_grammar(data_next, &s, false, &ended_by);
  *offset = s.offset;
  return result;
}

// Compares the leading digits with a limit text: false when they exceed it.
static bool within_limit(const char *limit) {
  size_t n = strlen(limit);
  // Meaningful only when the item's exponent equals the power of the limit's first digit, as the
  // callers ensure. Digits that match the limit as far as both go count as within it.
  for (size_t i = 0; i < n && i < number_digits.digit_count; i++) {
    if (number_digits.digits[i] > (uint8)limit[i]) return false;
    if (number_digits.digits[i] < (uint8)limit[i]) return true;
  }
  return true;
}

// The bit pattern of a &H or &O item; false when it does not fit 64 bits.
static bool radix_pattern(uint64 *pattern) {
  const number_digits_record &d = number_digits;
  // Leading zeros were stored too, so seventeen hex digits are refused even if the first is 0.
  if (d.radix == 1 && d.digit_count > 16) return false;
  // Twenty-two octal digits span 66 bits; the first may be at most 1 for the rest to fit 64.
  if (d.radix == 2 && (d.digit_count > 22 || (d.digit_count == 22 && d.digits[0] > '1'))) return false;
  uint64 p = 0;
  for (int i = 0; i < d.digit_count; i++) p = (p << (d.radix == 1 ? 4 : 3)) | (uint64)hex_value(d.digits[i]);
  *pattern = p;
  return true;
}

// Integer part of a decimal item whose exponent has passed its range check.
static uint64 integer_magnitude() {
  const number_digits_record &d = number_digits;
  uint64 m = 0;
  // Places beyond the stored digits count as zeros: "12E3" has digits 12 and exponent 4, which
  // gives 12000.
  for (int64 i = 0; i <= d.exponent; i++) m = m * 10 + (i < d.digit_count ? d.digits[i] - '0' : 0);
  return m;
}

int32 number_digits_roundup() {
  const number_digits_record &d = number_digits;
  // Looks at the first digit after the decimal point: "2.5" rounds up at its 5, "0.7" at its only
  // digit. An exponent below -1 means less than 0.1, which never rounds up.
  if (!d.digit_count || d.exponent + 1 >= d.digit_count || d.exponent < -1) return 0;
  return d.digits[d.exponent + 1] >= '5' ? 1 : 0;
}

int32 number_digits_to_float() {
  parsed_float = 0;
  const number_digits_record &d = number_digits;
  if (!d.digit_count) return 1;
  if (d.radix) {
    uint64 p;
    if (!radix_pattern(&p)) return 0;
    // The pattern is read as signed, so sixteen F digits give -1.
    parsed_float = (long double)(int64)p;
    return 1;
  }
  if (d.exponent > 308) return 0;
  if (d.exponent == 308 && !within_limit("17976931348623157")) return 0;
  // Smaller magnitudes leave parsed_float at 0 and still succeed.
  if (d.exponent >= -324) {
    char text[48];
    int n = 0;
    if (d.negative) text[n++] = '-';
    text[n++] = (char)d.digits[0];
    text[n++] = '.';
    if (d.digit_count == 1) text[n++] = '0';
    // At most 17 digits reach strtod, which also bounds the buffer; "123.4" becomes "1.234E2".
    for (int i = 1; i < d.digit_count && i < 17; i++) text[n++] = (char)d.digits[i];
    snprintf(text + n, sizeof text - n, "E%lld", (long long)d.exponent);
    parsed_float = strtod(text, nullptr);
  }
  return 1;
}

int32 number_digits_to_int64() {
  parsed_int64 = 0;
  const number_digits_record &d = number_digits;
  if (!d.digit_count) return 1;
  if (d.radix) {
    uint64 p;
    if (!radix_pattern(&p)) return 0;
    parsed_int64 = (int64)p;
    return 1;
  }
  if (d.exponent > 18) return 0;
  if (d.exponent == 18 && !within_limit(d.negative ? "9223372036854775808" : "9223372036854775807")) return 0;
  uint64 m = d.exponent < 0 ? 0 : integer_magnitude();
  // Negating in unsigned arithmetic lets a magnitude of 2^63 become INT64_MIN without signed
  // overflow.
  int64 v = (int64)(d.negative ? 0 - m : m);
  if (number_digits_roundup()) {
    // At either end of the range, rounding away from zero would overflow, so the item does not
    // fit.
    if (v == INT64_MAX || v == INT64_MIN) return 0;
    v += d.negative ? -1 : 1;
  }
  parsed_int64 = v;
  return 1;
}

int32 number_digits_to_uint64() {
  parsed_uint64 = 0;
  const number_digits_record &d = number_digits;
  if (!d.digit_count) return 1;
  if (d.radix) {
    uint64 p;
    if (!radix_pattern(&p)) return 0;
    parsed_uint64 = p;
    return 1;
  }
  // A negative item passes only if it rounds to zero: "-0.3" gives 0, while "-0.7" is refused
  // after the rounding test below.
  if (d.negative && d.exponent >= 0) return 0;
  if (d.exponent > 19) return 0;
  if (d.exponent == 19 && !within_limit("18446744073709551615")) return 0;
  uint64 m = d.exponent < 0 ? 0 : integer_magnitude();
  if (number_digits_roundup()) {
    if (d.negative || m == UINT64_MAX) return 0;
    m++;
  }
  parsed_uint64 = m;
  return 1;
}

// Integer targets are checked in long double, which holds every 64-bit integer
// exactly, so nothing is converted to an integer type out of its range.
bool number_fit_target(long double value, int32 type_code, bool radix_item, long double *result) {
  int32 size = type_code & 511;
  if (type_code & type_float) {
    if (size == 32 && fabsl(value) > 3.402823466E+38L) return false;
    *result = value;
    return true;
  }
  const long double two63 = 9223372036854775808.0L;
  // Written as a negated test so that a NaN fails as well.
  if (!(value >= -two63 && value <= two63)) return false;
  // Under the default rounding mode halves go to the even neighbour, so 2.5 gives 2 here, whereas
  // the digit-based converters give 3.
  long double r = nearbyintl(value);
  if (size < 1 || size > 64) size = 64;
  long double span = ldexpl(1.0L, size);
  long double low, high;
  if ((type_code & type_unsigned) || radix_item) {
    low = 0;
    high = span - 1;
  } else {
    low = -span / 2;
    high = span / 2 - 1;
  }
  if (r < low || r > high) return false;
  // A radix item is a bit pattern: &HFFFF for a signed 16-bit target is 65535, at least 32768, so
  // 65536 is taken off and -1 remains.
  if (radix_item && !(type_code & type_unsigned) && r >= span / 2) r -= span;
  *result = r;
  return true;
}

bool number_digits_to_target(int32 type_code, long double *value) {
  return number_digits_to_float() && number_fit_target(parsed_float, type_code, number_digits.radix != 0, value);
}

// Runs one READ number parse; false (error raised, offset restored) on failure.
static bool read_number(const uint8 *data, ptrszint *data_offset, ptrszint data_size) {
  ptrszint start = *data_offset;
  int32 result = data_item_parse(data, data_offset, data_size);
  if (result == 0) return true;
  // With the data used up the offset has not moved, so nothing needs restoring.
  if (result == 2) {
    error(4);
    return false;
  }
  *data_offset = start;
  error(result == 3 ? 2 : 6);
  return false;
}

long double func_read_float(uint8 *data, ptrszint *data_offset, ptrszint data_size, int32 type_code) {
  if (new_error) return 0;
  // Kept apart from the copy in read_number, since an item can parse well and still not fit its
  // target; it then stays unread.
  ptrszint start = *data_offset;
  if (!read_number(data, data_offset, data_size)) return 0;
  long double value;
  if (!number_digits_to_target(type_code, &value)) {
    *data_offset = start;
    error(6);
    return 0;
  }
  return value;
}

int64 func_read_int64(uint8 *data, ptrszint *data_offset, ptrszint data_size) {
  if (new_error) return 0;
  ptrszint start = *data_offset;
  if (!read_number(data, data_offset, data_size)) return 0;
  if (!number_digits_to_int64()) {
    *data_offset = start;
    error(6);
    return 0;
  }
  return parsed_int64;
}

uint64 func_read_uint64(uint8 *data, ptrszint *data_offset, ptrszint data_size) {
  if (new_error) return 0;
  ptrszint start = *data_offset;
  if (!read_number(data, data_offset, data_size)) return 0;
  if (!number_digits_to_uint64()) {
    *data_offset = start;
    error(6);
    return 0;
  }
  return parsed_uint64;
}

bool read_string_item(const uint8 *data, ptrszint *data_offset, ptrszint data_size, std::string *text) {
  text->clear();
  if (new_error) return false;
  ptrszint &o = *data_offset;
  if (o >= data_size) {
    error(4);
    return false;
  }
  int quote = 0;  // 0 outside, 1 inside, 2 after the closing quote
  for (; o < data_size; o++) {
    uint8 c = data[o];
    if (c == ',' && quote != 1) {
      o++;
      break;
    }
    // After the closing quote only a comma or the end of the data is accepted. The offset stays at
    // the offending character.
    if (quote == 2) {
      text->clear();
      error(4);
      return false;
    }
    // A quote opens a quoted item only as its first character; in ab"c it is ordinary text.
    if (c == '"' && quote == 0 && text->empty()) {
      quote = 1;
    } else if (c == '"' && quote == 1) {
      quote = 2;
    } else {
      text->push_back((char)c);
    }
  }
  // Running out of data also ends an item, even inside an open quote.
  return true;
}
