// Start-up of the screen subsystem and the display hold that font and mode
// changes take around their work.
#include <SDL/SDL.h>
#include "runtime/screen/screen.h"
#include "runtime/platform/platform.h"

fullscreen_mode_rect *fullscreen_modes = nullptr;
int32 fullscreen_mode_count = 0;
int32 fullscreen_any_size = 0;
SDL_PixelFormat *argb32_format = nullptr;
const uint32 screen10_levels[2][9] = {{0, 0, 0, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
                                      {0, 0x808080, 0xFFFFFF, 0, 0x808080, 0xFFFFFF, 0, 0x808080, 0xFFFFFF}};

void argb32_format_capture() {
  SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  if (!s) return;
  argb32_format = new SDL_PixelFormat(*s->format);
  argb32_format->palette = nullptr;
  SDL_FreeSurface(s);
}

void screen_init() {
  fonts_init();
  palettes_init();
  image_table_init();
  screen_write_hook = screen_page_write;
  screen_text_hook = screen_page_text;
  message_box_window_hook = window_message_box;
}

void display_hold_take() {
  int32 free_state = 0;
  display_hold.compare_exchange_strong(free_state, 1);
  threads_wake();  // the window loop grants the hold between its passes too
  while (!threads_wait_until([] { return display_hold == 2 || stop_program; }, 100)) {
  }
}
