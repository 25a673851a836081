// The downloader's use of the runtime's text screen, keys and clock, as a BASIC
// program would use them. Private to update/.
#pragma once
#include <string>
#include "runtime/base/types.h"

void screenprint(const std::string &text, bool newline);  // PRINT text[;]
void screenendline();                                     // PRINT
void screenlocate(int32 row, int32 column);
int32 screenrow();      // CSRLIN
int32 screencolumn();   // POS(0)
std::string keytext();  // INKEY$
double clockseconds();  // TIMER(.001)
// Seconds from then to now on the clock, across midnight.
double secondssince(double then);
void pause(double seconds);  // _DELAY
