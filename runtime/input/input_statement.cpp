// vxs_input: INPUT and LINE INPUT on the destination page. Keys come from the
// BIOS ring (INKEY$); each one is checked with the fields at once and taken back
// when the text would no longer fit. Backspace and refusals redraw the line from
// a copy of the page as it was when the statement began.
#include <SDL/SDL.h>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include "runtime/input/input_statement.h"
#include "runtime/base/errors.h"
#include "runtime/input/keyboard.h"
#include "runtime/base/string_store.h"
#include "runtime/base/thread_flags.h"
#include "runtime/platform/platform.h"
#include "runtime/screen/screen.h"

uint32 vxs_input_variabletypes[input_max_variables + 1];
void *vxs_input_variableoffsets[input_max_variables + 1];

namespace {

void sleep_ms(int32 ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void print_text(const std::string &t, int32 newline) {
  vxs *s = vxs_new_txt_len(t.data(), (uint32)t.size());
  vxs_print(s, newline);
  vxs_free(s);
}

// Image handles are negative record numbers: handle -5 belongs to record 5.
image_record *record_of_handle(int32 handle) { return image_at(-handle); }

// The size comes from the source alone, so both images must have the same dimensions and pixel
// size. Only pixels are copied; callers carry the cursor fields over themselves.
void copy_pixels(const image_record *from, image_record *to) {
  size_t bytes = (size_t)from->image_width * from->image_height * from->pixel_bytes;
  std::memcpy(to->image_data, from->image_data, bytes);
}

// The graphics cursor: the cell at the cursor exclusive-ored with the
// foreground colour, clipped to the page. Drawing it twice removes it.
struct graphics_cursor {
  bool drawn = false;

  static bool blinks(const image_record *im) { return im->font_number > 31 || im->pixel_bits >= 8; }

  // Cursor positions count from 1: with a font width of 8, column 3 starts at x = 16. A blinking
  // cursor is a bar one pixel wide, the other kind fills the cell. Removal works only if position,
  // font and colour are the same as when it was drawn.
  void toggle(image_record *im) {
    int32 fw = font_width[im->font_number], fh = font_height[im->font_number];
    if (fw == 0) fw = 1;
    int32 x0 = fw * (im->cursor_column - 1), y0 = fh * (im->cursor_row - 1);
    int32 w = blinks(im) ? 1 : fw;
    uint32 colour = im->fore_color;
    for (int32 y = y0; y < y0 + fh; y++) {
      if (y < 0 || y >= im->image_height) continue;
      for (int32 x = x0; x < x0 + w; x++) {
        if (x < 0 || x >= im->image_width) continue;
        size_t at = (size_t)y * im->image_width + x;
        if (im->pixel_bytes == 4) ((uint32 *)im->image_data)[at] ^= colour;
        else im->image_data[at] ^= (uint8)(colour & im->pixel_mask);
      }
    }
    drawn = !drawn;
  }

  void show(image_record *im) {
    // Bit 512 of the millisecond clock flips every 512 ms: at tick 300 the cursor is shown, at
    // tick 600 it is hidden. A cursor that does not blink is wanted at all times.
    bool want = !(blinks(im) && (SDL_GetTicks() & 512));
    if (want != drawn) toggle(im);
  }

  void remove(image_record *im) {
    if (drawn) toggle(im);
  }
};

}  // namespace

void vxs_input(int32 n, int32 newline) {
  if (new_error) return;
  if (n < 1 || n > input_max_variables) {
    error(5);
    return;
  }
  uint32 tmp_base = vxs_tmp_list_nexti;

  int32 saved_refresh = auto_refresh.exchange(1);
  int32 saved_source = func__source();
  int32 dest = func__dest();
  sub__source(dest);
  // The first copy keeps the page as it was at the start. The second is a work page on which
  // redraw assembles the line, so the destination receives the finished result in one copy.
  int32 first = func__copyimage(dest, 1);
  if (first == -1) error(516);
  int32 second = func__copyimage(dest, 1);
  if (second == -1) error(517);
  if (first == -1 || second == -1) return;

  image_record *im = dest_image.rec;
  int16 start_column = im->cursor_column, start_row = im->cursor_row;
  uint8 start_pending = im->newline_pending;
  uint8 saved_cursor_visible = im->cursor_visible;
  im->cursor_visible = 1;

  bool line_mode = (vxs_input_variabletypes[1] & input_type_string) && (vxs_input_variabletypes[1] & input_line_mode);
  input_clear_variables(n);
  std::string text;
  input_text_check(text, n, line_mode);

  // Reprints the accepted text over the page as it was at the start.
  auto redraw = [&]() {
    image_record *a = record_of_handle(first), *b = record_of_handle(second);
    copy_pixels(a, b);
    // print_text writes to the current destination, so the work page is selected for the reprint
    // and the real page afterwards. The cursor returns to its starting place first, and its
    // position after the text is carried back to the page.
    sub__dest(second);
    b->cursor_column = start_column;
    b->cursor_row = start_row;
    b->newline_pending = start_pending;
    if (!text.empty()) print_text(text, 0);
    sub__dest(dest);
    im = dest_image.rec;
    copy_pixels(b, im);
    im->cursor_column = b->cursor_column;
    im->cursor_row = b->cursor_row;
    im->newline_pending = b->newline_pending;
  };

  graphics_cursor cursor;
  int32 tab_spaces = 0;
  for (;;) {
    int32 key;
    if (tab_spaces) {
      tab_spaces--;
      key = ' ';
    } else {
      uint8 b[2];
      int32 got;
      key_wait_begin();
      for (;;) {
        if (!im->is_text) cursor.show(im);
        got = inkey_text(b);
        // Polling runs about every 10 ms, so temporary strings are released on each pass instead
        // of piling up while nobody types.
        vxs_cleanup(tmp_base, 0);
        // Only a one-byte result counts as a key; other lengths keep the wait going.
        if (stop_program || got == 1) break;
        sleep_ms(10);
      }
      key_wait_end();
      if (stop_program) return;
      key = b[0];
    }
    // Must come before any printing: once the cursor has moved, a second exclusive-or would hit
    // other pixels and leave the old mark behind.
    if (!im->is_text) cursor.remove(im);

    if (key == 7) {
      print_text(std::string(1, (char)7), 0);
      continue;
    }
    if (key == 10 || key == 11 || key == 12 || (key >= 28 && key <= 31)) continue;
    if (key == 9) {
      // Pads to the next multiple of 8 in the typed text, not on the screen: 3 characters give 5
      // spaces, 8 give 8. Each space then passes through the same check as a typed key.
      tab_spaces = 8 - (int32)(text.size() & 7);
      continue;
    }
    if (key == 8) {
      if (text.empty()) continue;
      text.pop_back();
      input_text_check(text, n, line_mode);
      redraw();
      continue;
    }
    if (key == 13) break;
    if (text.size() >= 255) continue;
    std::string typed = text + (char)key;
    // Printed before the check, so an accepted key needs no page copy; a refused one is wiped by
    // redraw.
    print_text(std::string(1, (char)key), 0);
    if (input_text_check(typed, n, line_mode)) {
      text = typed;
    } else {
      input_text_check(text, n, line_mode);  // the shorter field stays stored
      redraw();
    }
  }

  if (newline) print_text("", 1);
  im->cursor_visible = saved_cursor_visible;
  sub__freeimage(first, 1);
  sub__freeimage(second, 1);
  if (saved_refresh == 0) {
    // With refresh off at the start, -1 is set and the program waits until auto_refresh reads 0 or
    // the program is stopping.
    auto_refresh = -1;
    while (!threads_wait_until([] { return auto_refresh == 0 || stop_program; }, 100)) {
    }
  }
  sub__source(saved_source);
  vxs_cleanup(tmp_base, 0);
}
