// The editor road: the request loop that hands the editor one request per call
// and gives each of its results to the compiler's check, one line at a time;
// the build and the start of a built program.
#include "app/app.h"
#include "compiler/compile.h"
#include "compiler/main/main.h"
#include "runtime/runtime.h"

namespace {

// The editor's three status rows cleared, the message on the first, the
// editor's page shown.
void showstarting() {
  EditorExchange &ex = compiler.editorexchange;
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
  EditorExchange &ex = compiler.editorexchange;
  MainModule &m = compiler.mainmodule;
  showstarting();
  // The shell becomes the program, so that the signal that ends the editor
  // reaches the program itself.
  std::string command = m.ostag == "LNX" ? "exec " + quotepath("./" + m.outputname + m.exeextension)
                                         : "\"\"" + m.outputname + m.exeextension + "\"\"";
  vxs *s = vxs_new_txt_len(command.data(), (uint32)command.size());
  if (ex.editorrunmode == 1) sub_shell3(s);
  else sub_shell(s, 1);
  vxs_free(s);
  new_error = 0;
  compilesetanswer(editorrequestof(REQUEST_CHECKPASSED));
}

// RESULT_BUILD: the name, the build, the run.
void buildandrun() {
  EditorExchange &ex = compiler.editorexchange;
  MainModule &m = compiler.mainmodule;
  if (!ex.editorbuilt) {
    std::string name = freeoutputname(ex.lastreply, m.exeextension);
    if (name.empty()) {
      compilesetanswer(errorrequest(0, "CANNOT CREATE " + m.quotechar + ex.lastreply + m.exeextension + m.quotechar +
                                           " BECAUSE THE FILE IS ALREADY IN USE!"));
      return;
    }
    m.outputname = name;
    if (name != ex.lastreply) {
      compilesetanswer(editorrequestof(REQUEST_NEWNAME, name));
      return;
    }
    if (!compilebuild(name)) return;
    ex.editorbuilt = 1;
  }
  if (ex.editorrunmode == 2) {
    compilesetanswer(editorrequestof(REQUEST_BUILT));
    return;
  }
  runprogram();
}

// One editor result; false for a result that is not part of the protocol.
bool editorresult(int32 result) {
  const std::string &reply = compiler.editorexchange.lastreply;
  switch (result) {
    case RESULT_NEWCHECK: compilecheckstart(reply); return true;
    case RESULT_NEXTLINE: compilechecknext(reply); return true;
    case RESULT_ALLSENT: compilecheckallsent(); return true;
    case RESULT_BUILD: buildandrun(); return true;
  }
  return false;
}

// Input the editor must answer at once: a key, a window close, the program's end.
bool editorinputwaiting() { return bios_ring_room() < 15 || (exit_requests & 1) || stop_program; }

// The line after one that ends in "_": the editor is asked for it with
// REQUEST_CONTINUATION; a failure phase it sets on the way does not outlast it.
std::string editorcontinuation() {
  EditorMessage &m = editormessage;
  m.request = editorrequestof(REQUEST_CONTINUATION);
  m.reply.clear();
  if (m.editormain) m.editormain();
  m.errorcode = 0;
  return m.reply;
}

}  // namespace

void editorroad() {
  CompilerState &c = compiler;
  EditorExchange &ex = compiler.editorexchange;
  MainModule &m = compiler.mainmodule;
  if (!editormessage.editormain) {
    consoleprint("ZELV COMPILER V" + m.versiontext);
    consoleprint("The editor is not part of this build; compile with: zelv -c file.bas");
    return;
  }
  c.linefed = 1;
  compilesetcontinuation(editorcontinuation);
  // Typing never waits for the check: a check in hand is left for the key.
  compilesetinterrupt(editorinputwaiting);
  compilesetanswer(m.commandlinefile.empty() ? "" : editorrequestof(REQUEST_LOAD, m.commandlinefile));
  for (;;) {
    editormessage.request = compileanswer();
    int32 result = 0;
    try {
      result = editormessage.editormain();
    } catch (const InternalCompilerError &e) {
      // A run-time failure inside the editor goes back to it; the error code
      // stays set so that the editor's next call shows its box.
      editorruntimeerror(e.err, e.place);
      continue;
    }
    editormessage.errorcode = 0;
    if (result == 0) {
      c.linefed = 0;
      consoleroad();
      return;
    }
    ex.lastreply = editormessage.reply;
    if (!editorresult(result)) {
      consoleprint("Invalid IDE message");
      return;
    }
  }
}
