// The blocking download: a progress bar of 50 steps on the text screen, a
// reconnect after silence (at most ten), the Esc hint after a long silence, and
// the body kept in downloadbody and, when named, written to a file.
#include "update/update.h"
#include "update/connection.h"
#include "update/screen_io.h"
#include "runtime/base/base.h"
#include "runtime/io/io.h"
#include <cmath>

std::string downloadbody;

namespace {

constexpr int32 BARSTEPS = 50;
constexpr int32 RECONNECTS = 10;
const std::string STEP(1, (char)254);

// Writes the body as the whole content of the file: OPEN FOR OUTPUT cuts it to
// length 0, then it is written from its start in binary mode.
void writebody(const std::string &file) {
  int32 n = func_freefile();
  const uint8 *name = (const uint8 *)file.data();
  file_open_bytes(name, (int64)file.size(), OPEN_OUTPUT, 0, 0, n, 0, 0);
  sub_close(n, 1);
  file_open_bytes(name, (int64)file.size(), OPEN_BINARY, 0, 0, n, 0, 0);
  if (!downloadbody.empty()) file_number_write(n, 0, downloadbody.data(), (int32)downloadbody.size());
  sub_close(n, 1);
}

// The most a response may hold before its body is refused: the body limit and
// room for the header.
uint64 receivelimit() { return updatesettings.bodylimit + 65536; }

}  // namespace

int32 downloadfile(const std::string &address, const std::string &file) {
  screenprint("Downloading \"" + address + "\"", true);
  int32 reconnects = 0;
  std::string host = addresshost(address);
  double started = clockseconds();
  for (;;) {
    screenprint("[" + std::string(BARSTEPS, ' ') + "]", false);
    screenlocate(screenrow(), 2);
    pause(0.25);
    int32 handle = openserver(host);
    if (!handle) return 0;
    sendrequest(handle, address);
    double lastactivity = clockseconds();
    bool hintshown = false, known = false;
    int32 stepsdrawn = 0;
    std::string received;
    uint64 contentlength = 0;
    size_t bodystart = 0;
    for (;;) {
      pause(0.1);
      size_t before = received.size();
      takearrived(handle, received);
      if (received.size() != before) lastactivity = clockseconds();
      double silent = secondssince(lastactivity);
      if (silent > updatesettings.reconnectseconds && reconnects < RECONNECTS) {
        reconnects++;
        closeserver(handle);
        screenendline();
        vxs *n = vxs_str(reconnects);
        screenprint("Retry attempt" + std::string((const char *)n->chr, n->len) + "/10", true);
        vxs_free(n);
        break;
      }
      if (silent > updatesettings.hintseconds && !hintshown) {
        hintshown = true;
        int32 row = screenrow(), column = screencolumn();
        screenlocate(25, 1);
        screenprint("Download may still be active! To abort this download press the ESC key.", false);
        screenlocate(row, column);
        while (!keytext().empty()) {
        }
      }
      // Past the hint, a download that stays silent, or one that takes too long
      // however it trickles, ends as Esc would end it: no wait is without end.
      bool giveup = (hintshown && silent > updatesettings.giveupseconds) ||
                    secondssince(started) > updatesettings.downloadseconds;
      if (giveup || (hintshown && keytext() == "\x1b")) {
        screenendline();
        closeserver(handle);
        return 0;
      }
      if (known) {
        uint64 body = received.size() - bodystart;
        // A length of 0 is whole at once; it never divides.
        double due = contentlength ? std::nearbyint((double)body * BARSTEPS / (double)contentlength) : BARSTEPS;
        int32 steps = due < 0 ? 0 : due > BARSTEPS ? BARSTEPS : (int32)due;
        for (; stepsdrawn < steps; stepsdrawn++) screenprint(STEP, false);
      }
      known = responseheader(received, contentlength, bodystart);
      if (received.size() > receivelimit() || (known && contentlength > updatesettings.bodylimit)) {
        screenendline();
        closeserver(handle);
        return 0;
      }
      if (known && received.size() - bodystart == contentlength) {
        closeserver(handle);
        downloadbody = received.substr(bodystart, (size_t)contentlength);
        if (!file.empty()) writebody(file);
        for (; stepsdrawn < BARSTEPS; stepsdrawn++) screenprint(STEP, false);
        screenendline();
        return -1;
      }
    }
  }
}
