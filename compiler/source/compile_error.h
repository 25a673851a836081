// Compile errors: compileerror sets the flag and throws CompileError with the
// message and where it was found; the statement loop catches it and reports the
// message once.
#pragma once
#include <exception>
#include <string>
#include "runtime/base/types.h"

// The message as the user reads it, the source line the pass was on and the
// column of the first character of the statement in hand (0 when not known).
struct CompileError : std::exception {
  std::string message;
  int32 line = 0, column = 0;
  CompileError(std::string message, int32 line, int32 column)
      : message(std::move(message)), line(line), column(column) {}
  const char *what() const noexcept override { return message.c_str(); }
};

// The error of this message at the line and statement in hand.
CompileError compileerrorhere(const std::string &message);
// Sets compileerrorflag to 1 and throws compileerrorhere(message).
[[noreturn]] void compileerror(const std::string &message);
