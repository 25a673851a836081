// Compiler main module: the system's own VXMAIN (start-up, command line, passes, build).
#pragma once
#include "runtime/runtime.h"
