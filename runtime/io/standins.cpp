// Stand-ins under the real names of neighbours that are not built yet. The weak
// ones give way to the real definitions when those land.

#include "runtime/core/types.h"

#define WEAK __attribute__((weak))

// The printing of the LPRINT page.
WEAK void sub__printimage(int32 image) {}
