// The editor's first call: safe defaults, then the key map, the settings, the
// screen size, font and code page, the menus, the empty program and the
// editor's screen; then the recovery offer and the program named at start.
#include "editor/dialogs/dialogs.h"
#include "runtime/runtime.h"

namespace {

void defaultoptions(Editor &ed) {
  ed.settings.editorwidth = 80;
  ed.settings.editorheight = 25;
  ed.settings.autospacing = 1;
  ed.settings.autoindent = 1;
  ed.settings.indentsize = 4;
  ed.settings.customfont = 0;
  ed.settings.fontfile = DEFAULTFONTFILE;
  ed.settings.fontrowheight = 21;
  ed.settings.updatecheck = ed.settings.updateoncedaily = 1;
  ed.settings.updateautoapply = 0;  // updates are applied only when the user asks
  ed.settings.codepage = 0;
  ed.settings.undolimit = 100;
}

// Runs one settings step; a failure leaves the defaults and is kept for later.
template <class F> void settingsstep(Editor &ed, F step, int32 &failure) {
  try {
    step();
  } catch (const EditorRuntimeError &e) {
    ed.host->closefile(EDITORFILE);
    if (!failure) failure = e.err;
  }
}

}  // namespace

void editorsetup(Editor &ed) {
  ed.editorsetupdone = 1;
  // Defaults first, so that a bad settings file still leaves a working editor.
  defaultoptions(ed);
  bufferreset(ed);
  ed.program.editorunsaved = -1;
  ed.program.textchanged = 1;
  int32 failure = 0;
  settingsstep(
      ed, [&] { readkeymap(ed); }, failure);
  settingsstep(
      ed, [&] { readoptions(ed); }, failure);
  if (failure) defaultoptions(ed);
  applyscreensize(ed);
  settingsstep(
      ed, [&] { applycodepage(ed); }, failure);
  buildmenutable(ed);
  ed.program.editorpathseparator = ed.link.ostag == "WIN" ? "\\" : "/";
  showmousecursor(ed);
  buildaltletterscan(ed);
  // New programs are proposed in the folder zelv was started from, which the
  // runtime recorded before it entered the installation folder.
  ed.program.startdirectory = launch_folder().empty() ? currentdirectory() : launch_folder();
  ed.program.programpath = ed.program.startdirectory;
  setupscreen(ed);
  // The failure is reported by the next call, with the editor ready.
  if (failure) editorerror(failure);
}

void EditorServices::firstcall(Editor &ed) {
  editorsetup(ed);
  editorfirstload(ed);
}

void editorfirstload(Editor &ed) {
  recoverautosave(ed);
  const std::string &request = ed.call.request;
  if (ed.program.editorunsaved != 1 && !request.empty() && request[0] == (char)REQUEST_LOAD)
    loadstartprogram(ed, request);
}
