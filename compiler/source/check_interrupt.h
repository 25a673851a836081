// The interruption of a check in hand: while a step of a check fed by the
// editor runs, the compiler's long loops call checkinterrupt, which now and then
// asks whether input waits for the editor and then leaves the step by throwing
// CheckInterrupted; the check starts again from its first line.
#pragma once
#include "runtime/base/types.h"

struct CheckInterrupted {};

extern bool (*checkinterruptpoll)();  // true while input waits; null: never
extern bool checkinterruptarmed;      // a step of a check runs
extern uint32 checkinterruptcount;
[[noreturn]] void checkinterrupted();

inline void checkinterrupt() {
  if (checkinterruptarmed && (++checkinterruptcount & 255) == 0 && checkinterruptpoll()) checkinterrupted();
}
