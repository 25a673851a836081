// The Find dialog: the find text and the two options, stored on OK, then the
// search from the cursor.
#include "editor/dialogs/dialogs.h"

DialogEnd finddialog(Editor &ed) {
  std::string initial = selectedtext(ed);
  if (initial.empty()) initial = ed.search.findtext;
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 60, 8, "Find");
  DialogControl *c = d.controls;
  settextbox(c[1], 0, 2, "#Find What", initial);
  setcheckbox(c[2], 0, 5, "#Match Upper/Lowercase", ed.search.matchcase);
  setcheckbox(c[3], 0, 6, "#Whole Word", ed.search.wholeword);
  setbuttonrow(c[4], 8, OKCANCEL);
  if (!d.runokcancel(4)) return DIALOG_CANCELLED;
  ed.search.matchcase = (int16)c[2].selected;
  ed.search.wholeword = (int16)c[3].selected;
  ed.search.findtext = dialogtext(c[1].text);
  findnext(ed);
  return DIALOG_DONE;
}
