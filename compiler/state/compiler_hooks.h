// What the road that runs the compiler sets for the process: the calls out of the
// compiler (`compiler.hooks`, with the declarations the expressions call) and the interruption of an editor's check
// (`compiler.interruption`, read by checkinterrupt in the compiler's long loops).
#pragma once
#include <string>
#include <vector>
#include "runtime/base/types.h"

class LayoutBuilder;

// How the console road ends: after the build, or after a compile error.
enum class ConsoleEnding : int32 { AfterBuild, AfterCompileError };

// What an expression does with a name that the program never declared: the
// declarations (compiler/decl), which compile their bounds and values through the
// expressions, install these with installimplicitdeclarations at start-up.
struct ImplicitDeclarations {
  // The scalar variable of a bare name, declared with its default type when
  // missing; 0 when the name is none.
  int32 (*findvariable)(const std::string &name) = nullptr;
  // Declares a variable or array (declarevariable).
  int32 (*declare)(std::string &name, const std::string &typetext, int32 suffixmode, std::vector<std::string> &bounds,
                   LayoutBuilder &layout) = nullptr;
};

struct CompilerHooks {
  // Called just before the console road ends (the build's message or the error's
  // report is out, the exit code set); nothing by default.
  void (*consolebeforeend)(ConsoleEnding ending) = nullptr;
  // The declarations the expressions use for undeclared names.
  ImplicitDeclarations implicitdeclarations;
};

struct CheckInterruption {
  bool (*inputwaiting)() = nullptr;  // true while input waits; null: never (compilesetinterrupt)
  bool armed = false;                // a step of a check runs
  uint32 count = 0;                  // calls of checkinterrupt; every 256th asks inputwaiting
};
