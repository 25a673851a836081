// The compile driver: the check of a program fed one line at a time (the compile
// interface, compiler/compile.h), the console road's passes after the pre-pass,
// and the executable's name.
#include "compiler/compile.h"
#include "compiler/main/console.h"
#include "compiler/main/driver.h"
#include "compiler/main/cpp_build.h"
#include "compiler/main/passes.h"
#include "compiler/decl/decl.h"
#include "compiler/statements/statements.h"
#include "compiler/main/prepass.h"
#include "compiler/source/check_interrupt.h"
#include <new>
#include "runtime/runtime.h"

namespace {

// The pre-pass of one editor line: REQUEST_LINEDONE, or REQUEST_GIVENLINE with the
// next line of a file it includes.
void editorprepassline(const std::string &line) {
  EditorExchange &ex = compiler.editorexchange;
  prepassprocessline(line);
  std::string included;
  if (compiler.pass.includelevel > 0 && nextincludeline(included))
    ex.pendingrequest = editorrequestof(REQUEST_GIVENLINE, included);
  else ex.pendingrequest = editorrequestof(REQUEST_LINEDONE);
}

// A further pass on the editor road: the editor feeds the program again.
void editorfurtherpass() {
  EditorExchange &ex = compiler.editorexchange;
  countfurtherpass();
  compilestart();
  ex.editorrecompile = 0;
  ex.editorpass = 1;
  ex.pendingrequest = editorrequestof(REQUEST_FEEDAGAIN);
}

// A step of the check: a compile error or a failure of the compiler becomes
// the answer, and so does input that waits for the caller (the step is left).
template <class F> void checkstep(F step) {
  struct Armed {
    Armed() { compiler.interruption.armed = compiler.interruption.inputwaiting != nullptr; }
    ~Armed() { compiler.interruption.armed = false; }
  } armed;
  try {
    step();
  } catch (const CompileError &e) {
    compileerrorexit(e);
  } catch (const InternalCompilerError &e) {
    internalcompilererror(e.err, e.place);
  } catch (const CheckInterrupted &) {
    compiler.editorexchange.pendingrequest = editorrequestof(REQUEST_CHECKSTOPPED);
  } catch (const std::bad_alloc &) {
    // A line too large to compile is its error, not the end of the editor.
    compileerrorexit(compileerrorhere("Out of memory"));
  }
}

}  // namespace

std::string freeoutputname(const std::string &base, const std::string &extension) {
  std::string name = base;
  for (int32 n = 1; n <= MAXOUTPUTNAMES; n++) {
    if (n > 1) name = base + "(" + integertext(n) + ")";
    std::string file = name + extension;
    new_error = 0;
    file_open_bytes((const uint8 *)file.data(), (int64)file.size(), OPEN_OUTPUT, 0, 0, 1, 0, 0);
    int32 err = new_error;
    new_error = 0;
    if (err == 0) {
      compilerfileclose(SOURCEFILENO);
      return name;
    }
    if (err != 70) return "";
  }
  return "";
}

void compilecheckstart(const std::string &firstline) {
  checkstep([&] {
    compiler.editorexchange.editorerrorline = 0;
    compiler.editorexchange.editorpass = 1;
    compilereset();
    compilestart();
    editorprepassline(firstline);
  });
}

void compilechecknext(const std::string &line) {
  checkstep([&] {
    if (compiler.editorexchange.editorpass == 1) {
      editorprepassline(line);
    } else {
      compiler.line.continueat = 0;
      compilesourceline(line);
    }
  });
}

void compilecheckallsent() {
  checkstep([&] {
    EditorExchange &ex = compiler.editorexchange;
    if (ex.editorpass == 1) {
      ex.editorpass = 2;
      compiler.pass.prepassactive = 0;
      startmainpass();
    } else if (endofpass()) {
      ex.pendingrequest = editorrequestof(REQUEST_CHECKPASSED);
      ex.editorbuilt = 0;
    } else {
      editorfurtherpass();
    }
  });
}

bool compilebuild(const std::string &name) {
  bool built = false;
  checkstep([&] {
    compiler.mainmodule.outputname = name;
    compiler.editorexchange.editorerrorline = 0;
    if (!buildexecutable()) {
      compiler.editorexchange.pendingrequest = errorrequest(0, buildfailedtext());
      return;
    }
    built = true;
  });
  return built;
}

std::string compilelinelayout() { return compiler.line.layout.shown(); }

std::string compileanswer() {
  std::string answer = std::move(compiler.editorexchange.pendingrequest);
  compiler.editorexchange.pendingrequest.clear();
  return answer;
}

void compilesetanswer(const std::string &answer) { compiler.editorexchange.pendingrequest = answer; }

void compilesetcontinuation(std::string (*nextline)()) { compiler.continuationline = nextline; }

void compilesetinterrupt(bool (*inputwaiting)()) { compiler.interruption.inputwaiting = inputwaiting; }

void consolepasses() {
  for (;;) {
    startmainpass();
    if (consolemainpassrun()) return;
    countfurtherpass();
    compilestart();
    consoleprepass();
  }
}

void consolemainpass() {
  consolepasses();
  consolebuild();
}
