// The editor's side of the update check: the updater's caller values for the
// editor, and the update poll of each pass of the editor loop.
#include "update/update.h"
#include "editor/core/editor.h"
#include <cmath>

UpdateCaller editorupdatecaller(const Editor &ed) {
  UpdateCaller c;
  c.instance = ed.link.instancesuffix.empty() ? 1 : 2;  // the first instance has no suffix
  c.autoapply = ed.updateautoapply;
  c.executable = "zelv" + ed.link.exeextension;
  return c;
}

bool editorupdatepoll(Editor &ed) {
  if (updateslot < 1 || updateslot > 1) return false;
  polldownloads();
  if (downloadslots[updateslot].state == 2) {
    selfupdate(ed, 0, editorupdatecaller(ed));
    updateslot = 0;
    return true;
  }
  if (std::fabs(ed.host->timer() - updatestarttime) >= 5) giveupdownload(updateslot);
  return false;
}
