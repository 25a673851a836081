// The File menu's commands: New, Open, Save, Save As and Exit, and the save
// question that keeps unsaved work from being dropped unasked.
#include "editor/dialogs/dialogs.h"
#include <cstdio>

namespace {

// The name offered for an untitled program; each instance offers its own.
std::string untitledname(const Editor &ed) { return "untitled" + ed.link.instancesuffix + ".bas"; }

std::string programfile(const Editor &ed) {
  return ed.program.programpath + ed.program.editorpathseparator + ed.program.programname;
}

void openingstep(Editor &ed) { ed.host->pcopy(2, 0); }

}  // namespace

bool offertosave(Editor &ed) {
  // The box, then the editor's page back.
  BoxAnswer answer = ed.services->asksavenow(ed);
  if (answer == ANSWER_CANCEL) return false;
  if (answer != ANSWER_YES) return true;
  if (!ed.program.programname.empty()) {
    ed.services->saveprogram(ed, programfile(ed));
    return true;
  }
  DialogEnd end = saveasdialog(ed, untitledname(ed));
  restorescreen(ed);
  return end != DIALOG_CANCELLED;
}

void newcommand(Editor &ed) {
  openingstep(ed);
  if (ed.program.editorunsaved == 1 && !offertosave(ed)) return;
  ed.program.editorunsaved = -1;
  bufferreset(ed);
  ed.view.viewx = ed.view.viewy = ed.view.cursorx = ed.view.cursory = 1;
  ed.view.selecting = 0;
  ed.program.programname.clear();
  ed.host->title("ZELV");
  ed.program.textchanged = 1;
  ed.undo.undofirst = 0;
  restorescreen(ed);
}

void opencommand(Editor &ed) {
  openingstep(ed);
  if (ed.program.editorunsaved == 1 && !offertosave(ed)) return;
  if (opendialog(ed) != DIALOG_CANCELLED) {
    ed.program.editorunsaved = -1;
    ed.program.textchanged = 1;
    ed.program.pendingguard = 2;
    ed.undo.undofirst = 0;
  }
  restorescreen(ed);
}

void savecommand(Editor &ed) {
  openingstep(ed);
  if (ed.program.programname.empty()) saveasdialog(ed, untitledname(ed));
  else ed.services->saveprogram(ed, programfile(ed));
  restorescreen(ed);
}

void saveascommand(Editor &ed) {
  openingstep(ed);
  saveasdialog(ed, ed.program.programname.empty() ? untitledname(ed) : ed.program.programname);
  restorescreen(ed);
}

void leaveeditor(Editor &ed) {
  if (ed.program.editorunsaved == 1 && !offertosave(ed)) {
    // A close at the question where nobody can answer it (a headless run
    // whose script is used up) would ask again for ever: the editor ends
    // without saving and keeps the marker, so the next start offers the
    // work from the auto-saved backup.
    if (ed.closepending && ed.host->unattended()) {
      std::fputs("Program is not saved: the next start offers it from the auto-saved backup\n", stderr);
      ed.host->endprogram();
    }
    return;
  }
  // An empty marker: the next start offers no recovery.
  editorfileopen(autosavefilename(ed), EDITORFILE_OUTPUT);
  editorfileclose();
  ed.host->endprogram();
}
