// compileerror: the flag and the message of a compile error, then the throw.
#include "compiler/source/compile_error.h"
#include "compiler/state/state.h"

void compileerror(const std::string &message) {
  compiler.compileerrorflag = 1;
  compiler.compileerrormessage = message;
  throw CompileError();
}
