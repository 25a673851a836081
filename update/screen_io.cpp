// The downloader's text screen, keys and clock over the runtime.
#include "update/screen_io.h"
#include "runtime/runtime.h"

void vxs_print(vxs *s, int32 newline);

void screenprint(const std::string &text, bool newline) {
  vxs *s = vxs_new_txt_len(text.data(), (uint32)text.size());
  makefit(s);
  vxs_print(s, newline ? 1 : 0);
  vxs_free(s);
}

void screenendline() { screenprint("", true); }

void screenlocate(int32 row, int32 column) { vxg_sub_locate(row, column, 0, 0, 0, 3); }
int32 screenrow() { return func_csrlin(); }
int32 screencolumn() { return func_pos(0); }

std::string keytext() {
  vxs *k = vxs_inkey();
  // The length is passed explicitly so that a zero byte inside a key code does not cut the text,
  // and the copy is made before k is freed.
  std::string t = k ? std::string((const char *)k->chr, k->len) : std::string();
  if (k) vxs_free(k);
  return t;
}

double clockseconds() { return func_timer(0.001, 1); }

double secondssince(double then) {
  double d = clockseconds() - then;
  // The clock restarts at midnight: from 86390 to 5, d is -86385 and the result 15. Whole days are
  // lost, so spans must stay under 24 hours.
  return d < 0 ? d + 86400 : d;
}

void pause(double seconds) { sub__delay(seconds); }
