// Integer division and MOD for generated code: a zero divisor raises error 11
// ("Division by zero") and gives 0; the most negative value divided by -1 wraps to
// itself (MOD gives 0), so no operand kills the program.
#pragma once
#include <cstdint>
#include "runtime/base/errors.h"
#include "runtime/base/types.h"

inline int64 func_idiv(int64 a, int64 b) {
  if (b == 0) {
    error(11);
    return 0;
  }
  if (b == -1) return int64(0 - uint64(a));
  return a / b;
}
inline uint64 func_idiv(uint64 a, uint64 b) {
  if (b == 0) {
    error(11);
    return 0;
  }
  return a / b;
}
// A signed MOD: error 11 for a zero divisor; -1 gives 0 (the lowest value's
// quotient would not fit).
template <class T> inline T signed_mod(T a, T b) {
  if (b == 0) {
    error(11);
    return 0;
  }
  if (b == -1) return 0;
  return a % b;
}
inline int64 func_mod(int64 a, int64 b) { return signed_mod(a, b); }
// MOD of two values an int32 holds (INTEGER, LONG and narrower), in 32 bits.
inline int64 func_mod32(int32 a, int32 b) { return signed_mod(a, b); }
inline uint64 func_mod(uint64 a, uint64 b) {
  if (b == 0) {
    error(11);
    return 0;
  }
  return a % b;
}
