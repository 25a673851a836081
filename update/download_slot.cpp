// The background download in its single slot: startdownload connects and sends
// the request, polldownloads takes what has arrived and completes the slot once
// the whole body is there, giveupdownload is a caller's time-out.
#include "update/update.h"
#include "update/connection.h"
#include "update/screen_io.h"
#include "runtime/base/base.h"
#include "runtime/lifecycle/lifecycle.h"
#include "runtime/screen/screen.h"

DownloadSlot downloadslots[2];
std::string downloadslottext[2];
int32 downloadslotcount = 0;
int32 updateslot = 0;
float updatestarttime = 0;

int32 startdownload(const std::string &address) {
  int32 slot = 0;
  for (int32 i = 1; i <= downloadslotcount && !slot; i++)
    if (downloadslots[i].state == 0) slot = i;
  if (!slot) slot = downloadslotcount = downloadslotcount + 1;
  if (slot > 1) {
    vxg_screen(0, 0, 0, 0, 0, 1 | 4 | 8);
    screenprint("Too many active downloads!", true);
    sub_end();
  }
  int32 handle = openserver(addresshost(address));
  if (!handle) return 0;
  sendrequest(handle, address);
  downloadslots[slot].state = 1;
  downloadslots[slot].handle = handle;
  downloadslottext[slot].clear();
  return slot;
}

void polldownloads() {
  for (int32 i = 1; i <= downloadslotcount && i <= 1; i++) {
    DownloadSlot &s = downloadslots[i];
    if (s.state != 1 || !s.handle) continue;
    std::string &text = downloadslottext[i];
    takearrived(s.handle, text);
    uint64 length = 0;
    size_t bodystart = 0;
    bool known = responseheader(text, length, bodystart);
    // A body past the limit is dropped; the slot waits for its caller's time-out.
    if (text.size() > updatesettings.bodylimit + 65536 || (known && length > updatesettings.bodylimit)) {
      closeserver(s.handle);
      s.handle = 0;
      text.clear();
      continue;
    }
    if (known && text.size() - bodystart >= length) {
      text = text.substr(bodystart, (size_t)length);
      s.state = 2;
      closeserver(s.handle);
      s.handle = 0;
    }
  }
}

void giveupdownload(int32 &slot) {
  if (slot >= 1 && slot <= 1) {
    closeserver(downloadslots[slot].handle);
    downloadslots[slot].handle = 0;
    downloadslots[slot].state = 0;
  }
  slot = 0;
}
