// Test helpers: a fresh compiler with a compile and a pass cycle started as the
// main module starts them, and the message of a compile error raised by a call.
#pragma once
#include <string>
#include "compiler/source/source.h"
#include "compiler/decl/decl.h"

inline void startcompile(int32 targetbits = 64) {
  compiler = CompilerState();
  compiler.tables = CompileTables();
  compiler.pass = PassState();
  settargetbits(targetbits);
  setseparators(0);
  initidtable();
  installimplicitdeclarations();
  compiler.startcompile();
  compiler.startpass();
}

template <class F> std::string compileerrorof(F f) {
  compiler.compileerrorflag = 0;
  try {
    f();
  } catch (const CompileError &e) {
    return e.message;
  }
  return "";
}
