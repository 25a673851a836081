// The Go To Line dialog: a line number of at most 8 digits, clamped into the
// program's lines when accepted.
#include "editor/dialogs/dialogs.h"

int32 gotolinedialog(Editor &ed) {
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 30, 5, "Go To Line");
  DialogControl &line = d.controls[1], &row = d.controls[2];
  line.kind = CONTROL_TEXT;
  line.cy = 2;
  line.label = dialogtextadd("#Line");
  line.text = dialogtextadd("");
  row.kind = CONTROL_BUTTONS;
  row.cy = 5;
  row.text = dialogtextadd(std::string("OK\0#Cancel", 10));
  row.defaultbutton = 1;

  d.passcheck = [&](Dialog &dd) {
    std::string &text = dialogtext(line.text);
    numberfieldcheck(text, 8, false);
    if (dd.focus != 1 && numberfieldvalue(text) < 1) text = "1";
  };
  bool accepted = false;
  d.exittest = [&](Dialog &dd) {
    if (dd.key == "\x1b" || (dd.focus == 3 && dd.info != 0)) return true;
    if (dd.key == "\r" || (dd.focus == 2 && dd.info != 0)) return accepted = true;
    return false;
  };
  d.run();
  if (accepted) {
    int32 v = numberfieldvalue(dialogtext(line.text));
    if (v < 1) v = 1;
    if (v > ed.linecount) v = ed.linecount;
    ed.cursory = v;
  }
  return 0;
}
