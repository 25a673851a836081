// Test helpers: a compile start as the main module makes it, and the message of a
// compile error raised by a call.
#pragma once
#include <string>
#include "compiler/source/source.h"
#include "compiler/decl/decl.h"

inline void startcompile(int32 targetbits = 64) {
  compiler = CompilerState();
  tables = CompileTables();
  pass = PassState();
  compiler.line.statement = StatementState();
  settargetbits(targetbits);
  setseparators(0);
  initidtable();
  HashReset();
  HashInsertReservedWords();
  installimplicitdeclarations();
}

template <class F> std::string compileerrorof(F f) {
  compiler.compileerrorflag = 0;
  try {
    f();
  } catch (const CompileError &) {
    return compiler.compileerrormessage;
  }
  return "";
}
