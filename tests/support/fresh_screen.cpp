// The runtime's screen as a test starts it (see fresh_screen.h).
#include "tests/support/fresh_screen.h"
#include "runtime/runtime.h"

void fresh_text_screen() {
  static bool started = false;
  if (!started) {
    strings_init();
    screen_init();
    started = true;
  } else {
    image_free_all();
  }
  new_error = 0;
  pending_width[0] = 80, pending_width[1] = 25, pending_width[2] = 16;
  vxg_screen(0, 0, 0, 0, 0, 1);
  new_error = 0;
}
