// The Code Layout dialog: auto spacing, auto indent and the indent size (0 to
// 64 spaces), stored in the first three fields of the settings file.
#include "editor/dialogs/dialogs.h"

SettingsChange codelayoutdialog(Editor &ed) {
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 60, 7, "Code Layout");
  DialogControl &spacing = d.controls[1], &indent = d.controls[2], &size = d.controls[3], &row = d.controls[4];
  setcheckbox(spacing, 0, 2, "#Auto Spacing & Upper/Lowercase Formatting", ed.settings.autospacing);
  setcheckbox(indent, 0, 4, "Auto #Indent -", ed.settings.autoindent);
  settextbox(size, 20, 4, "#Spacing", std::to_string(ed.settings.indentsize));
  setbuttonrow(row, 7, OKCANCEL);

  d.passcheck = [&](Dialog &) {
    std::string &t = dialogtext(size.text);
    numberfieldcheck(t, 2, true);
    if (!t.empty() && numberfieldvalue(t) > 64) t = "64";
  };
  if (!d.runokcancel(4)) return SETTINGS_KEPT;
  int32 newspacing = spacing.selected ? 1 : 0, newindent = indent.selected ? 1 : 0;
  const std::string &t = dialogtext(size.text);
  int32 newsize = t.empty() ? 4 : numberfieldvalue(t);
  if (newsize < 0 || newsize > 64) newsize = 4;
  // The settings are stored first, so a failed write changes nothing here.
  writeoptionbytes(OPTION_AUTOSPACING, optionint16(newspacing) + optionint16(newindent) + optionint16(newsize));
  SettingsChange result = SETTINGS_KEPT;
  if (ed.settings.autospacing != newspacing) ed.settings.autospacing = newspacing, result = SETTINGS_CHANGED;
  if (ed.settings.autoindent != newindent) ed.settings.autoindent = newindent, result = SETTINGS_CHANGED;
  if (ed.settings.indentsize != newsize) {
    ed.settings.indentsize = newsize;
    if (newindent) result = SETTINGS_CHANGED;
  }
  return result;
}
