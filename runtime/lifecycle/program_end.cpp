// The ends of a program: END with its "Press any key to continue" wait, _EXIT,
// and the "Critical Error" end of a fatal error.
//
// The program thread never dies by force: end marks it as ended, waits for the
// window thread's shutdown to set stop_program, and unwinds to the thread's root
// with program_thread_unwind.
#include "runtime/lifecycle/program_end.h"
#include "runtime/lifecycle/event_check.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/timing.h"
#include "runtime/base/string_store.h"
#include "runtime/input/keyboard.h"
#include "runtime/input/mouse.h"
#include "runtime/screen/screen.h"
#include "runtime/io/io.h"
#include "runtime/platform/platform.h"

void fatal_error_end(const char *text, const char *caption) {
  message_box(text, caption, BOX_OK);
  files_flush_all();
  process_exit_now(1);
}

// INKEY$ until it is empty; true when it returned a key.
static bool inkey_read() {
  vxs *key = vxs_inkey();
  bool got = key->len > 0;
  vxs_free(key);
  return got;
}

void sub_end() {
  sub_close(0, 0);
  // Held writes that fail at this last close are END's error: the program's
  // handler or the error box hears of it before the program ends.
  if (new_error) handle_pending_error();
  new_error = 0;
  exit_enabled = 0;
  image_ref_set(dest_image, display_image.index);
  image_record *page = dest_image.rec;
  int32 rows = page->image_height;
  if (!page->is_text) {
    int32 cell = font_height[page->font_number];
    rows = cell > 0 ? page->image_height / cell : 1;
  }
  if (rows < 1) rows = 1;
  vxg_sub_view_print(rows, rows, 1);
  vxs_print(nothingstring, 1);
  vxs *prompt = vxs_new_txt("Press any key to continue");
  vxs_print(prompt, 0);
  vxs_free(prompt);
  while (inkey_read()) runtime_clock.sleep_ms(0);
  auto_refresh = 1;
  key_wait_begin();
  for (;;) {
    runtime_clock.sleep_ms(1);
    if (stop_program) {
      key_wait_end();
      end();
    }
    if (inkey_read()) break;
  }
  key_wait_end();
  close_program = 1;
  end();
}

// One atomic exchange, so that no request arriving in between is lost.
int32 func__exit() {
  exit_enabled = 1;
  return exit_requests.exchange(0);
}
