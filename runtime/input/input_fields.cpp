// INPUT's check of the typed text: the split into comma-separated fields, the
// grammar and range of the field being typed for its variable's type, and the
// store of its value. Text that fails the check is refused key by key.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "runtime/input/input_statement.h"
#include "runtime/base/string_ops.h"
#include "runtime/base/string_store.h"

uint64 input_number_value = 0;

int32 input_number_prefix(const std::string &s) {
  input_number_value = 0;
  if (s.empty()) return 1;
  if (s[0] != '&') return 0;
  if (s.size() == 1) return 1;
  char k = s[1];
  bool hex = k == 'H' || k == 'h', oct = k == 'O' || k == 'o';
  if (!hex && !oct) return 0;
  size_t digits = s.size() - 2;
  if (hex && digits > 16) return 0;
  if (oct && (digits > 22 || (digits == 22 && s[2] != '0' && s[2] != '1'))) return 0;
  uint64 v = 0;
  for (size_t i = 2; i < s.size(); i++) {
    char c = s[i];
    int32 d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return 0;
    if (oct && d > 7) return 0;
    v = v * (hex ? 16 : 8) + (uint64)d;
  }
  input_number_value = v;
  return hex ? 1 : 2;
}

namespace {

// Splits the text into fields; false when it holds more than n or a quote is
// followed by something other than a comma.
bool split_fields(const std::string &text, int32 n, bool line_mode, std::vector<std::string> *fields) {
  fields->assign(1, std::string());
  if (line_mode) {
    (*fields)[0] = text;
    return true;
  }
  enum { start, plain, quoted, closed } st = start;
  for (char c : text) {
    if (st == quoted) {
      if (c == '"') st = closed;
      else fields->back() += c;
      continue;
    }
    if (c == ',') {
      if ((int32)fields->size() == n) return false;
      fields->push_back(std::string());
      st = start;
      continue;
    }
    if (st == closed) return false;
    if (st == start && c == '"') {
      st = quoted;
      continue;
    }
    st = plain;
    fields->back() += c;
  }
  return true;
}

bool all_digits(const std::string &s, size_t from) {
  for (size_t i = from; i < s.size(); i++)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Decimal digits without a leading zero, no larger than the limit's text.
bool decimal_within(const std::string &d, const std::string &limit) {
  if (d.empty()) return true;
  if (!all_digits(d, 0)) return false;
  if (d.size() > 1 && d[0] == '0') return false;
  if (d.size() != limit.size()) return d.size() < limit.size();
  return d <= limit;
}

// The grammar and range of a float field (kind 32 SINGLE, 64 DOUBLE, 256 _FLOAT).
bool float_text_valid(std::string s, int32 kind) {
  size_t i = 0;
  if (i < s.size() && s[i] == '-') i++;
  std::string int_digits, frac_digits, exp_digits;
  bool point = false, exp = false, exp_negative = false;
  if (i < s.size() && s[i] == '0') {
    i++;
    if (i < s.size() && s[i] >= '0' && s[i] <= '9') return false;  // a leading zero
  } else {
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') int_digits += s[i++];
  }
  bool any_integer = i > (s[0] == '-' ? 1u : 0u);
  if (i < s.size() && s[i] == '.') {  // ".5" and "-.25" as typed, as well as "0.5"
    point = true;
    i++;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') frac_digits += s[i++];
  }
  bool any_digit = any_integer || !frac_digits.empty();
  if (i < s.size()) {
    char c = s[i];
    bool letter = c == 'E' || c == 'e' || ((c == 'D' || c == 'd') && kind != 32);
    if (!letter || !any_digit) return false;
    if (point && frac_digits.empty()) return false;  // right after the point
    bool significant = !int_digits.empty() || frac_digits.find_first_not_of('0') != std::string::npos;
    if (point && !significant) return false;
    exp = true;
    i++;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) exp_negative = s[i++] == '-';
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') exp_digits += s[i++];
    if (i != s.size()) return false;
    if (exp_digits.size() > 1 && exp_digits[0] == '0') return false;
  }
  (void)exp;
  if (kind == 256) return true;

  bool single = kind == 32;
  if (frac_digits == "0") frac_digits.clear();
  int32 I = (int32)int_digits.size(), F = (int32)frac_digits.size();
  size_t nz = frac_digits.find_first_not_of('0');
  int32 Z = nz == std::string::npos ? F : (int32)nz;
  if (Z > (single ? 43 : 322)) return false;
  std::string significant = int_digits + frac_digits;
  size_t first = significant.find_first_not_of('0');
  if (first == std::string::npos) return true;  // zero
  significant = significant.substr(first);
  // The exponent's digits are few enough to count exactly; a long one is out of range.
  if (exp_digits.size() > 6) return false;
  int32 E = exp_digits.empty() ? 0 : std::atoi(exp_digits.c_str());
  if (exp_negative) E = -E;
  int32 m = I ? I + E : -Z + E;
  int32 top = single ? 39 : 309, bottom = single ? -44 : -323;
  size_t width = single ? 7 : 8;
  std::string head = significant.substr(0, width);
  head.resize(width, '0');
  if (m > top) return false;
  if (m == top && head > (single ? "3402823" : "17976931")) return false;
  if (F && (I ? I + F : F - Z) > (single ? 8 : 16)) return false;
  if (m < bottom) return false;
  std::string low = single ? "1401298" : "4940656";
  head = significant.substr(0, 7);
  head.resize(7, '0');
  if (m == bottom && head < low) return false;
  return true;
}

void store_bytes(void *dest, uint64 v, int32 bytes) { std::memcpy(dest, &v, (size_t)bytes); }

// Checks field f against type t and stores it into the variable at dest.
bool field_store(const std::string &f, uint32 t, void *dest) {
  if (t & input_type_string) {
    vxs *s = (vxs *)dest;
    if (s->fixed && f.size() > s->len) return false;
    vxs_set(s, vxs_new_txt_len(f.data(), (uint32)f.size()));
    return true;
  }
  int32 size = (int32)(t & 511);
  bool is_unsigned = (t & input_type_unsigned) != 0;
  if (t & input_type_float) {
    if (size == 32) *(float *)dest = 0;
    else if (size == 64) *(double *)dest = 0;
    else *(long double *)dest = 0;
    if (f.empty() || f == "-") return true;
    long double v;
    if (input_number_prefix(f)) {
      v = (long double)input_number_value;
    } else {
      if (!float_text_valid(f, size)) return false;
      std::string e = f;
      for (char &c : e)
        if (c == 'D' || c == 'd') c = 'E';
      if (size == 32) {
        float x = 0;
        std::sscanf(e.c_str(), "%f", &x);
        *(float *)dest = x;
        return true;
      }
      double x = 0;
      std::sscanf(e.c_str(), "%lf", &x);
      v = x;
    }
    if (size == 32) *(float *)dest = (float)v;
    else if (size == 64) *(double *)dest = (double)v;
    else *(long double *)dest = v;
    return true;
  }
  if (size == 64) {
    uint64 v = 0;
    if (f.empty() || (f == "-" && !is_unsigned)) {
    } else if (input_number_prefix(f)) {
      v = input_number_value;
    } else if (is_unsigned) {
      if (!decimal_within(f, "18446744073709551615")) return false;
      v = std::strtoull(f.c_str(), nullptr, 10);
    } else {
      bool neg = f[0] == '-';
      std::string d = neg ? f.substr(1) : f;
      if (!decimal_within(d, neg ? "9223372036854775808" : "9223372036854775807")) return false;
      v = (uint64)std::strtoll(f.c_str(), nullptr, 10);
      if (neg && d == "9223372036854775808") v = 0x8000000000000000ull;
    }
    store_bytes(dest, v, 8);
    return true;
  }
  bool bits = (t & input_type_bit_aligned) != 0;
  if (size >= 1 && (size <= 32 || (bits && size < 64))) {
    uint64 top = (size == 32 ? 0xFFFFFFFFull : (1ull << size) - 1);
    uint64 v = 0;
    if (f.empty() || (f == "-" && !is_unsigned)) {
    } else if (int32 kind = input_number_prefix(f)) {
      char digits[32];
      std::snprintf(digits, sizeof digits, kind == 1 ? "%llx" : "%llo", (unsigned long long)top);
      if (input_number_value > top || f.size() > 2 + std::strlen(digits)) return false;
      v = input_number_value;
    } else {
      bool neg = f[0] == '-' && !is_unsigned;
      std::string d = neg ? f.substr(1) : f;
      uint64 limit = is_unsigned ? top : (1ull << (size - 1)) - (neg ? 0 : 1);
      if (!decimal_within(d, std::to_string(limit))) return false;
      v = std::strtoull(d.c_str(), nullptr, 10);
      if (neg) v = 0 - v;
    }
    if (!bits) {
      store_bytes(dest, v, size / 8);
      return true;
    }
    // A _BIT variable is held in a whole int32 (up to 32 bits) or int64: the value
    // is sign-extended from its top bit, as a hexadecimal FFFF gives -1 in an INTEGER.
    v &= top;
    if (!is_unsigned && (v >> (size - 1)) & 1) v |= ~top;
    store_bytes(dest, v, size <= 32 ? 4 : 8);
    return true;
  }
  return true;  // sizes with no check store nothing
}

}  // namespace

void input_clear_variables(int32 n) {
  for (int32 i = 1; i <= n; i++) {
    uint32 t = vxs_input_variabletypes[i];
    void *p = vxs_input_variableoffsets[i];
    if (t & input_type_string) {
      vxs *s = (vxs *)p;
      if (s->fixed) std::memset(s->chr, ' ', s->len);
      else vxs_set(s, vxs_new_txt_len("", 0));
    } else if (!(t & input_type_bit_aligned)) {
      int32 size = (int32)(t & 511);
      // _FLOAT's type says 256 bits; its variable is a long double.
      size_t bytes = (t & input_type_float) && size == 256 ? sizeof(long double) : (size_t)size / 8;
      std::memset(p, 0, bytes);
    }
  }
}

bool input_text_check(const std::string &text, int32 n, bool line_mode) {
  std::vector<std::string> fields;
  if (!split_fields(text, n, line_mode, &fields)) return false;
  int32 t = (int32)fields.size();
  uint32 type = vxs_input_variabletypes[t];
  if (line_mode) type = input_type_string;
  return field_store(fields.back(), type, vxs_input_variableoffsets[t]);
}
