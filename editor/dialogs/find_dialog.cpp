// The Find dialog: the find text and the two options, stored on OK, then the
// search from the cursor.
#include "editor/dialogs/dialogs.h"

std::string finddialog(Editor &ed) {
  std::string initial = selectedtext(ed);
  if (initial.empty()) initial = ed.findtext;
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 60, 8, "Find");
  DialogControl *c = d.controls;
  c[1].kind = CONTROL_TEXT;
  c[1].cy = 2;
  c[1].label = dialogtextadd("#Find What");
  c[1].text = dialogtextadd(initial);
  c[1].scroll = (int32)initial.size();
  c[2].kind = CONTROL_CHECK;
  c[2].cy = 5;
  c[2].label = dialogtextadd("#Match Upper/Lowercase");
  c[2].selected = ed.matchcase;
  c[3].kind = CONTROL_CHECK;
  c[3].cy = 6;
  c[3].label = dialogtextadd("#Whole Word");
  c[3].selected = ed.wholeword;
  c[4].kind = CONTROL_BUTTONS;
  c[4].cy = 8;
  c[4].text = dialogtextadd(std::string("OK") + '\0' + "#Cancel");
  c[4].defaultbutton = 1;
  bool cancelled = false;
  d.exittest = [&](Dialog &dd) {
    cancelled = dd.key == "\x1b" || (dd.info && dd.focus == 5);
    return cancelled || dd.key == "\r" || (dd.info && dd.focus == 4);
  };
  d.run();
  if (cancelled) return "C";
  ed.matchcase = (int16)c[2].selected;
  ed.wholeword = (int16)c[3].selected;
  ed.findtext = dialogtext(c[1].text);
  findnext(ed);
  return "";
}
