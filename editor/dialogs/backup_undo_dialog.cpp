// The Backup/Undo dialog: the undo ring's size limit, 10 to 2000 megabytes; a
// lower limit empties the ring.
#include "editor/dialogs/dialogs.h"

SettingsChange backupundodialog(Editor &ed) {
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 50, 5, "Backup/Undo");
  DialogControl &limit = d.controls[1], &row = d.controls[2];
  settextbox(limit, 0, 2, "#Undo buffer limit (10-2000MB)", std::to_string(ed.settings.undolimit));
  setbuttonrow(row, 5, OKCANCEL);

  d.passcheck = [&](Dialog &dd) {
    std::string &t = dialogtext(limit.text);
    numberfieldcheck(t, 4, false);
    if (dd.focus == 1) return;
    int32 v = numberfieldvalue(t);
    if (v < 10) t = "10";
    if (v > 2000) t = "2000";
  };
  if (!d.runokcancel(2)) return SETTINGS_KEPT;
  int32 v = numberfieldvalue(dialogtext(limit.text));
  if (v < 10) v = 10;
  if (v > 2000) v = 2000;
  // The setting is stored first, so a failed write changes nothing here.
  std::string bytes = optionint16(v) + optionint16(v >> 16);
  writeoptionbytes(OPTION_UNDOLIMIT, bytes);
  if (v < ed.settings.undolimit) {
    editorfileopen(undofilename(ed), EDITORFILE_OUTPUT);
    editorfileclose();
    ed.undo.undofirst = 0;
    ed.undo.undocurrent = 0;
  }
  ed.settings.undolimit = v;
  return SETTINGS_CHANGED;
}
