// PRINT's engine: characters at the text cursor, control codes, wrapping with
// the pending new line of a full last column, and scrolling of the text viewport.
#include <SDL/SDL.h>
#include <cstring>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

int32 print_controls_as_glyphs = 0;

int32 text_columns(const image_record *im) {
  if (im->is_text) return im->image_width;
  int32 fw = font_width[page_font(im)];
  int32 columns = fw ? im->image_width / fw : im->image_width;
  return columns < 1 ? 1 : columns;
}

// Scrolls the text viewport of a page up by one row.
static void page_scroll(image_record *im) {
  int32 top = im->print_top_row, bottom = im->print_bottom_row;
  if (im->is_text) {
    if (bottom > im->image_height) bottom = im->image_height;
    if (top < 1 || bottom < top) return;
    uint16 *cells = (uint16 *)im->image_data;
    size_t w = im->image_width;
    memmove(cells + (top - 1) * w, cells + top * w, (size_t)(bottom - top) * w * 2);
    uint16 fill = (uint16)(32 | ((im->fore_color & 15) + 16 * (im->back_color & 7) + 8 * (im->fore_color & 16)) << 8);
    uint16 *row = cells + (bottom - 1) * w;
    for (size_t i = 0; i < w; i++) row[i] = fill;
    cell_marks_move(im, (top - 1) * w, top * w, (size_t)(bottom - top) * w);
    cell_marks_clear(im, (bottom - 1) * w, w);
    return;
  }
  // Graphics: pixel rows of text rows top + 1 .. bottom move up by one font height;
  // everything is clipped to the image, which may be smaller than one cell.
  int32 fh = font_height[page_font(im)];
  int64 start = (int64)(top - 1) * fh, end = (int64)bottom * fh;  // pixel rows [start, end)
  if (end > im->image_height) end = im->image_height;
  if (start < 0) start = 0;
  if (end <= start) return;
  size_t row_bytes = (size_t)im->image_width * im->pixel_bytes;
  int64 moved = end - start - fh;
  if (moved > 0)
    memmove(im->image_data + start * row_bytes, im->image_data + (start + fh) * row_bytes, moved * row_bytes);
  int64 fill_from = moved > 0 ? start + moved : start;
  for (int64 y = fill_from; y < end; y++) {
    uint8 *row = im->image_data + y * row_bytes;
    if (im->pixel_bytes == 1) {
      memset(row, (uint8)(im->back_color & im->pixel_mask), row_bytes);
    } else {
      uint32 *px = (uint32 *)row;
      for (int32 x = 0; x < im->image_width; x++) px[x] = im->back_color;
    }
  }
}

void page_newline() {
  image_record *im = dest_image.rec;
  im->cursor_row++;
  im->cursor_column = 1;
  if (im->cursor_row <= im->print_bottom_row) return;
  if (lprint_active) {
    lprint_page_print();
    lprint_page_clear();
    lprint_page_dirty = 0;
    return;
  }
  page_scroll(im);
  im->cursor_row = im->print_bottom_row;
}

// The cursor's text row as pixel rows of the image, clipped; false when none.
static bool cursor_row_pixels(const image_record *im, int32 &y1, int32 &y2) {
  int32 fh = font_height[page_font(im)];
  int64 a = (int64)(im->cursor_row - 1) * fh, b = a + fh - 1;
  if (b >= im->image_height) b = im->image_height - 1;
  if (a < 0 || a > b) return false;
  y1 = (int32)a, y2 = (int32)b;
  return true;
}

// Fills pixels x1..x2 of the cursor's text row with the background colour.
void cursor_row_fill(image_record *im, int32 x1, int32 x2) {
  int32 y1, y2;
  if (x2 >= im->image_width) x2 = im->image_width - 1;
  if (x1 < 0) x1 = 0;
  if (x1 > x2 || !cursor_row_pixels(im, y1, y2)) return;
  box_fill_pixels(x1, y1, x2, y2, im->back_color);
}

bool pixel_stop_advance(image_record *im, int32 step) {
  int32 x = im->cursor_column - 1, next = (x / step + 1) * step;
  if (next < im->image_width) {
    cursor_row_fill(im, x, next - 1);
    im->cursor_column = (int16)(next + 1);
    return false;
  }
  cursor_row_fill(im, x, im->image_width - 1);
  page_newline();
  return true;
}

namespace {
// One vxs_print call: the flag, whether the current character is the last, and
// whether it ended its line.
struct print_walk {
  int32 newline;
  bool last = false;
  bool line_ended = false;

