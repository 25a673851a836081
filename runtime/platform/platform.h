// Linux stand-ins for the host services the runtime expects (message boxes,
// module path, clipboard, window placement). Public face of runtime/platform.
#pragma once
#include "runtime/core/types.h"
