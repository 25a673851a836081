// The editor's first call: the settings at their defaults, the menus, the empty
// program and the editor's screen.
#include "editor/core/editor.h"
#include <unistd.h>

namespace {

std::string currentfolder() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

} // namespace

void editorsetup(Editor &ed) {
  ed.editorsetupdone = 1;
  ed.editorwidth = 80;
  ed.editorheight = 25;
  ed.autospacing = 1;
  ed.autoindent = 1;
  ed.indentsize = 4;
  ed.customfont = 0;
  ed.fontfile = "c:\\windows\\fonts\\lucon.ttf";
  ed.fontrowheight = 21;
  ed.codepage = 0;
  ed.undolimit = 100;
  ed.host->width(ed.editorwidth, ed.editorheight);
  buildmenutable(ed);
  buildaltletterscan(ed);
  ed.editorpathseparator = ed.link.ostag == "WIN" ? "\\" : "/";
  showmousecursor(ed);
  ed.startdirectory = currentfolder();
  ed.programpath = ed.startdirectory;
  bufferreset(ed);
  ed.editorunsaved = -1;
  ed.textchanged = 1;
  setupscreen(ed);
}
