// The New SUB/FUNCTION dialog: a name, then the routine's skeleton appended
// after the last line with the view on its header and the cursor in its body.
#include "editor/dialogs/dialogs.h"

void newsubdialog(Editor &ed, const std::string &kind) {
  std::string initial = selectedtext(ed);
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 60, 5, "New " + kind);
  DialogControl *c = d.controls;
  settextbox(c[1], 0, 2, "#Name", initial);
  setbuttonrow(c[2], 5, OKCANCEL);
  if (!d.runokcancel(2)) return;
  int32 n = ed.text.linecount;
  std::string blank, header = kind + " " + dialogtext(c[1].text), end = "END " + kind;
  buffersetline(ed, n + 1, blank);
  buffersetline(ed, n + 2, header);
  ed.view.viewy = n + 2;
  buffersetline(ed, n + 3, blank);
  ed.view.cursory = n + 3;
  buffersetline(ed, n + 4, end);
  ed.view.cursorx = 1;
  ed.view.viewx = 1;
  ed.program.textchanged = 1;
}
