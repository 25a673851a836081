// WIDTH: the text size of the screen (and the printer's width). A text page is
// never resized in place: the size goes to pending_width and SCREEN 0 rebuilds
// the pages. A graphics mode keeps its pixels and looks for a font that shows
// the asked size; an image screen (32-bit or 256) is resized.
#include <cstdlib>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

namespace {

// A screen page is changed with the refresh held and with only page 0 left; the
// destination then is page 0 if it was a released page. True when held.
bool refresh_hold_begin(image_record *&im) {
  bool page = im->image_flags & IMAGE_IS_PAGE;
  bool hold = page && auto_refresh != 0 && threads_started;
  if (hold) display_hold_take();
  if (page) {
    window_drawn = 0;
    pages_release_above_0();
    im = dest_image.rec;
  }
  return hold;
}

void refresh_hold_end(bool hold) {
  if (hold) display_hold = 0;
}

// 32-bit or 256 destination: new zeroed pixels of columns x rows cells.
void width_image(image_record *im, int32 columns, int32 rows, int32 passed) {
  int32 font = im->font_number;
  int32 fw = font_width[font] ? font_width[font] : 1, fh = font_height[font];
  int64 w = (passed & 1) ? (int64)columns * fw : im->image_width;
  int64 h = (passed & 2) ? (int64)rows * fh : im->image_height;
  if (w == im->image_width && h == im->image_height) return;
  if (w < 1 || h < 1 || w > 65535 || h > 65535) {
    error(5);
    return;
  }
  uint8 *pixels = (uint8 *)calloc((size_t)(w * h), im->pixel_bytes);
  if (!pixels) {
    error(7);
    return;
  }
  bool hold = refresh_hold_begin(im);
  uint32 fore = im->fore_color, back = im->back_color;
  font = im->font_number;
  if (im->image_flags & IMAGE_OWNS_DATA) free(im->image_data);
  im->image_data = pixels;
  im->image_flags |= IMAGE_OWNS_DATA;
  im->image_width = (uint16)w;
  im->image_height = (uint16)h;
  image_reset(dest_image.index);
  im->fore_color = fore, im->back_color = back;
  image_set_font(font, im);
  refresh_hold_end(hold);
}

void width_text(image_record *im, int32 columns, int32 rows, int32 passed) {
  int32 c = (passed & 1) ? columns : im->image_width;
  int32 r = (passed & 2) ? rows : im->image_height;
  if (c > 65535 || r > 65535) {
    error(5);
    return;
  }
  int32 font = r >= 50 ? 8 : r >= 43 ? 14 : 16;
  if (c <= 40) font++;
  if (font == im->font_number && c == im->image_width && r == im->image_height) return;
  pending_width[0] = c, pending_width[1] = r, pending_width[2] = font;
  vxg_screen(0, 0, 0, 0, 0, 1);
}

// The font that shows exactly the asked size on a graphics page, 0 for none.
int32 width_graphics_font(const image_record *im, int32 cols, int32 rows, int32 passed) {
  int32 mode = im->screen_mode;
  int64 w = im->image_width, h = im->image_height, c8 = (int64)cols * 8, r8 = (int64)rows * 8;
  bool cols_given = passed & 1, rows_given = passed & 2;
  if (mode <= 8 || mode == 13) {
    if ((!cols_given || w == c8) && (!rows_given || h == r8)) return 8;
    return 0;
  }
  int32 tall = mode <= 10 ? 14 : 16;
  if (!rows_given) {
    if (w != c8) return 0;
    return font_height[im->font_number] > 8 ? tall : 8;
  }
  if (cols_given && w != c8) return 0;
  if (h == r8) return 8;
  if (h == (int64)rows * tall) return tall;
  if (mode <= 10 && rows == 43 && h == 350) return 8;
  return 0;
}

// No font fits: the classic text sizes switch to SCREEN 0.
void width_to_text(int32 cols, int32 rows, int32 passed) {
  bool cols_ok = cols == 40 || cols == 80, rows_ok = rows == 25 || rows == 43 || rows == 50;
  if (passed == 2 && rows_ok) {
    pending_width[1] = rows;
  } else if (passed == 1 && cols_ok) {
    pending_width[0] = cols;
  } else if (passed == 3 && cols_ok && rows_ok) {
    int32 font = rows == 43 ? 14 : rows == 50 ? 8 : 16;
    if (cols == 40) font++;
    pending_width[0] = cols, pending_width[1] = rows, pending_width[2] = font;
  } else {
    error(5);
    return;
  }
  vxg_screen(0, 0, 0, 0, 0, 1);
}

void width_graphics(image_record *im, int32 cols, int32 rows, int32 passed) {
  int32 font = width_graphics_font(im, cols, rows, passed);
  if (!font) {
    width_to_text(cols, rows, passed);
    return;
  }
  if (font == im->font_number) return;
  bool hold = refresh_hold_begin(im);
  bool keep_window = im->screen_mode >= 9 && im->screen_mode <= 12;
  float x1 = im->window_left, y1 = im->window_top, x2 = im->window_right, y2 = im->window_bottom;
  uint32 fore = im->fore_color, back = im->back_color;
  image_reset(dest_image.index);
  im->fore_color = fore, im->back_color = back;
  image_set_font(font, im);
  if (keep_window) {
    vxg_sub_window(x1, y1, x2, y2, 3);
    im->coordinate_mode = 0;
  }
  refresh_hold_end(hold);
}

}  // namespace

void vxsub_width(int32 keyword, int32 columns, int32 rows, int32 passed) {
  if (new_error) return;
  if (keyword) {
    if (keyword == 2 && passed == 1 && columns >= 1 && columns <= 255) lprint_width = columns;
    else error(5);
    return;
  }
  locate_auto_width = 0;
  if (!(passed & 3) || ((passed & 1) && columns < 1) || ((passed & 2) && rows < 1)) {
    error(5);
    return;
  }
  image_record *im = dest_image.rec;
  if (im->screen_mode == 32 || im->screen_mode == 256) width_image(im, columns, rows, passed);
  else if (im->screen_mode == 0) width_text(im, columns, rows, passed);
  else width_graphics(im, columns, rows, passed);
}
