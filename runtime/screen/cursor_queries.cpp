// The text cursor statements LOCATE and VIEW PRINT, and the queries CSRLIN, POS
// and SCREEN(). LOCATE may once switch the start-up screen to 80 x 50 rows.
#include <cstring>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

// LOCATE beyond the viewport on the start-up screen: WIDTH 80, 50, keeping the
// first 25 rows (the 4,000 bytes at B800) and the colours.
static bool locate_switch_to_50_rows() {
  static uint8 kept[4000];
  uint8 *video = cmem + 0xB8000;
  memcpy(kept, video, sizeof kept);
  uint32 fore = dest_image->fore_color, back = dest_image->back_color;
  vxsub_width(0, 80, 50, 3);
  if (new_error) return false;
  memcpy(video, kept, sizeof kept);
  dest_image->fore_color = fore, dest_image->back_color = back;
  return true;
}

void vxg_sub_locate(int32 row, int32 column, int32 cursor, int32 start, int32 stop, int32 mask) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  int32 rows = page_text_rows(im), columns = text_columns(im);
  if (mask & 1) {
    if (row < im->print_top_row) {
      error(5);
      return;
    }
    if (row != rows && row > im->print_bottom_row) {
      if (!locate_auto_width) {
        error(5);
        return;
      }
      locate_auto_width = 0;
      if (row > 50 || ((mask & 2) && (column < 1 || column > columns))) {
        error(5);
        return;
      }
      if (!locate_switch_to_50_rows()) return;
      im = dest_image.rec;
    }
  }
  if ((mask & 2) && (column < 1 || column > columns)) {
    error(5);
    return;
  }
  if ((mask & 4) && cursor != 0 && cursor != 1) {
    error(5);
    return;
  }
  if ((mask & 8) && (start < 0 || start > 31 || stop < 0 || stop > 31)) {
    error(5);
    return;
  }
  // After a full last column the row or column not given is the one CSRLIN or POS
  // reports: the start of the next line.
  if ((mask & 3) && im->newline_pending) {
    im->cursor_row = (int16)func_csrlin();
    im->cursor_column = 1;
  }
  if (mask & 1) im->cursor_row = (int16)row, im->newline_pending = 0;
  if (mask & 2) im->cursor_column = (int16)column, im->newline_pending = 0;
  auto shape = [&](image_record *p) {
    if (mask & 4) p->cursor_visible = cursor != 0;
    if (mask & 8) p->cursor_start_line = (uint8)start, p->cursor_stop_line = (uint8)stop;
  };
  shape(im);
  if ((mask & 12) && (im->image_flags & IMAGE_IS_PAGE))
    for (int32 p = 0; p < page_count; p++)
      if (page_table[p]) shape(image_at(page_table[p]));
}

void vxg_sub_view_print(int32 top, int32 bottom, int32 mask) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  int32 rows = page_text_rows(im);
  if (mask & 1) {
    if (top < 1 || top > rows || bottom < top || bottom > rows) {
      error(5);
      return;
    }
    im->print_top_row = (int16)top;
    im->print_bottom_row = (int16)bottom;
  } else {
    im->print_top_row = 1;
    im->print_bottom_row = (int16)rows;
  }
  im->cursor_row = im->print_top_row;
  im->cursor_column = 1;
  im->newline_pending = 0;
}

int32 func_csrlin() {
  image_record *im = dest_image.rec;
  if (!im->newline_pending) return im->cursor_row;
  return im->cursor_row < im->print_bottom_row ? im->cursor_row + 1 : im->print_bottom_row;
}

int32 func_pos(int32 unused) {
  image_record *im = dest_image.rec;
  return im->newline_pending ? 1 : im->cursor_column;
}

// SCREEN(row, column[, colour flag]): a text cell's code or attribute; on a
// graphics page the code whose glyph matches the cell's ink, or its colour.
int32 func_screen(int32 row, int32 column, int32 colour_flag, int32 passed) {
  image_record *im = source_image.rec;
  if (!passed) colour_flag = 0;
  if (im->is_text) {
    if (row < 1 || row > im->image_height || column < 1 || column > im->image_width) {
      error(5);
      return 0;
    }
    uint16 cell = ((uint16 *)im->image_data)[(size_t)(row - 1) * im->image_width + (column - 1)];
    return colour_flag ? cell >> 8 : cell & 255;
  }
  int32 font = im->font_number;
  if (font != 8 && font != 14 && font != 16) {
    error(5);
    return 0;
  }
  int32 fh = font_height[font];
  if (row < 1 || row > im->image_height / fh || column < 1 || column > im->image_width / 8) {
    error(5);
    return 0;
  }
  // Ink is every pixel that is neither 0 nor the page's background colour, so
  // that text printed on a background (COLOR f, b; 32-bit pages) reads back.
  uint32 back = im->pixel_bytes == 4 ? im->back_color : im->back_color & im->pixel_mask;
  uint8 pattern[8 * 16];
  uint32 colour = 0;
  bool ink = false;
  for (int32 y = 0; y < fh; y++)
    for (int32 x = 0; x < 8; x++) {
      uint32 v = source_pixel_read((column - 1) * 8 + x, (row - 1) * fh + y);
      bool is_ink = v && v != back;
      if (is_ink && !ink) ink = true, colour = v;
      pattern[y * 8 + x] = is_ink ? 255 : 0;
    }
  if (!ink) return colour_flag ? 1 : 32;
  for (int32 code = 0; code < 256; code++) {
    const uint8 *glyph = font == 8    ? font8_glyphs + code * 64
                         : font == 16 ? font16_glyphs + code * 128
                                      : font16_glyphs + code * 128 + 8;
    if (memcmp(glyph, pattern, (size_t)fh * 8) == 0) return colour_flag ? (int32)colour : code;
  }
  return colour_flag ? 0 : 32;
}
