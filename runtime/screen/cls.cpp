// CLS: clears the whole page, the graphics viewport or the text viewport's rows,
// homes the text cursor and, on graphics pages, centres the pen.
#include <cstring>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

namespace {

// Every pixel of a 32-bit page is written as it is: no blending for a clear.
struct blend_suspended {
  // The record is borrowed and must outlive the guard.
  image_record *im;
  uint8 saved;
  // The destructor puts the saved value back however the scope is left, so a clear never changes
  // the page's own blending setting.
  explicit blend_suspended(image_record *i) : im(i), saved(i->blend_off) { im->blend_off = 1; }
  ~blend_suspended() { im->blend_off = saved; }
};

// Rows are 1-based and clamped to the page. A range that ends up empty writes nothing.
void text_rows_clear(image_record *im, int32 first, int32 last, uint16 cell) {
  if (first < 1) first = 1;
  if (last > im->image_height) last = im->image_height;
  uint16 *cells = (uint16 *)im->image_data;
  for (int32 r = first; r <= last; r++)
    for (int32 c = 0; c < im->image_width; c++) cells[(size_t)(r - 1) * im->image_width + c] = cell;
  // The marks go with the characters, or a blank cell would keep the mark of the text it replaced.
  // The test keeps a negative row count from turning into a huge size_t.
  if (first <= last)
    cell_marks_clear(im, (size_t)(first - 1) * im->image_width, (size_t)(last - first + 1) * im->image_width);
}

void graphics_page_clear(image_record *im, uint32 colour) {
  if (im->pixel_bytes == 1) {
    memset(im->image_data, (uint8)(colour & im->pixel_mask), (size_t)im->image_width * im->image_height);
    return;
  }
  blend_suspended b(im);
  box_fill_pixels(0, 0, im->image_width - 1, im->image_height - 1, colour);
}

void graphics_viewport_clear(image_record *im, uint32 colour) {
  if (!im->coordinate_mode) {
    graphics_page_clear(im, colour);
    return;
  }
  blend_suspended b(im);
  box_fill(im->window_left, im->window_top, im->window_right, im->window_bottom, colour);
}

void graphics_text_rows_clear(image_record *im, uint32 colour) {
  int32 fh = font_height[page_font(im)];
  // Text row r covers pixel rows (r - 1) * fh to r * fh - 1: rows 2 to 4 of a 16-pixel font are 16
  // to 63.
  int64 y1 = (int64)(im->print_top_row - 1) * fh, y2 = (int64)im->print_bottom_row * fh - 1;
  if (y1 < 0) y1 = 0;
  if (y2 >= im->image_height) y2 = im->image_height - 1;
  if (y1 > y2) return;
  blend_suspended b(im);
  box_fill_pixels(0, (int32)y1, im->image_width - 1, (int32)y2, colour);
}

void pen_to_viewport_centre(image_record *im) {
  float w = (float)(im->viewport_x2 - im->viewport_x1 + 1), h = (float)(im->viewport_y2 - im->viewport_y1 + 1);
  float x = w / 2, y = h / 2;
  // The pen is kept in window coordinates here, so the scale and shift that CIRCLE applies are
  // undone.
  if (im->coordinate_mode == 2) {
    x = (x - im->window_shift_x) / im->window_scale_x;
    y = (y - im->window_shift_y) / im->window_scale_y;
  }
  im->pen_x = x, im->pen_y = y;
}

}  // namespace

void sub_cls(int32 method, uint32 colour, int32 mask) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  if (mask & 2) {
    if (im->screen_mode != 32 && colour > im->pixel_mask) {
      error(5);
      return;
    }
  } else {
    colour = im->back_color;
  }
  // Both checks come before the first store, so a refused CLS leaves cursor and page as they were.
  if ((mask & 1) && (method < 0 || method > 2)) {
    error(5);
    return;
  }
  // -1 stands for no method given, which differs from 0 below.
  if (!(mask & 1)) method = -1;
  im->cursor_row = im->print_top_row;
  im->cursor_column = 1;
  im->newline_pending = 0;
  im->draw_angle = 0;
  im->draw_step_scale = 1.0;
  if (im->is_text) {
    // Bit 4 of the foreground becomes the blink bit: foreground 31 on colour 1 gives 15 + 16 + 128
    // = 159, so the cell is 0x9F20.
    uint16 cell = (uint16)(32 | ((im->fore_color & 15) + 16 * (colour & 7) + 8 * (im->fore_color & 16)) << 8);
    if (method == -1) {
      text_rows_clear(im, im->print_top_row, im->print_bottom_row, cell);
      // The page's last row is cleared too, even when it lies outside the text viewport.
      text_rows_clear(im, im->image_height, im->image_height, cell);
    } else if (method == 0) {
      text_rows_clear(im, 1, im->image_height, cell);
    } else if (method == 2) {
      text_rows_clear(im, im->print_top_row, im->print_bottom_row, cell);
    }
    // Method 1 clears nothing on a text page; only the cursor and DRAW state above are reset.
    if (method == 1 || method == 2) return;
  } else {
    if (method == 2) {
      graphics_text_rows_clear(im, colour);
      return;
    }
    if (method == 0) graphics_page_clear(im, colour);
    else graphics_viewport_clear(im, colour);
    pen_to_viewport_centre(im);
  }
  if (key_bar_redraw) key_bar_redraw();
}
