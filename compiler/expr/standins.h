// Stand-ins for routines of other compiler subsystems that evaluate calls and that
// are not built yet; each goes when its subsystem provides the real one.
#pragma once
#include <string>
#include "runtime/core/types.h"

// Array and user-type element references, function calls.
std::string arrayelementref(const std::string &indexes, int32 &typ);
std::string udtelementref(std::string &offset, const std::string &chain, int32 &typ);
std::string evaluatefunc(const std::string &args, int32 argcount, int32 &typ);
// Declares one variable or array.
void dim2(std::string &name, std::string &typ, int32 method, const std::string &bounds);
