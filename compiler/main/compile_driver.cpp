// The compile driver: the editor road's request loop, which hands the editor one
// request per call and compiles one line per answer, the console road's passes
// after the pre-pass, the executable's name, and the start of a built program.
#include "compiler/main/console.h"
#include "compiler/main/driver.h"
#include "compiler/state/state.h"
#include "compiler/main/cpp_build.h"
#include "compiler/main/mainpass.h"
#include "compiler/main/neighbours.h"
#include "compiler/main/prepass.h"
#include "compiler/source/source.h"
#include "runtime/runtime.h"

namespace {

// The pre-pass of one editor line: REQUEST_LINEDONE, or REQUEST_GIVENLINE with the
// next line of a file it includes.
void editorprepassline(const std::string &line) {
  EditorExchange &ex = editorexchange;
  prepassprocessline(line);
  std::string included;
  if (pass.includelevel > 0 && nextincludeline(included))
    ex.pendingrequest = editorrequestof(REQUEST_GIVENLINE, included);
  else
    ex.pendingrequest = editorrequestof(REQUEST_LINEDONE);
}

// A further pass on the editor road: the editor feeds the program again.
void editorfurtherpass() {
  EditorExchange &ex = editorexchange;
  countfurtherpass();
  compilestart();
  ex.editorrecompile = 0;
  ex.editorpass = 1;
  ex.pendingrequest = editorrequestof(REQUEST_FEEDAGAIN);
}

// The editor's three status rows cleared, the message on the first, the
// editor's page shown.
void showstarting() {
  EditorExchange &ex = editorexchange;
  vxg_sub_color(7, 1, 0, 3);
  for (int32 row = ex.editorheight - 3; row <= ex.editorheight - 1; row++) {
    vxg_sub_locate(row, 2, 0, 0, 0, 3);
    consoleprintinline(std::string(ex.editorwidth > 2 ? ex.editorwidth - 2 : 0, ' '));
  }
  vxg_sub_locate(ex.editorheight - 3, 2, 0, 0, 0, 3);
  consoleprintinline("Starting program...");
  sub_pcopy(3, 0);
  new_error = 0;
}

void runprogram() {
  EditorExchange &ex = editorexchange;
  MainModule &m = mainmodule;
  showstarting();
  std::string command = m.ostag == "LNX" ? quotepath("./" + m.outputname + m.exeextension)
                                         : "\"\"" + m.outputname + m.exeextension + "\"\"";
  vxs *s = vxs_new_txt_len(command.data(), (uint32)command.size());
  if (ex.editorrunmode == 1) sub_shell3(s);
  else
    sub_shell(s, 1);
  vxs_free(s);
  new_error = 0;
  ex.pendingrequest = editorrequestof(REQUEST_CHECKPASSED);
}

// RESULT_BUILD: the name, the build, the run.
void buildandrun() {
  EditorExchange &ex = editorexchange;
  MainModule &m = mainmodule;
  if (!ex.editorbuilt) {
    std::string name = freeoutputname(ex.lastreply, m.exeextension);
    if (name.empty()) {
      ex.pendingrequest = errorrequest(0, "CANNOT CREATE " + m.quotechar + ex.lastreply + m.exeextension + m.quotechar +
                                              " BECAUSE THE FILE IS ALREADY IN USE!");
      return;
    }
    m.outputname = name;
    if (name != ex.lastreply) {
      ex.pendingrequest = editorrequestof(REQUEST_NEWNAME, name);
      return;
    }
    ex.editorerrorline = 0;
    if (!buildexecutable()) {
      ex.pendingrequest = errorrequest(0, buildfailedtext());
      return;
    }
    ex.editorbuilt = 1;
  }
  if (ex.editorrunmode == 2) {
    ex.pendingrequest = editorrequestof(REQUEST_BUILT);
    return;
  }
  runprogram();
}

// One editor result; false for a result that is not part of the protocol.
bool editorresult(int32 result) {
  MainPass &mp = mainpass;
  switch (result) {
    case RESULT_NEWCHECK:
      editorexchange.editorerrorline = 0;
      editorexchange.editorpass = 1;
      compilereset();
      compilestart();
      editorprepassline(editorexchange.lastreply);
      return true;
    case RESULT_NEXTLINE:
      if (editorexchange.editorpass == 1) {
        editorprepassline(editorexchange.lastreply);
      } else {
        mp.continueat = 0;
        mainpassprocessline(editorexchange.lastreply);
      }
      return true;
    case RESULT_ALLSENT:
      if (editorexchange.editorpass == 1) {
        editorexchange.editorpass = 2;
        pass.prepassactive = 0;
        mainpassstart();
      } else if (endofpass()) {
        editorexchange.pendingrequest = editorrequestof(REQUEST_CHECKPASSED);
        editorexchange.editorbuilt = 0;
      } else {
        editorfurtherpass();
      }
      return true;
    case RESULT_BUILD: buildandrun(); return true;
  }
  return false;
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

void editorroad() {
  CompilerState &c = compiler;
  EditorExchange &ex = editorexchange;
  MainModule &m = mainmodule;
  if (!c.editormain) {
    consoleprint("ZELV COMPILER V" + m.versiontext);
    consoleprint("The editor is not part of this build; compile with: zelv -c file.bas");
    return;
  }
  c.editormode = 1;
  ex.pendingrequest = m.commandlinefile.empty() ? "" : editorrequestof(REQUEST_LOAD, m.commandlinefile);
  for (;;) {
    c.editorrequest = ex.pendingrequest;
    ex.pendingrequest.clear();
    int32 result = 0;
    try {
      result = c.editormain();
    } catch (const InternalCompilerError &e) {
      // A run-time failure inside the editor goes back to it; editorerrorcode
      // stays set so that the editor's next call shows its box.
      editorruntimeerror(e.err, e.place);
      continue;
    }
    c.editorerrorcode = 0;
    if (result == 0) {
      c.editormode = 0;
      consoleroad();
      return;
    }
    ex.lastreply = c.editorreply;
    try {
      if (!editorresult(result)) {
        consoleprint("Invalid IDE message");
        return;
      }
    } catch (const CompileError &) {
      compileerrorexit(c.compileerrormessage);
    } catch (const InternalCompilerError &e) {
      internalcompilererror(e.err, e.place);
    }
  }
}

void consolepasses() {
  for (;;) {
    mainpassstart();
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
