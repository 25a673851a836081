// Numeric functions that generated code calls instead of inline C++: the rounding
// conversions, the checked conversion functions, SGN, ABS, FIX, EXP, LOG, SQR, ^,
// and the 24-bit linear congruential generator behind RND and RANDOMIZE.
#include "runtime/base/arithmetic.h"
#include "runtime/base/errors.h"
#include "runtime/base/string_store.h"
#include <cmath>
#include <cstring>

// --- Rounding --------------------------------------------------------------------
// nearbyint rounds in the current mode, which the runtime leaves at to-nearest-even.

int64 vxr(long double v) {
  long double r = std::nearbyint(v);
  // Written as a negated range test so that NaN, for which both comparisons are false, also ends
  // here. The upper bound is strict because 2^63 itself does not fit an int64.
  if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) return INT64_MIN;
  return static_cast<int64>(r);
}

// The range is tested after rounding: 2147483647.4 gives 2147483647, but 2147483647.5 goes to the
// even 2147483648 and so gives INT32_MIN.
int32 vxr_double_to_long(double v) {
  double r = std::nearbyint(v);
  if (!(r >= -2147483648.0 && r < 2147483648.0)) return INT32_MIN;
  return static_cast<int32>(r);
}

// Widening a float to double is exact, so the value is rounded just once.
int32 vxr_float_to_long(float v) { return vxr_double_to_long(static_cast<double>(v)); }
uint64 vxr_longdouble_to_uint64(long double v) { return static_cast<uint64>(vxr(v)); }

int32 func_arg_refused() {
  error(5);
  return 0;
}

// Rounds v and checks it against [low, high]; error 6 and 0 outside.
static int64 round_checked(long double v, long double low, long double high) {
  long double r = std::nearbyint(v);
  // Tested after rounding, so with the CINT limits 32767.4 passes as 32767, 32767.5 becomes 32768
  // and fails, and -32768.5 passes as the even -32768. NaN fails too.
  if (!(r >= low && r <= high)) {
    error(6);
    return 0;
  }
  return static_cast<int64>(r);
}

static int64 int_checked(int64 v, int64 low, int64 high) {
  if (v < low || v > high) {
    error(6);
    return 0;
  }
  return v;
}

static int64 uint_checked(uint64 v, int64 high) {
  // Compared as unsigned, since a value of 2^63 or more would turn negative in an int64 and slip
  // under the limit. This needs high to be non-negative.
  if (v > static_cast<uint64>(high)) {
    error(6);
    return 0;
  }
  return static_cast<int64>(v);
}

// The limits passed here are those of the result type, so the narrowing cast loses nothing.
int16 func_cint_double(double v) { return static_cast<int16>(round_checked(v, -32768, 32767)); }
int16 func_cint_float(long double v) { return static_cast<int16>(round_checked(v, -32768, 32767)); }
int16 func_cint_long(int32 v) { return static_cast<int16>(int_checked(v, -32768, 32767)); }
int16 func_cint_ulong(uint32 v) { return static_cast<int16>(uint_checked(v, 32767)); }
int16 func_cint_int64(int64 v) { return static_cast<int16>(int_checked(v, -32768, 32767)); }
int16 func_cint_uint64(uint64 v) { return static_cast<int16>(uint_checked(v, 32767)); }

int32 func_clng_double(double v) { return static_cast<int32>(round_checked(v, -2147483648.0L, 2147483647.0L)); }
int32 func_clng_float(long double v) { return static_cast<int32>(round_checked(v, -2147483648.0L, 2147483647.0L)); }
int32 func_clng_ulong(uint32 v) { return static_cast<int32>(uint_checked(v, INT32_MAX)); }
int32 func_clng_int64(int64 v) { return static_cast<int32>(int_checked(v, INT32_MIN, INT32_MAX)); }
int32 func_clng_uint64(uint64 v) { return static_cast<int32>(uint_checked(v, INT32_MAX)); }

static int64 round64(long double v) {
  long double r = std::nearbyint(v);
  // Same bounds as vxr, but a value outside them, or NaN, raises error 6 here instead of returning
  // a marker value.
  if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) {
    error(6);
    return 0;
  }
  return static_cast<int64>(r);
}
int64 func_round_double(double v) { return round64(v); }
int64 func_round_float(long double v) { return round64(v); }

float func_csng_double(double v) {
  // Infinities and NaN skip the error and convert as they are; a finite value past the largest
  // float is refused.
  if (std::isfinite(v) && std::fabs(v) > 3.4028234663852886e38) {
    error(6);
    return 0;
  }
  return static_cast<float>(v);
}
float func_csng_float(long double v) { return func_csng_double(static_cast<double>(v)); }

double func_cdbl_float(long double v) {
  if (std::isfinite(v) && std::fabs(v) > 1.7976931348623157e308L) {
    error(6);
    return 0;
  }
  return static_cast<double>(v);
}

// --- SGN and ABS ---------------------------------------------------------------------

