// Range checks of generated statement code.
#include "runtime/base/statement_checks.h"
#include <cmath>
#include "runtime/base/errors.h"

int32 vxr_file_number(int64 n) {
  if (n < INT32_MIN || n > INT32_MAX) {
    error(52);
    return 0;
  }
  return static_cast<int32>(n);
}

int32 vxr_on_selector(long double v) {
  long double r = std::nearbyint(v);
  // Negated so that NaN, for which each comparison is false, also gives -1; 2147483648 passes here
  // and gives 0 below.
  if (!(r >= 0)) return -1;
  if (r > 2147483647.0L) return 0;
  return static_cast<int32>(r);
}
