// The compile reset, the compile start and the console road up to the main pass.
#include "compiler/main/driver.h"
#include "compiler/builtins/builtins.h"
#include "compiler/expr/expr.h"
#include "compiler/main/console.h"
#include "compiler/statements/statements.h"
#include "compiler/main/passes.h"
#include "compiler/decl/decl.h"
#include "compiler/main/prepass.h"
#include "compiler/main/startup.h"
#include "runtime/runtime.h"

namespace {

// Closes the compiler's files but the instance lock; with the trace on, the
// trace file follows (started empty, or continued).
void reopenfiles(int32 tracemode) {
  closefilesbutlock();
  if (compiler.debugmode)
    openfragment(Fragment::Trace, compiler.mainmodule.tempfolder + fragmentname(Fragment::Trace), tracemode);
}

}  // namespace

void compilereset() {
  compiler.startcompile();
  reopenfiles(COMPILERFILE_OUTPUT);
}

bool compilestart() {
  MainModule &m = compiler.mainmodule;
  compiler.startpass();
  reopenfiles(COMPILERFILE_APPEND);
  if (m.road == ROAD_CONSOLE) {
    if (!compilerfileopen(SOURCEFILENO, m.consolesource, COMPILERFILE_INPUT)) return false;
    compilerfileclose(SOURCEFILENO);
    // The program's own file is held to what an $INCLUDE file must be.
    std::string name = m.consolesource.substr(m.consolesource.find_last_of('/') + 1);
    int32 verdict = includablefile(m.consolesource, MAXINCLUDEBYTES);
    if (verdict == INCLUDE_TOO_LARGE) compileerror("File " + name + " too large (at most 16 MiB)");
    if (verdict != INCLUDABLE) compileerror("File " + name + " is not a regular file");
  }
  registerbuiltins();
  openfragment(Fragment::Global, m.tempfolder + fragmentname(Fragment::Global), COMPILERFILE_OUTPUT);
  return true;
}

std::string consolesourcename(const std::string &given) {
  std::string name = bas::ltrim(bas::rtrim(given));
  if (name.size() <= 4 || bas::ucase(bas::right(name, 4)) != ".BAS") name += ".bas";
  return name;
}

std::string consoleoutputname(const std::string &source) {
  std::string name = bas::left(source, bas::len(source) - 4);
  size_t p = name.find_last_of("/\\");
  return p == std::string::npos ? name : name.substr(p + 1);
}

void consoleprepass() {
  loadsourcefile(compiler.mainmodule.consolesource);
  for (;;) {
    std::string line = nextsourceline();
    if (line == "\r") break;
    prepassconsoleline(line);
  }
  compiler.pass.prepassactive = 0;
}

std::vector<std::string> compileerrorreport(const CompileError &e) {
  std::string message = takecompileerror(e);
  // Separators and control characters (a CR or VT would move the cursor over
  // the rows above) shown as blanks; the message and each line of context at
  // most four rows of the 80-column screen, a longer one only in its first part
  // (the message before its chain of includes), so that all of them show.
  const size_t most = 4 * 80 - 3;
  auto shown = [&](const std::string &head, const std::string &t) {
    std::string r = head + separatorsasblanks(t.substr(0, most + 1));
    for (char &ch : r)
      if ((unsigned char)ch < 32) ch = ' ';
    return r.size() > most ? r.substr(0, most) + "..." : r;
  };
  return {"", shown("", message), shown("Caused by (or after):", compiler.pass.errorfragment),
          shown("LINE " + integertext(e.line) + ":", compiler.pass.prepassline)};
}

void consolecompileerror(const CompileError &e) {
  for (const std::string &line : compileerrorreport(e)) consoleprint(line);
  process_exit_code = 1;
  if (compiler.hooks.consolebeforeend) compiler.hooks.consolebeforeend(ConsoleEnding::AfterCompileError);
  consolefailure();
}

void consolecompileerror(const std::string &message) { consolecompileerror(compileerrorhere(message)); }

void consoleroad() {
  MainModule &m = compiler.mainmodule;
  compiler.linefed = 0;
  consoleprint("ZELV COMPILER V" + m.versiontext);
  std::string name = m.commandlinefile;
  if (name.empty()) {
    consoleprintinline("COMPILE (.bas)>");
    name = consoleinput();
  }
  m.consolesource = fromlaunchfolder(consolesourcename(name));
  m.outputname = consoleoutputname(m.consolesource);
  try {
    compilereset();
    if (!compilestart()) {
      consoleprint("");
      consoleprint("CANNOT LOCATE SOURCE FILE:" + m.consolesource);
      consolefailure();
    }
    consoleprepass();
    consolemainpass();
  } catch (const CompileError &e) {
    consolecompileerror(e);
  } catch (const InternalCompilerError &) {
    consolecompileerror(compileerrorhere("UNEXPECTED INTERNAL COMPILER ERROR!"));
  }
}
