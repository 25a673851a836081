// Entry points of subsystems whose public headers do not hold them yet; each
// declaration goes when its subsystem lands.
#pragma once
#include <string>
#include "runtime/core/types.h"

// Declarations and stores: writes the store of a value into a reference.
void storereference(const std::string &ref, int32 reftype, const std::string &source, int32 sourceform);
