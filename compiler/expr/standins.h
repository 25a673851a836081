// Stand-ins for routines of other compiler subsystems that evaluate calls and that
// are not built yet; each goes when its subsystem provides the real one.
#pragma once
#include <string>
#include "runtime/core/types.h"

// Declares one variable or array.
void dim2(std::string &name, std::string &typ, int32 method, const std::string &bounds);
