// Start-up of the screen subsystem and the display hold that font and mode
// changes take around their work.
#include <SDL/SDL.h>
#include "runtime/screen/screen.h"
#include "runtime/platform/platform.h"

void screen_init() {
  fonts_init();
  palettes_init();
  image_table_init();
  screen_write_hook = screen_page_write;
  message_box_window_hook = window_message_box;
}

void display_hold_take() {
  int32 free_state = 0;
  display_hold.compare_exchange_strong(free_state, 1);
  threads_wake();  // the window loop grants the hold between its passes too
  while (!threads_wait_until([] { return display_hold == 2 || stop_program; }, 100)) {
  }
}
