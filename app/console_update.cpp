// The console road's side of the update check: the wait for the update list
// fetched at start-up, then the updater with console lines and keys.
#include "update/update.h"
#include "editor/core/editor.h"
#include <cmath>

void consoleupdatewait(int32 mode, const UpdateCaller &caller) {
  if (updateslot < 1 || updateslot > 1) return;
  Editor &ed = systemeditor();
  try {
    updatestarttime = (float)ed.host->timer();
    for (;;) {
      polldownloads();
      if (downloadslots[updateslot].state == 2) {
        selfupdate(ed, mode, caller);
        updateslot = 0;
        return;
      }
      if (std::fabs(ed.host->timer() - updatestarttime) >= 3) break;
      ed.host->limit(10);
    }
  } catch (const EditorRuntimeError &) {
  }
  if (updateslot) giveupdownload(updateslot);
}
