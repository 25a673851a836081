// What a built program's translation unit includes: the runtime's public face and
// the C library parts that generated code calls. The installation precompiles it
// (internal/c/runtime/program.h.gch) with the flags of the build line, so it must
// stay the first include of the generated-program shell.
#pragma once
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "runtime/runtime.h"
