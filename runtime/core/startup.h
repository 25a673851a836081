// Process start-up and the program thread's body.
#pragma once
#include "runtime/core/types.h"

// Runs start-up, the window loop and the shutdown (called by the platform entry).
int32 runtime_main(int32 argc, char **argv);

// The main module: the compiled program, or the system's compiler and editor.
void *VXMAIN(void *arg);
