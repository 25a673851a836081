// Generated-program shell: one translation unit per built program. It includes the
// runtime's public headers and the C++ fragments that the compiler wrote.
#include "runtime/runtime.h"
