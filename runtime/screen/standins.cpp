// Stand-ins for neighbouring entry points that the screen code calls before
// their own subsystems provide them. Weak, so the real definitions win.
#include <atomic>
#include "runtime/screen/screen.h"
#include "runtime/core/core.h"

#define WEAK __attribute__((weak))

// Display refresh.
WEAK std::atomic<int32> window_drawn{0};

// SCREEN: only makes page 0 of the mode the destination, source and display.
WEAK void vxg_screen(int32 mode, int32 colour_switch, int32 active_page, int32 visual_page, int32 fifth,
                     int32 passed) {
  static const struct { int32 mode, w, h; } sizes[] = {{0, 80, 25},   {1, 320, 200}, {2, 640, 200},
                                                      {7, 320, 200}, {8, 640, 200}, {9, 640, 350},
                                                      {10, 640, 350}, {11, 640, 480}, {12, 640, 480},
                                                      {13, 320, 200}};
  if (!(passed & 1)) return;
  for (auto &s : sizes) {
    if (s.mode != mode) continue;
    int32 index = image_new(s.w, s.h, mode);
    if (!index) return;
    for (int32 p = 0; p < page_count; p++)
      if (page_table[p]) image_free_record(page_table[p]);
    for (int32 p = 0; p < page_count; p++) page_table[p] = 0;
    image_at(index)->image_flags |= IMAGE_IS_PAGE;
    page_table[0] = index;
    image_ref_set(dest_image, index);
    image_ref_set(source_image, index);
    image_ref_set(display_image, index);
    return;
  }
  error(5);
}

WEAK void vxg_sub_color(uint32 foreground, uint32 background, uint32 border, int32 passed) {
  if (passed & 1) dest_image->fore_color = foreground;
  if (passed & 2) dest_image->back_color = background;
}

// CLS: clears the destination page with its background colour (or the given one).
WEAK void sub_cls(int32 method, uint32 colour, int32 mask) {
  image_record *im = dest_image.rec;
  if (mask & 2) im->back_color = colour;
  if (im->is_text) {
    uint16 cell = (uint16)(32 | ((im->fore_color & 15) | (im->back_color & 7) << 4) << 8);
    uint16 *cells = (uint16 *)im->image_data;
    for (int32 i = 0; i < im->image_width * im->image_height; i++) cells[i] = cell;
  } else {
    box_fill_pixels(0, 0, im->image_width - 1, im->image_height - 1, im->back_color);
  }
  im->cursor_row = im->print_top_row;
  im->cursor_column = 1;
  im->newline_pending = 0;
}

// VIEW PRINT: the text viewport rows, cursor to its top.
WEAK void vxg_sub_view_print(int32 top, int32 bottom, int32 mask) {
  image_record *im = dest_image.rec;
  if (mask & 1) im->print_top_row = (int16)top, im->print_bottom_row = (int16)bottom;
  im->cursor_row = im->print_top_row;
  im->cursor_column = 1;
  im->newline_pending = 0;
}

// Sound and printing.
WEAK void tone_queue_add(double frequency, double duration, uint8 wait) {}
WEAK void sub__printimage(int32 image) {}

// The display refresh, until it exists.
WEAK void display_refresh() {}
