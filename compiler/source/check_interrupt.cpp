// The interruption of a check in hand (check_interrupt.h).
#include "compiler/source/check_interrupt.h"

bool (*checkinterruptpoll)() = nullptr;
bool checkinterruptarmed = false;
uint32 checkinterruptcount = 0;

void checkinterrupted() { throw CheckInterrupted{}; }
