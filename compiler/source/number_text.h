// Decimal texts of integers, serial numbers for generated names, and ordinals.
#pragma once
#include <string>
#include "runtime/base/types.h"

std::string integertext(int32 n);
std::string uinteger64text(uint64 n);
std::string integer64text(int64 n);
// The next serial number for a generated name. The main module counts 1, 2, 3 ...
// from the start of each main pass, and routine N from N * ROUTINE_SERIALS + 1
// (routineserials(true) where it starts, and back to the main module's count
// where it ends), so that a routine's names depend on its own text and number
// alone, not on the code before it nor on the compiles before this one, and no
// two routines share one.
const int64 ROUTINE_SERIALS = 1000000;
int64 nextserial();
void routineserials(bool start);
std::string ordinaltext(int32 n);  // "1st", "2nd", "3rd", else n + "th"
