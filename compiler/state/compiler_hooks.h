// What the road that runs the compiler sets for the process: the calls out of the
// compiler (`compiler.hooks`) and the interruption of an editor's check
// (`compiler.interruption`, read by checkinterrupt in the compiler's long loops).
#pragma once
#include "runtime/base/types.h"

// How the console road ends: after the build, or after a compile error.
enum class ConsoleEnding : int32 { AfterBuild, AfterCompileError };

struct CompilerHooks {
  // Called just before the console road ends (the build's message or the error's
  // report is out, the exit code set); nothing by default.
  void (*consolebeforeend)(ConsoleEnding ending) = nullptr;
};

struct CheckInterruption {
  bool (*inputwaiting)() = nullptr;  // true while input waits; null: never (compilesetinterrupt)
  bool armed = false;                // a step of a check runs
  uint32 count = 0;                  // calls of checkinterrupt; every 256th asks inputwaiting
};
