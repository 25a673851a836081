// Fatal runtime errors: the table-exhaustion numbers that end the process.
#pragma once
#include <cstdlib>
#include "runtime/base/errors.h"

// error() shows the box and ends the process for fatal numbers; the exit below only
// guards callers that must never continue past an allocation that failed.
[[noreturn]] inline void runtime_fatal(int32 n) {
  error(n);
  std::exit(1);
}
