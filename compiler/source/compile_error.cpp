// compileerror: the flag of a compile error, then the throw of its message and place.
#include "compiler/source/compile_error.h"
#include "compiler/state/state.h"

CompileError compileerrorhere(const std::string &message) {
  return CompileError(message, compiler.pass.sourceline, compiler.line.statementcolumn);
}

void compileerror(const std::string &message) {
  compiler.compileerrorflag = 1;
  throw compileerrorhere(message);
}
