// Internal compiler errors: a run-time failure inside the compiler itself, such as
// an index past one of its fixed tables. Thrown as InternalCompilerError and
// reported by the compile-error exit as an internal error, never overrun.
#pragma once
#include <exception>
#include "runtime/base/types.h"

struct InternalCompilerError : std::exception {
  int32 err;    // the BASIC error number (9: subscript out of range)
  int32 place;  // identifies the failing place in the compiler
  InternalCompilerError(int32 e, int32 p) : err(e), place(p) {}
  const char *what() const noexcept override { return "internal compiler error"; }
};

// Places reported with an internal error.
enum : int32 {
  PLACE_BLOCKSTACK = 1,
  PLACE_UDT,
  PLACE_UDTELEMENT,
  PLACE_INCLUDE,
  PLACE_SUFFIXSWAP,
  PLACE_ARGUMENTS,
  PLACE_DIMENSIONFIXES,
  PLACE_SETTINGS,
  PLACE_IMPLICITDECLARATIONS
};

[[noreturn]] void internalerror(int32 err, int32 place);
// Raises error 9 at place when index lies outside first to last.
void checkindex(int32 index, int32 first, int32 last, int32 place);
