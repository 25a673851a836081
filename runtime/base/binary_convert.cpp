// Byte images of numbers: MKI$/CVI and their relatives for every numeric type
// (little-endian memory images), _BIT * n images, and the Microsoft Binary Format.
#include "runtime/base/val_convert.h"
#include "runtime/base/errors.h"
#include <cmath>
#include <cstring>

namespace {

vxs *image_of(const void *p, uint32 n) {
  vxs *t = vxs_new(n, 1);
  std::memcpy(t->chr, p, n);
  return t;
}

template <typename T> vxs *to_string(T v) { return image_of(&v, sizeof v); }

// Reads a T from the first bytes of s; error 5 and 0 when s is too short.
template <typename T> T from_string(vxs *s) {
  T v{};
  if (s->len < sizeof v) {
    error(5);
    return T{};
  }
  std::memcpy(&v, s->chr, sizeof v);
  return v;
}

uint64 low_bits(uint32 bits) { return bits >= 64 ? ~0ull : (1ull << bits) - 1; }

vxs *fail_empty() {
  vxs *t = vxs_new(0, 1);
  error(5);
  return t;
}

}  // namespace

vxs *b2string(int8 v) { return to_string(v); }
vxs *ub2string(uint8 v) { return to_string(v); }
vxs *i2string(int16 v) { return to_string(v); }
vxs *ui2string(uint16 v) { return to_string(v); }
vxs *l2string(int32 v) { return to_string(v); }
vxs *ul2string(uint32 v) { return to_string(v); }
vxs *i642string(int64 v) { return to_string(v); }
vxs *ui642string(uint64 v) { return to_string(v); }
vxs *s2string(float v) { return to_string(v); }
vxs *d2string(double v) { return to_string(v); }

vxs *f2string(long double v) {
  uint8 b[32] = {};
  std::memcpy(b, &v, 10);  // the x87 extended image
  return image_of(b, 32);
}

vxs *ubit2string(uint32 bits, uint64 v) {
  if (bits > 64) bits = 64;
  v &= low_bits(bits);
  uint8 b[8];
  for (int i = 0; i < 8; i++) b[i] = static_cast<uint8>(v >> (8 * i));
  return image_of(b, (bits + 7) / 8);
}

vxs *bit2string(uint32 bits, int64 v) { return ubit2string(bits, static_cast<uint64>(v)); }

int8 string2b(vxs *s) { return from_string<int8>(s); }
uint8 string2ub(vxs *s) { return from_string<uint8>(s); }
int16 string2i(vxs *s) { return from_string<int16>(s); }
uint16 string2ui(vxs *s) { return from_string<uint16>(s); }
int32 string2l(vxs *s) { return from_string<int32>(s); }
uint32 string2ul(vxs *s) { return from_string<uint32>(s); }
int64 string2i64(vxs *s) { return from_string<int64>(s); }
uint64 string2ui64(vxs *s) { return from_string<uint64>(s); }
float string2s(vxs *s) { return from_string<float>(s); }
double string2d(vxs *s) { return from_string<double>(s); }

long double string2f(vxs *s) {
  if (s->len < 32) {
    error(5);
    return 0;
  }
  long double v = 0;
  std::memcpy(&v, s->chr, 10);
  return v;
}

uint64 string2ubit(vxs *s, uint32 bits) {
  if (bits > 64) bits = 64;
  uint32 n = (bits + 7) / 8;
  if (s->len < n) {
    error(5);
    return 0;
  }
  uint64 v = 0;
  for (uint32 i = 0; i < n; i++) v |= static_cast<uint64>(s->chr[i]) << (8 * i);
  return v & low_bits(bits);
}

int64 string2bit(vxs *s, uint32 bits) {
  uint64 v = string2ubit(s, bits);
  if (bits >= 1 && bits < 64 && (v >> (bits - 1)) & 1) v |= ~low_bits(bits);
  return static_cast<int64>(v);
}

// --- Microsoft Binary Format -------------------------------------------------------
// MBF holds 0.1mmm... x 2^(exponent byte - 128) with the sign in the top bit of the
// byte below the exponent; exponent byte 0 is zero. Values are built and taken apart
// with frexp/ldexp, so zero, tiny values and rounding come out right.

vxs *func_mksmbf(float v) {
  uint8 b[4] = {};
  if (v != 0) {
    if (!std::isfinite(v)) return fail_empty();
    int k;
    double f = std::frexp(std::fabs(static_cast<double>(v)), &k);  // f in [0.5, 1)
    int e = k + 128;
    if (e < 1 || e > 255) return fail_empty();
    uint32 m = static_cast<uint32>(std::ldexp(f, 24)) & 0x7FFFFF;
    b[0] = static_cast<uint8>(m);
    b[1] = static_cast<uint8>(m >> 8);
    b[2] = static_cast<uint8>(m >> 16) | (std::signbit(v) ? 0x80 : 0);
    b[3] = static_cast<uint8>(e);
  }
  return image_of(b, 4);
}

float func_cvsmbf(vxs *s) {
  if (s->len < 4) {
    error(5);
    return 0;
  }
  const uint8 *b = s->chr;
  if (!b[3]) return 0;
  uint32 m = b[0] | b[1] << 8 | (b[2] & 0x7F) << 16;
  double v = std::ldexp(1.0 + std::ldexp(static_cast<double>(m), -23), b[3] - 129);
  return static_cast<float>(b[2] & 0x80 ? -v : v);
}

vxs *func_mkdmbf(double v) {
  uint8 b[8] = {};
  if (v != 0) {
    if (!std::isfinite(v)) return fail_empty();
    int k;
    double f = std::frexp(std::fabs(v), &k);
    int e = k + 128;
    if (e < 1 || e > 255) return fail_empty();
    uint64 m = static_cast<uint64>(std::ldexp(f, 56)) & ((1ull << 55) - 1);
    for (int i = 0; i < 7; i++) b[i] = static_cast<uint8>(m >> (8 * i));
    if (std::signbit(v)) b[6] |= 0x80;
    b[7] = static_cast<uint8>(e);
  }
  return image_of(b, 8);
}

double func_cvdmbf(vxs *s) {
  if (s->len < 8) {
    error(5);
    return 0;
  }
  const uint8 *b = s->chr;
  if (!b[7]) return 0;
  uint64 m = 0;
  for (int i = 0; i < 7; i++) m |= static_cast<uint64>(b[i]) << (8 * i);
  m &= (1ull << 55) - 1;
  // 56 significant bits fit a long double exactly; the conversion rounds to 53.
  long double v = std::ldexp(static_cast<long double>(m | (1ull << 55)), b[7] - 129 - 55);
  return static_cast<double>(b[6] & 0x80 ? -v : v);
}

int64 make_int64(int32 high, uint32 low) {
  return static_cast<int64>((static_cast<uint64>(static_cast<uint32>(high)) << 32) | low);
}

uint64 make_uint64(uint32 high, uint32 low) { return (static_cast<uint64>(high) << 32) | low; }