  void glyph(uint32 c) {
    image_record *im = dest_image.rec;
    int32 font = page_font(im);
    bool prop = !im->is_text && font_width[font] == 0;
    int32 w = 0;
    if (prop) {
      w = page_char_width((int32)c);
      if (im->cursor_column + w > im->image_width) page_newline();
    }
    page_put_char((int32)c);
    if (lprint_active) {
      if (++lprint_column > lprint_width) {
        page_newline();
        line_ended = true;
        lprint_column = 1;
        return;
      }
    }
    im->cursor_column = (int16)(im->cursor_column + (prop ? w : 1));
    if (!im->is_text) {
      int32 cw = prop ? 1 : font_width[font];
      if ((int64)(im->cursor_column - 1) * cw > im->image_width - cw) {
        if (!newline && last) {
          int32 column = im->image_width / cw;
          im->cursor_column = (int16)(column < 1 ? 1 : column);
          im->newline_pending = 1;
        } else {
          page_newline();
          line_ended = true;
        }
      }
    } else if (im->cursor_column > im->image_width) {
      if (!newline && last) {
        im->cursor_column--;
        im->newline_pending = 1;
      } else {
        page_newline();
        line_ended = true;
      }
    }
  }

  void tab_stop() {
    image_record *im = dest_image.rec;
    int32 font = page_font(im);
    if (im->is_text || font_width[font]) {
      // The run ends on a column after a multiple of 8. A pending line end stops
      // it, and so does a second wrap, which only pages under 8 columns reach.
      int32 c, wraps = 0;
      do {
        c = im->cursor_column;
        line_ended = false;
        glyph(32);
        wraps += line_ended;
      } while (c % 8 && !im->newline_pending && wraps < 2);
      return;
    }
    if (pixel_stop_advance(im, 64)) line_ended = true;
  }

  // Acts on a control code; false for a character that is drawn.
  bool control(uint32 c) {
    image_record *im = dest_image.rec;
    int32 last_column = text_columns(im);
    switch (c) {
      case 7:
        tone_queue_add(783.99, 0.2, 0);
        SDL_Delay(250);
        return true;
      case 9: tab_stop(); return true;
      case 10:
      case 13:
        page_newline();
        if (lprint_active) lprint_column = 1;
        return true;
      case 11:
        im->cursor_column = 1;
        im->cursor_row = im->print_top_row;
        if (lprint_active) lprint_column = 1;
        return true;
      case 12:
        if (lprint_active) {
          lprint_page_print();
          lprint_page_dirty = 0;
        }
        sub_cls(0, 0, 0);
        if (lprint_active) lprint_column = 1;
        return true;
      case 28:
        if (lprint_active && lprint_column < lprint_width) lprint_column++;
        if (im->cursor_row < im->print_bottom_row || im->cursor_column < last_column) {
          if (++im->cursor_column > last_column) {
            im->cursor_column = 1;
            im->cursor_row++;
          }
        }
        return true;
      case 29:
        if (lprint_active && lprint_column > 1) lprint_column--;
        if (im->cursor_column == 1 && (im->cursor_row == im->print_top_row || im->cursor_row > im->print_bottom_row))
          return true;
        if (--im->cursor_column < 1) {
          im->cursor_column = (int16)last_column;
          im->cursor_row--;
        }
        return true;
      case 30:
        if (im->print_top_row < im->cursor_row && im->cursor_row <= im->print_bottom_row) im->cursor_row--;
        return true;
      case 31:
        if (im->print_top_row <= im->cursor_row && im->cursor_row < im->print_bottom_row) im->cursor_row++;
        return true;
    }
    return false;
  }
};
}  // namespace

void vxs_print(vxs *s, int32 newline) {
  if (new_error || !dest_image.rec) return;  // nothing to print on before the first SCREEN
  image_record *d = dest_image.rec;
  if (d->newline_pending) {
    if (s->len) {
      d->newline_pending = 0;
      page_newline();
    } else if (newline) {
      d->newline_pending = 0;
    }
  }
  int32 font = page_font(d);
  uint32 step = font >= 32 && (font_flags[font] & FONT_UNICODE) ? 4 : 1;
  print_walk walk{newline};
  for (uint32 i = 0; i + step <= s->len; i += step) {
    uint32 c = s->chr[i];
    if (step == 4) memcpy(&c, s->chr + i, 4);
    walk.last = i + 2 * step > s->len;
    if (lprint_active) lprint_page_dirty = 1;
    walk.line_ended = false;
    if (!print_controls_as_glyphs && c < 32 && walk.control(c)) continue;
    walk.glyph(c);
  }
  if (newline && !walk.line_ended) page_newline();
  if (lprint_active && newline) lprint_column = 1;
}
