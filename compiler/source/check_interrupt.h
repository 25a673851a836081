// The interruption of a check in hand: while a step of a check fed by the
// editor runs, the compiler's long loops call checkinterrupt, which now and then
// asks whether input waits for the editor and then leaves the step by throwing
// CheckInterrupted; the check starts again from its first line.
#pragma once
#include "compiler/state/compiler_state.h"

struct CheckInterrupted {};

[[noreturn]] void checkinterrupted();

inline void checkinterrupt() {
  CheckInterruption &c = compiler.interruption;
  if (c.armed && (++c.count & 255) == 0 && c.inputwaiting()) checkinterrupted();
}
