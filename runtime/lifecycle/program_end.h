// The ends of a program that generated code and start-up call.
#pragma once
#include "runtime/base/types.h"

// END and the end of the main module: closes files, "Press any key to continue",
// waits for a key, then ends.
[[noreturn]] void sub_end();
// _EXIT: from now on a window close or Break is a request; returns and clears them.
int32 func__exit();
// A fatal error's end (start-up makes it fatal_error_exit): the "Critical Error"
// box, the files' held writes flushed, then exit code 1.
[[noreturn]] void fatal_error_end(const char *text, const char *caption);
