// The Language dialog: the code page for character codes 128 to 255, applied
// to the character table at once and kept in the settings file.
#include "editor/dialogs/dialogs.h"
#include <cctype>

void languagedialog(Editor &ed) {
  Dialog d(ed);
  d.open();
  int32 w = ed.settings.editorwidth, h = ed.settings.editorheight;
  std::string names;
  for (int32 i = 1; i <= 27; i++) names += (i > 1 ? std::string(1, '\0') : "") + ed.link.codepagename[i];
  for (char &c : names) c = (char)std::toupper((unsigned char)c);
  centerpanel(ed, d.panel, w - 8, h - 6, "Language");
  DialogControl &list = d.controls[1], &row = d.controls[2];
  setlistbox(list, 0, 2, w - 12, h - 10, "Code Pages", names);
  list.selected = ed.settings.codepage ? ed.settings.codepage : 1;
  setbuttonrow(row, h - 6, std::string("#OK\0#Cancel", 11));

  d.owndrawing = [&](Dialog &dd) {
    ed.host->color(0, 7);
    printat(ed, dd.panel.y + 1, dd.panel.x + 2, "Code-page for ASCII-UNICODE mapping: (Default: CP437)");
  };
  bool ok = false;
  d.exittest = [&](Dialog &dd) {
    if (dd.key == "\x1b" || (dd.info != 0 && dd.focus == 3)) return true;
    ok = dd.key == "\r" || (dd.info != 0 && dd.focus == 2) || (dd.info == 1 && dd.focus == 1);
    return ok;
  };
  d.run();
  if (!ok) return;

  int32 k = list.selected < 0 ? -list.selected : list.selected;
  // The choice is stored first, so a failed write changes nothing here.
  writeoptionbytes(OPTION_CODEPAGE, optionint16(k));
  ed.settings.codepage = k;
  applycodepage(ed);
}
