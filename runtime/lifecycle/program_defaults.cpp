// The functions that every built program generates for itself (CLEAR's reset of
// its variables, CHAIN's save and restore of its COMMON records), as weak empty
// defaults: the system's own main program has no variables, handlers or COMMON
// records, and a built program's own definitions take their place.
#include "runtime/lifecycle/program_run.h"

#define WEAK __attribute__((weak))

WEAK void sub_clear(int32 value, int32 passed) {}
WEAK void chain_common_save(int32 file_number) {}
WEAK void chain_common_restore(int32 file_number) {}
