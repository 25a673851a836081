// The Code Layout dialog: auto spacing, auto indent and the indent size (0 to
// 64 spaces), stored in the first three fields of the settings file.
#include "editor/dialogs/dialogs.h"

int32 codelayoutdialog(Editor &ed) {
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 60, 7, "Code Layout");
  DialogControl &spacing = d.controls[1], &indent = d.controls[2], &size = d.controls[3], &row = d.controls[4];
  spacing.kind = CONTROL_CHECK;
  spacing.cy = 2;
  spacing.label = dialogtextadd("#Auto Spacing & Upper/Lowercase Formatting");
  spacing.selected = ed.autospacing;
  indent.kind = CONTROL_CHECK;
  indent.cy = 4;
  indent.label = dialogtextadd("Auto #Indent -");
  indent.selected = ed.autoindent;
  std::string text = std::to_string(ed.indentsize);
  size.kind = CONTROL_TEXT;
  size.cx = 20, size.cy = 4;
  size.label = dialogtextadd("#Spacing");
  size.text = dialogtextadd(text);
  size.scroll = (int32)text.size();
  row.kind = CONTROL_BUTTONS;
  row.cy = 7;
  row.text = dialogtextadd(std::string("OK\0#Cancel", 10));
  row.defaultbutton = 1;

  d.passcheck = [&](Dialog &) {
    std::string &t = dialogtext(size.text);
    numberfieldcheck(t, 2, true);
    if (!t.empty() && numberfieldvalue(t) > 64) t = "64";
  };
  bool accepted = false;
  d.exittest = [&](Dialog &dd) {
    if (dd.key == "\x1b" || (dd.focus == 5 && dd.info != 0)) return true;
    if (dd.key == "\r" || (dd.focus == 4 && dd.info != 0)) return accepted = true;
    return false;
  };
  d.run();
  if (!accepted) return 0;
  int32 newspacing = spacing.selected ? 1 : 0, newindent = indent.selected ? 1 : 0;
  const std::string &t = dialogtext(size.text);
  int32 newsize = t.empty() ? 4 : numberfieldvalue(t);
  if (newsize < 0 || newsize > 64) newsize = 4;
  // The settings are stored first, so a failed write changes nothing here.
  writeoptionbytes(1, optionint16(newspacing) + optionint16(newindent) + optionint16(newsize));
  int32 result = 0;
  if (ed.autospacing != newspacing) ed.autospacing = newspacing, result = 1;
  if (ed.autoindent != newindent) ed.autoindent = newindent, result = 1;
  if (ed.indentsize != newsize) {
    ed.indentsize = newsize;
    if (newindent) result = 1;
  }
  return result;
}
