// Decimal texts of integers, serial numbers for generated names, and ordinals.
#pragma once
#include <string>
#include "runtime/base/types.h"

std::string integertext(int32 n);
std::string uinteger64text(uint64 n);
std::string integer64text(int64 n);
// The next serial number: 1, 2, 3 ... for as long as the process runs (64-bit).
int64 nextserial();
std::string ordinaltext(int32 n);  // "1st", "2nd", "3rd", else n + "th"
