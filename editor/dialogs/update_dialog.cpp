// The Update dialog: whether to check for updates, only once a day, and
// whether to apply them, stored at their own bytes of the settings file.
#include "editor/dialogs/dialogs.h"

int32 updatedialog(Editor &ed) {
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 40, 8, "Update");
  struct Box {
    int32 cx, cy;
    const char *label;
    int32 &value;
  } boxes[] = {{0, 2, "#Check for updates:", ed.updatecheck},
               {8, 4, "#Only check once per day", ed.updateoncedaily},
               {8, 6, "#Automatically apply updates", ed.updateautoapply}};
  for (int32 i = 0; i < 3; i++) {
    DialogControl &c = d.controls[i + 1];
    c.kind = CONTROL_CHECK;
    c.cx = boxes[i].cx, c.cy = boxes[i].cy;
    c.label = dialogtextadd(boxes[i].label);
    c.selected = boxes[i].value;
  }
  DialogControl &row = d.controls[4];
  row.kind = CONTROL_BUTTONS;
  row.cy = 8;
  row.text = dialogtextadd(std::string("OK\0#Cancel", 10));
  row.defaultbutton = 1;

  bool accepted = false;
  d.exittest = [&](Dialog &dd) {
    if (dd.key == "\x1b" || (dd.focus == 5 && dd.info != 0)) return true;
    if (dd.key == "\r" || (dd.focus == 4 && dd.info != 0)) return accepted = true;
    return false;
  };
  d.run();
  if (!accepted) return 0;
  std::string bytes;
  for (int32 i = 1; i <= 3; i++) bytes += optionint16(d.controls[i].selected ? 1 : 0);
  // The settings are stored first, so a failed write changes nothing here.
  writeoptionbytes(1039, bytes);
  for (int32 i = 0; i < 3; i++) boxes[i].value = d.controls[i + 1].selected ? 1 : 0;
  return 0;
}
