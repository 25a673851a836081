// Numeric functions: rounding conversions (halves to even), CINT/CLNG/CSNG/CDBL/_ROUND,
// SGN, ABS, FIX, EXP, LOG, SQR, the ^ operator, RND and RANDOMIZE, packed bit arrays.
#pragma once
#include "runtime/base/types.h"

// Nearest integer, halves to even; out of range gives the most negative value.
int64 vxr(long double v);
int32 vxr_float_to_long(float v);
int32 vxr_double_to_long(double v);
uint64 vxr_longdouble_to_uint64(long double v);

// A built-in's integer parameter of `bits` bits (32 at most) takes a value that
// fits it as a signed or as an unsigned number; one past both, which the C++ call
// would cut, raises error 5 and gives 0. The float form leaves the rounding to
// the parameter's own conversion. Inline, as the test sits in hot loops
// (a$ = a$ + CHR$(65 + i& MOD 26)); only the error is a call.
int32 func_arg_refused();
inline int64 func_arg_fit(int64 v, int32 bits) {
  if (__builtin_expect(v >= -(int64(1) << (bits - 1)) && v <= (int64(1) << bits) - 1, 1)) return v;
  return func_arg_refused();
}
inline uint64 func_arg_fit(uint64 v, int32 bits) {
  if (__builtin_expect(v <= (uint64(1) << bits) - 1, 1)) return v;
  return (uint64)func_arg_refused();
}
inline long double func_arg_fit(long double v, int32 bits) {
  if (__builtin_expect(v > -(long double)(int64(1) << (bits - 1)) - 0.5L && v < (long double)(int64(1) << bits) - 0.5L,
                       1))
    return v;
  return func_arg_refused();
}

// A built-in's handle or number argument: its value where a 32-bit signed one
// holds it; one that only the unsigned reading of 32 bits holds becomes the
// lowest 32-bit value, which names no handle, file or mode, so that the built-in
// refuses it with its own error rather than taking the handle that the cut to 32
// bits gives (h& + 2^32 is no other name for h&); a wider one is error 5.
inline int64 func_arg_handle(int64 v) {
  if (__builtin_expect(v >= INT32_MIN && v <= INT32_MAX, 1)) return v;
  return v > INT32_MAX && v <= int64(UINT32_MAX) ? INT32_MIN : func_arg_refused();
}
inline int64 func_arg_handle(uint64 v) {
  if (__builtin_expect(v <= uint64(INT32_MAX), 1)) return int64(v);
  return v <= uint64(UINT32_MAX) ? INT32_MIN : func_arg_refused();
}
inline long double func_arg_handle(long double v) {
  if (__builtin_expect(v > -2147483648.5L && v < 2147483647.5L, 1)) return v;
  return v >= 2147483647.5L && v < 4294967295.5L ? (long double)INT32_MIN : func_arg_refused();
}

// Conversion functions: halves to even, error 6 when the result does not fit.
int16 func_cint_double(double v);
int16 func_cint_float(long double v);
int16 func_cint_long(int32 v);
int16 func_cint_ulong(uint32 v);
int16 func_cint_int64(int64 v);
int16 func_cint_uint64(uint64 v);
int32 func_clng_double(double v);
int32 func_clng_float(long double v);
int32 func_clng_ulong(uint32 v);
int32 func_clng_int64(int64 v);
int32 func_clng_uint64(uint64 v);
float func_csng_double(double v);
float func_csng_float(long double v);
double func_cdbl_float(long double v);
int64 func_round_double(double v);
int64 func_round_float(long double v);

int32 func_sgn(int8 v);
int32 func_sgn(uint8 v);
int32 func_sgn(int16 v);
int32 func_sgn(uint16 v);
int32 func_sgn(int32 v);
int32 func_sgn(uint32 v);
int32 func_sgn(int64 v);
int32 func_sgn(uint64 v);
int32 func_sgn(float v);
int32 func_sgn(double v);
int32 func_sgn(long double v);
#if defined(__LP64__)
inline int32 func_sgn(long long v) { return func_sgn(static_cast<int64>(v)); }
inline int32 func_sgn(unsigned long long v) { return func_sgn(static_cast<uint64>(v)); }
#endif

// Magnitudes without an overflow check (the most negative value stays as it is).
long double func_abs(float v);
double func_abs(double v);
long double func_abs(long double v);
int8 func_abs(int8 v);
int32 func_abs(int16 v);
int32 func_abs(int32 v);
int64 func_abs(int64 v);
uint8 func_abs(uint8 v);
uint16 func_abs(uint16 v);
uint32 func_abs(uint32 v);
uint64 func_abs(uint64 v);
#if defined(__LP64__)  // "ll" literals
inline long long func_abs(long long v) { return func_abs(static_cast<int64>(v)); }
inline unsigned long long func_abs(unsigned long long v) { return v; }
#endif

long double func_fix_double(double v);
long double func_fix_float(long double v);
long double func_exp_single(double v);
long double func_exp_float(long double v);
long double func_log(double v);
long double func_sqr(double v);
long double pow2(long double base, long double exponent);

extern uint32 rnd_seed;  // 24-bit generator state
float func_rnd(float n, int32 passed);
// RANDOMIZE's new state from a seed (passed 3 takes the low byte from the
// generator's first state, not its current one), or from the number typed at its
// prompt.
void randomize_seed(double seed, int32 passed);
void randomize_typed(int16 value);

// Packed arrays of n-bit elements (n from 1 to 64), element i at bit i*n.
int64 getbits(uint32 bits, uint8 *base, ptrszint index);
uint64 getubits(uint32 bits, uint8 *base, ptrszint index);
void setbits(uint32 bits, uint8 *base, ptrszint index, int64 value);
