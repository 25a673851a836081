// One call of editormain: the request, then the editor loop of pass ends and
// passes until a result is ready: a new check after a change, the next line of
// the check on a quiet pass, or a build and run.
#include "editor/core/editor.h"

namespace {

// Until the File menu exists, closing the window ends the program.
void endonclose(Editor &ed) { ed.host->endprogram(); }

// The program's name for a build: without its ".bas", or "untitled" and the
// instance's suffix.
std::string buildname(const Editor &ed) {
  if (ed.programname.empty()) return "untitled" + ed.link.instancesuffix;
  return ed.programname.size() > 4 ? ed.programname.substr(0, ed.programname.size() - 4) : std::string();
}

} // namespace

void (*editorexitcommand)(Editor &ed) = endonclose;

int32 editormain(Editor &ed) {
  ed.call = EditorCall();
  int32 result = 0;
  if (handlerequest(ed, result)) return result;
  return editorloop(ed);
}

void redrawpass(Editor &ed) {
  EditorHost &h = *ed.host;
  h.showcursor(false);
  drawtitlerow(ed);
  if (ed.overwritemode) h.cursorshape(0, 31);
  else h.cursorshape(8, 8);
  if (ed.call.checkfailed) showcompileerror(ed);
  if (ed.textchanged) showstatustext(ed, "...");
  drawtextwindow(ed);
  h.showcursor(true);
  h.pcopy(3, 0);
}

int32 recordchange(Editor &ed) {
  ed.textchanged = 0;
  ed.editorunsaved = ed.editorunsaved == -1 ? 0 : 1;
  return startcheck(ed);
}

bool runstep(Editor &ed, int32 &result) {
  if (ed.call.checkfailed) return false;
  if (!ed.call.checkpassed) {
    ed.runrequested = 1;
    ed.host->showcursor(false);
    showstatustext(ed, "Checking program... (editing program will cancel request)");
    drawtextwindow(ed);
    ed.host->showcursor(true);
    ed.host->pcopy(3, 0);
    return false;
  }
  ed.host->showcursor(false);
  if (ed.link.editorbuilt && ed.link.editorrunmode == 2) {
    showstatustext(ed, "Already created " + executabletext(ed) + "!");
    return false;
  }
  if (ed.link.editorbuilt) showstatustext(ed, "Starting program...");
  else showstatustext(ed, "Creating " + executabletext(ed) + "...");
  ed.host->pcopy(3, 0);
  ed.link.editorreply = buildname(ed);
  result = RESULT_BUILD;
  return true;
}

int32 editorloop(Editor &ed) {
  EditorCall &call = ed.call;
  EditorHost &h = *ed.host;
  for (;;) {
    // The pass end.
    if (!call.skipredraw) redrawpass(ed);
    if (ed.textchanged) return recordchange(ed);
    call.inputseen = 0;
    // Passes until one has input.
    for (;;) {
      if (applypendinglayout(ed)) call.inputseen = 1;
      if (h.exitrequests() & 1) {
        editorexitcommand(ed);
        call.inputseen = 1;
      }
      call.passkey = h.inkey();
      if (!call.passkey.empty()) call.inputseen = 1;
      if (call.inputseen) break;
      if (ed.checkrunning && call.feedpending) return feednextline(ed);
      h.limit(16);
    }
    call.skipredraw = 0;
  }
}
