// The compile-error exit: every compile error and every run-time failure inside
// the compiler ends here once, reported with its source line to the editor (a
// CHR$(8) request) or on the console. A failure inside the editor is handed back
// to it through "ideerror.txt" in the instance's temporary folder.
#include "compiler/main/driver.h"
#include "compiler/main/passes.h"
#include "compiler/main/console.h"
#include "compiler/source/source.h"
#include "runtime/runtime.h"

namespace {

std::string mkl(int32 v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; i++) s[i] = (char)((uint32)v >> (8 * i));
  return s;
}

// A number as PRINT # writes it: sign or blank, digits, one blank.
std::string printednumber(int32 v) { return (v < 0 ? "" : " ") + integertext(v) + " "; }

}  // namespace

void consolefailure() {
  flushkeptfiles();  // the generated files as far as they got
  process_exit_code = 1;
  consoleend();
}

std::string errorrequest(int32 line, const std::string &message) {
  return editorrequestof(REQUEST_COMPILEERROR, message + mkl(line));
}

std::string takecompileerror(const CompileError &e) {
  CompilerState &c = compiler;
  std::string message = e.message;
  c.compileerrorflag = 0;
  c.line.layout.clear();
  c.line.layoutvalid = 0;
  if (compiler.pass.includelevel > 0) message += compiler.pass.includecontext;
  return message;
}

void compileerrorexit(const CompileError &e) {
  CompilerState &c = compiler;
  EditorExchange &ex = compiler.editorexchange;
  if (!c.linefed) consolecompileerror(e);
  std::string message = takecompileerror(e);
  ex.editorerrorline = e.line;
  ex.editorerrortext = message;
  ex.pendingrequest = errorrequest(ex.editorerrorline, ex.editorerrortext);
}

void internalcompilererror(int32 err, int32 place) {
  CompilerState &c = compiler;
  EditorExchange &ex = compiler.editorexchange;
  c.compileerrorflag = 0;
  compiler.pass.openfailmarker = 1;
  if (c.debugmode) {
    emit(Fragment::Trace, "VX ERROR!");
    emit(Fragment::Trace, "ERR=" + integertext(err));
    emit(Fragment::Trace, "ERL=" + integertext(place));
  }
  if (!c.linefed) consolecompileerror("UNEXPECTED INTERNAL COMPILER ERROR!");
  ex.editorerrorline = compiler.pass.sourceline;
  ex.editorerrortext =
      "Compiler error (check for syntax errors) (Reference:" + integertext(err) + "-" + integertext(place) + ")";
  if (compiler.pass.includelevel > 0) ex.editorerrortext += compiler.pass.includecontext;
  ex.pendingrequest = errorrequest(ex.editorerrorline, ex.editorerrortext);
}

void editorruntimeerror(int32 err, int32 place) {
  int32 f = compilerfreefile();
  if (compilerfileopen(f, compiler.mainmodule.tempfolder + "ideerror.txt", COMPILERFILE_OUTPUT)) {
    compilerfileprint(f, printednumber(err));
    compilerfileprint(f, printednumber(place));
    compilerfileclose(f);
  }
  compiler.editorexchange.pendingrequest = editorrequestof(REQUEST_EDITORERROR);
}
