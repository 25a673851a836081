// The New SUB/FUNCTION dialog: a name, then the routine's skeleton appended
// after the last line with the view on its header and the cursor in its body.
#include "editor/dialogs/dialogs.h"

void newsubdialog(Editor &ed, const std::string &kind) {
  std::string initial = selectedtext(ed);
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 60, 5, "New " + kind);
  DialogControl *c = d.controls;
  c[1].kind = CONTROL_TEXT;
  c[1].cy = 2;
  c[1].label = dialogtextadd("#Name");
  c[1].text = dialogtextadd(initial);
  c[1].scroll = (int32)initial.size();
  c[2].kind = CONTROL_BUTTONS;
  c[2].cy = 5;
  c[2].text = dialogtextadd(std::string("OK") + '\0' + "#Cancel");
  c[2].defaultbutton = 1;
  bool cancelled = false;
  d.exittest = [&](Dialog &dd) {
    cancelled = dd.key == "\x1b" || (dd.info && dd.focus == 3);
    return cancelled || dd.key == "\r" || (dd.info && dd.focus == 2);
  };
  d.run();
  if (cancelled) return;
  int32 n = ed.linecount;
  std::string blank, header = kind + " " + dialogtext(c[1].text), end = "END " + kind;
  buffersetline(ed, n + 1, blank);
  buffersetline(ed, n + 2, header);
  ed.viewy = n + 2;
  buffersetline(ed, n + 3, blank);
  ed.cursory = n + 3;
  buffersetline(ed, n + 4, end);
  ed.cursorx = 1;
  ed.viewx = 1;
  ed.textchanged = 1;
}
