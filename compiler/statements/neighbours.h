// Entry points of subsystems whose public headers do not hold them yet; each
// declaration goes when its subsystem lands.
#pragma once
#include <string>
#include "runtime/core/types.h"
#include "compiler/decl/decl.h"  // declarations and stores
