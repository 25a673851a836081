// Compile errors: compileerror records the flag and the message and throws
// CompileError; the statement loop catches it and reports the message once.
#pragma once
#include <exception>
#include <string>

// Thrown by compileerror; carries nothing, the message is in compiler.compileerrormessage.
struct CompileError : std::exception {
  const char *what() const noexcept override { return "compile error"; }
};

// Sets compileerrorflag to 1, stores the message (a later call replaces it) and throws.
[[noreturn]] void compileerror(const std::string &message);
