// The Update dialog: whether to check for updates, only once a day, and
// whether to apply them, stored at their own bytes of the settings file.
#include "editor/dialogs/dialogs.h"

void updatedialog(Editor &ed) {
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 40, 8, "Update");
  struct Box {
    int32 cx, cy;
    const char *label;
    int32 &value;
  } boxes[] = {{0, 2, "#Check for updates:", ed.settings.updatecheck},
               {8, 4, "#Only check once per day", ed.settings.updateoncedaily},
               {8, 6, "#Automatically apply updates", ed.settings.updateautoapply}};
  for (int32 i = 0; i < 3; i++)
    setcheckbox(d.controls[i + 1], boxes[i].cx, boxes[i].cy, boxes[i].label, boxes[i].value);
  setbuttonrow(d.controls[4], 8, OKCANCEL);

  if (!d.runokcancel(4)) return;
  std::string bytes;
  for (int32 i = 1; i <= 3; i++) bytes += optionint16(d.controls[i].selected ? 1 : 0);
  // The settings are stored first, so a failed write changes nothing here.
  writeoptionbytes(OPTION_UPDATECHECK, bytes);
  for (int32 i = 0; i < 3; i++) boxes[i].value = d.controls[i + 1].selected ? 1 : 0;
}
