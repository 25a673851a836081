// BASIC error raising and the error state.
#include "runtime/core/errors.h"

std::atomic<int32> new_error{0};
std::atomic<int32> vxevent{0};

void error(int32 n) {
  if (n < 1) n = 5;
  int32 none = 0;
  new_error.compare_exchange_strong(none, n);
  vxevent = 1;
}
