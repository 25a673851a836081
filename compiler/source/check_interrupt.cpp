// The interruption of a check in hand (check_interrupt.h).
#include "compiler/source/check_interrupt.h"

void checkinterrupted() { throw CheckInterrupted{}; }
