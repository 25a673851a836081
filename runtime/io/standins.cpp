// Stand-ins under the real names of neighbours that are not built yet. The weak
// ones give way to the real definitions when those land.

#define WEAK __attribute__((weak))

// File writes go straight to the system, so there is nothing to flush yet.
#include "runtime/core/neighbours.h"
WEAK void files_flush_all() {}

// The printing of the LPRINT page.
WEAK void sub__printimage(int32 image) {}
