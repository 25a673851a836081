// The Go To Line dialog: a line number of at most 8 digits, clamped into the
// program's lines when accepted.
#include "editor/dialogs/dialogs.h"

void gotolinedialog(Editor &ed) {
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 30, 5, "Go To Line");
  DialogControl &line = d.controls[1], &row = d.controls[2];
  settextbox(line, 0, 2, "#Line", "");
  setbuttonrow(row, 5, OKCANCEL);

  d.passcheck = [&](Dialog &dd) {
    std::string &text = dialogtext(line.text);
    numberfieldcheck(text, 8, false);
    if (dd.focus != 1 && numberfieldvalue(text) < 1) text = "1";
  };
  if (d.runokcancel(2)) {
    int32 v = numberfieldvalue(dialogtext(line.text));
    if (v < 1) v = 1;
    if (v > ed.text.linecount) v = ed.text.linecount;
    ed.view.cursory = v;
  }
}