template <typename T> static int32 sign_of(T v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
int32 func_sgn(int8 v) { return sign_of(v); }
int32 func_sgn(uint8 v) { return sign_of(v); }
int32 func_sgn(int16 v) { return sign_of(v); }
int32 func_sgn(uint16 v) { return sign_of(v); }
int32 func_sgn(int32 v) { return sign_of(v); }
int32 func_sgn(uint32 v) { return sign_of(v); }
int32 func_sgn(int64 v) { return sign_of(v); }
int32 func_sgn(uint64 v) { return sign_of(v); }
// NaN is neither above nor below zero, so its sign is 0.
int32 func_sgn(float v) { return sign_of(v); }
int32 func_sgn(double v) { return sign_of(v); }
int32 func_sgn(long double v) { return sign_of(v); }

// Negation in the unsigned type wraps, so the most negative value comes back as is.
template <typename S, typename U> static S magnitude(S v) {
  return v < 0 ? static_cast<S>(static_cast<U>(0) - static_cast<U>(v)) : v;
}
long double func_abs(float v) { return std::fabs(static_cast<long double>(v)); }
double func_abs(double v) { return std::fabs(v); }
long double func_abs(long double v) { return std::fabs(v); }
int8 func_abs(int8 v) { return magnitude<int8, uint8>(v); }
// The wider result type has room for 32768, so -32768 does not wrap here.
int32 func_abs(int16 v) { return v < 0 ? -static_cast<int32>(v) : v; }
int32 func_abs(int32 v) { return magnitude<int32, uint32>(v); }
int64 func_abs(int64 v) { return magnitude<int64, uint64>(v); }
uint8 func_abs(uint8 v) { return v; }
uint16 func_abs(uint16 v) { return v; }
uint32 func_abs(uint32 v) { return v; }
uint64 func_abs(uint64 v) { return v; }

// --- FIX, EXP, LOG, SQR, ^ ------------------------------------------------------------------

long double func_fix_double(double v) { return v < 0 ? std::ceil(v) : std::floor(v); }
long double func_fix_float(long double v) { return func_fix_double(static_cast<double>(v)); }

long double func_exp_single(double v) {
  if (v > 88.02969) {
    error(6);
    return 0;
  }
  return std::exp(v);
}

long double func_exp_float(long double v) {
  // The exponential is taken in double, where an argument slightly above this limit would overflow
  // to infinity.
  if (v > 709.782712893L) {
    error(6);
    return 0;
  }
  return std::exp(static_cast<double>(v));
}

long double func_log(double v) {
  if (v <= 0) {
    error(5);
    return 0;
  }
  return std::log(v);
}

long double func_sqr(double v) {
  if (v < 0) {
    error(5);
    return 0;
  }
  return std::sqrt(v);
}

long double pow2(long double base, long double exponent) {
  double b = static_cast<double>(base), e = static_cast<double>(exponent);
  // A negative base needs a whole exponent to have a real result: (-2)^3 gives -8, while (-8)^0.5
  // is error 5.
  if (b < 0 && std::floor(e) != e) {
    error(5);
    return 0;
  }
  return std::pow(b, e);
}

// --- RND and RANDOMIZE ---------------------------------------------------------------------

static const uint32 rnd_start = 327680;
uint32 rnd_seed = rnd_start;

float func_rnd(float n, int32 passed) {
  // With an error pending the generator does not advance, so the sequence is undisturbed.
  if (new_error) return 0;
  if (!passed) n = 1;
  // Zero repeats the current number and leaves the state alone.
  if (n == 0) return static_cast<float>(rnd_seed) / 16777216.0f;
  if (n < 0) {
    uint32 image;
    std::memcpy(&image, &n, 4);
    // A negative argument reseeds from its own bit pattern, so the same argument always gives the
    // same number. For -1 the image is BF800000h and the state 8000BFh. The sum can pass 24 bits;
    // the mask in the next step cuts it back.
    rnd_seed = (image & 0xFFFFFF) + (image >> 24);
  }
  // The product may wrap at 32 bits without harm, because the low 24 bits stay correct. From the
  // starting state 327680 the next state is 11837123, which gives about 0.7055475. The state stays
  // below 2^24, which a float holds exactly, so the result is always less than 1.
  rnd_seed = (rnd_seed * 16598013u + 12820163u) & 0xFFFFFF;
  return static_cast<float>(rnd_seed) / 16777216.0f;
}

void randomize_seed(double seed, int32 passed) {
  uint64 image;
  std::memcpy(&image, &seed, 8);
  uint32 h = static_cast<uint32>(image >> 32);
  // Folds the upper half of the seed's high word into its lower half, so sign and exponent count
  // too. Seed 1.0 has the high word 3FF00000h, which folds to 3FF0h in the low 16 bits and gives
  // the state 3FF000h plus the low byte.
  h ^= h >> 16;
  uint32 low = (passed == 3 ? rnd_start : rnd_seed) & 0xFF;
  rnd_seed = ((h & 0xFFFF) << 8) | low;
}

void randomize_typed(int16 value) {
  // The cast through uint16 stops sign extension from setting bits above the 24-bit state: -1
  // gives FFFF00h plus the kept low byte.
  rnd_seed = (static_cast<uint32>(static_cast<uint16>(value)) << 8) | (rnd_seed & 0xFF);
}
