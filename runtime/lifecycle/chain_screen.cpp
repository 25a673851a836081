// The screen state in the CHAIN hand-over file: page 0's mode and size, its font,
// every screen page's data and record, the active and visual pages and page 0's
// palette. A page record travels as a list of named fields; the reader checks
// each against the page it rebuilt and against the bytes left in the file.
#include "runtime/lifecycle/program_run.h"
#include "runtime/base/dos_memory.h"
#include "runtime/base/errors.h"
#include "runtime/screen/screen.h"
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// The screen is written as a row of numbered tags, each followed by its values, and read back with
// one tag of look-ahead, so optional blocks can be absent. Saving and restoring walk the same two
// field tables, whose order is therefore the file's format. The reader first sets up page 0's
// screen, then rebuilds each page and fills it, and only afterwards selects the active and visual
// pages and sets the palette. A page's record is changed only after its fields have passed their
// checks and its data has been read.
enum field_type { U8, I16, U16, I32, U32, F32, F64 };
struct field {
  field_type type;
  size_t offset;
};
#define FIELD(t, name)                                                                                                 \
  { t, offsetof(image_record, name) }
// The geometry, which must match the rebuilt page, comes first.
const field geometry_fields[] = {
    FIELD(U8, image_in_use), FIELD(U8, is_text),    FIELD(U16, image_width), FIELD(U16, image_height),
    FIELD(U8, pixel_bytes),  FIELD(U8, pixel_bits), FIELD(U32, pixel_mask),  FIELD(U16, screen_mode),
};
// Adding a field changes the count that restore_page compares. Moving or replacing one does not,
// so both programs must be built with the same table.
const field state_fields[] = {
    FIELD(U32, fore_color),
    FIELD(U32, back_color),
    FIELD(U32, last_color),
    FIELD(I32, font_number),
    FIELD(I16, print_top_row),
    FIELD(I16, print_bottom_row),
    FIELD(I16, cursor_column),
    FIELD(I16, cursor_row),
    FIELD(U8, cursor_visible),
    FIELD(U8, cursor_start_line),
    FIELD(U8, cursor_stop_line),
    FIELD(I32, clear_color),
    FIELD(U8, blend_off),
    FIELD(U8, newline_pending),
    FIELD(U8, text_print_mode),
    FIELD(I32, viewport_x1),
    FIELD(I32, viewport_y1),
    FIELD(I32, viewport_x2),
    FIELD(I32, viewport_y2),
    FIELD(I32, viewport_origin_x),
    FIELD(I32, viewport_origin_y),
    FIELD(F32, pen_x),
    FIELD(F32, pen_y),
    FIELD(U8, coordinate_mode),
    FIELD(F32, window_scale_x),
    FIELD(F32, window_scale_y),
    FIELD(F32, window_shift_x),
    FIELD(F32, window_shift_y),
    FIELD(F32, window_left),
    FIELD(F32, window_top),
    FIELD(F32, window_right),
    FIELD(F32, window_bottom),
    FIELD(F64, draw_angle),
    FIELD(F64, draw_step_scale),
};
#undef FIELD
const int32 geometry_count = sizeof geometry_fields / sizeof geometry_fields[0];
const int32 state_count = sizeof state_fields / sizeof state_fields[0];

// Every field travels as 8 bytes: integers as int64, floats as a double.
union field_value {
  int64 i;
  double d;
};

// Integer types fill i and floating types fill d, so the field's type must be known to read the
// value back.
field_value field_get(const image_record *im, const field &f) {
  const uint8 *p = (const uint8 *)im + f.offset;
  field_value v;
  v.i = 0;
  switch (f.type) {
    case U8: v.i = *(const uint8 *)p; break;
    case I16: v.i = *(const int16 *)p; break;
    case U16: v.i = *(const uint16 *)p; break;
    case I32: v.i = *(const int32 *)p; break;
    case U32: v.i = *(const uint32 *)p; break;
    case F32: v.d = *(const float *)p; break;
    case F64: v.d = *(const double *)p; break;
  }
  return v;
}

// False when the value does not fit the field.
bool field_fits(const field &f, field_value v) {
  switch (f.type) {
    case U8: return v.i >= 0 && v.i <= 255;
    case I16: return v.i >= -32768 && v.i <= 32767;
    case U16: return v.i >= 0 && v.i <= 65535;
    case I32: return v.i >= INT32_MIN && v.i <= INT32_MAX;
    case U32: return v.i >= 0 && v.i <= (int64)UINT32_MAX;
    case F32: return std::isfinite(v.d) && std::fabs(v.d) <= 3.4e38;
    case F64: return std::isfinite(v.d);
  }
  return false;
}

void field_set(image_record *im, const field &f, field_value v) {
  uint8 *p = (uint8 *)im + f.offset;
  switch (f.type) {
    case U8: *(uint8 *)p = (uint8)v.i; break;
    case I16: *(int16 *)p = (int16)v.i; break;
    case U16: *(uint16 *)p = (uint16)v.i; break;
    case I32: *(int32 *)p = (int32)v.i; break;
    case U32: *(uint32 *)p = (uint32)v.i; break;
    case F32: *(float *)p = (float)v.d; break;
    case F64: *(double *)p = v.d; break;
  }
}

int32 refuse() {
  if (!new_error) error(5);
  return 0;
}

bool get32(int32 ff, int32 *v) { return chain_get(ff, v, 4); }

// Widening the width first makes the whole product 64-bit; 65535 by 65535 with 4 bytes a pixel is
// about 17 * 10^9. A 320 by 200 page with 1 byte gives 64000.
int64 page_bytes(const image_record *im) { return (int64)im->image_width * im->image_height * im->pixel_bytes; }

// The tag is read by chain_screen_restore and the rest by restore_page. No data length is written:
// the reader works it out from the geometry, which has to match.
void save_page(int32 ff, int32 page) {
  const image_record *im = image_at(page_table[page]);
  chain_put_int32(ff, 260);
  chain_put_int32(ff, page);
  chain_put_int32(ff, geometry_count + state_count);
  for (const field &f : geometry_fields) {
    field_value v = field_get(im, f);
    chain_put_bytes(ff, &v, 8);
  }
  for (const field &f : state_fields) {
    field_value v = field_get(im, f);
    chain_put_bytes(ff, &v, 8);
  }
  chain_put_bytes(ff, im->image_data, page_bytes(im));
}

// The state fields make sense for the page they are to be applied to.
bool state_valid(const image_record *im, const field_value *s) {
  // Looks a value up by its field's offset, so the checks do not depend on the table's order. It
  // returns the integer member and so suits integer fields only.
  auto at = [&](size_t offset) {
    for (int32 k = 0; k < state_count; k++)
      if (state_fields[k].offset == offset) return s[k].i;
    return (int64)0;
  };
  // Pages with fewer than 4 bytes a pixel hold palette indexes, so their colours end at 255;
  // clear_color may also be -1.
  if (im->pixel_bytes != 4) {
    if (at(offsetof(image_record, fore_color)) > 255 || at(offsetof(image_record, back_color)) > 255 ||
        at(offsetof(image_record, last_color)) > 255)
      return false;
    int64 clear = at(offsetof(image_record, clear_color));
    if (clear < -1 || clear > 255) return false;
  }
  int64 font = at(offsetof(image_record, font_number));
  // Rows and columns depend on the font, so they are worked out on a copy that has the incoming
  // font. For a number above 31 the copy keeps the page's present font, as restore_page does.
  image_record probe = *im;
  if (font <= 31) {
    if (!font_is_builtin((int32)font)) return false;
    probe.font_number = (int32)font;
  }
  int64 rows = page_text_rows(&probe);
  // A graphics page 640 pixels wide with a font 8 wide has 80 columns.
  int64 columns = im->is_text ? im->image_width : im->image_width / font_width[page_font(&probe)];
  int64 top = at(offsetof(image_record, print_top_row)), bottom = at(offsetof(image_record, print_bottom_row));
  int64 row = at(offsetof(image_record, cursor_row)), column = at(offsetof(image_record, cursor_column));
  // The cursor may stand one column past the last, so 81 is valid on a row of 80.
  if (top < 1 || top > bottom || bottom > rows || row < 1 || row > rows || column < 1 || column > columns + 1)
    return false;
  int64 x1 = at(offsetof(image_record, viewport_x1)), y1 = at(offsetof(image_record, viewport_y1));
  int64 x2 = at(offsetof(image_record, viewport_x2)), y2 = at(offsetof(image_record, viewport_y2));
  // The corners are inclusive: on a page 320 wide, x2 is at most 319.
  if (x1 < 0 || x1 > x2 || x2 >= im->image_width || y1 < 0 || y1 > y2 || y2 >= im->image_height) return false;
  if (at(offsetof(image_record, text_print_mode)) > 3) return false;
  return true;
}

bool restore_page(int32 ff) {
  int32 page = 0, count = 0;
  if (!get32(ff, &page)) return false;
  if (page < 0 || page > PAGE_MAX) return refuse();
  // This makes the page the active one, so dest_image below refers to the page being restored.
  vxg_screen(0, 0, page, 0, 0, 4 | 8);
  if (new_error) return false;
  if (!get32(ff, &count)) return false;
  if (count != geometry_count + state_count) return refuse();
  image_record *im = dest_image.rec;
  field_value v[geometry_count + state_count];
  if (!chain_get(ff, v, 8 * (int64)count)) return false;
  // The geometry fields are all integers, so comparing i is enough. A difference means that the
  // data would not fit the rebuilt page.
  for (int32 k = 0; k < geometry_count; k++)
    if (v[k].i != field_get(im, geometry_fields[k]).i) return refuse();
  field_value *s = v + geometry_count;
  // The whole record is checked before any field is set, so a refused one leaves the page's record
  // as it was.
  for (int32 k = 0; k < state_count; k++)
    if (!field_fits(state_fields[k], s[k])) return refuse();
  if (!state_valid(im, s)) return refuse();
  // The data, sized by the page as it is now.
  int64 bytes = page_bytes(im);
  for (int64 done = 0; done < bytes;) {
    // chain_get refuses counts above INT32_MAX, so a large page is read in parts of at most 1 GiB.
    int64 part = bytes - done > (1 << 30) ? (1 << 30) : bytes - done;
    if (!chain_get(ff, im->image_data + done, part)) return false;
    done += part;
  }
  int32 live_font = im->font_number;
  for (int32 k = 0; k < state_count; k++) field_set(im, state_fields[k], s[k]);
  // A font number above 31 is not carried over from the old program, so the page keeps the font it
  // had when it was rebuilt.
  if (im->font_number > 31) im->font_number = live_font;
  return true;
}

}  // namespace

void chain_screen_save(int32 ff) {
  image_record *p0 = image_at(page_table[0]);
  // Page 0's pixels lie inside cmem or in a separate image. The first case is rebuilt from the
  // mode number, with a width and height for text; the second needs a new image of the same size
  // and mode.
  if (p0->image_data >= cmem && p0->image_data < cmem + cmem_size) {
    chain_put_int32(ff, 256);
    chain_put_int32(ff, p0->screen_mode);
    if (p0->is_text) {
      chain_put_int32(ff, 258);
      chain_put_int32(ff, p0->image_width);
      chain_put_int32(ff, p0->image_height);
    }
  } else {
    chain_put_int32(ff, 257);
    chain_put_int32(ff, p0->screen_mode);
    chain_put_int32(ff, p0->image_width);
    chain_put_int32(ff, p0->image_height);
  }
  if (p0->font_number <= 31) {
    chain_put_int32(ff, 259);
    chain_put_int32(ff, p0->font_number);
  }
  int32 dest_page = -1, display_page = -1;
  for (int32 p = 0; p < page_count; p++) {
    if (!page_table[p]) continue;
    // The active page is held back and saved after the others, so the reader rebuilds it last. If
    // several page numbers share its image, the first one stands for it.
    if (page_table[p] == dest_image.index) {
      if (dest_page < 0) dest_page = p;
      continue;
    }
    save_page(ff, p);
  }
  if (dest_page >= 0) save_page(ff, dest_page);
  for (int32 p = 0; p < page_count; p++)
    if (page_table[p] && page_table[p] == display_image.index) {
      display_page = p;
      break;
    }
  chain_put_int32(ff, 261);
  // A page that has no number in the table is written as page 0.
  chain_put_int32(ff, dest_page < 0 ? 0 : dest_page);
  chain_put_int32(ff, display_page < 0 ? 0 : display_page);
  if (p0->pixel_bytes != 4) {
    chain_put_int32(ff, 262);
    for (int32 c = 0; c < 256; c++) {
      // The top byte is forced to 255, so 0x00AA0000 is written as 0xFFAA0000.
      uint32 colour = p0->image_palette[c] | 0xFF000000u;
      chain_put_bytes(ff, &colour, 4);
    }
  }
  chain_put_int32(ff, 511);
}

int32 chain_screen_restore(int32 ff) {
  int32 tag = 0;
  if (!get32(ff, &tag)) return 0;
  if (tag == 256) {
    int32 mode = 0;
    if (!get32(ff, &mode)) return 0;
    if (mode != 0) vxg_screen(mode, 0, 0, 0, 0, 1);
    // The next tag is read here already, so the code below finds its tag in the same variable with
    // or without the optional block.
    if (new_error || !get32(ff, &tag)) return 0;
    if (tag == 258) {
      int32 w = 0, h = 0;
      if (!get32(ff, &w) || !get32(ff, &h)) return 0;
      if (w < 1 || w > 65535 || h < 1 || h > 65535) return refuse();
      vxsub_width(0, w, h, 3);
      if (new_error || !get32(ff, &tag)) return 0;
    }
  } else if (tag == 257) {
    int32 mode = 0, w = 0, h = 0;
    if (!get32(ff, &mode) || !get32(ff, &w) || !get32(ff, &h)) return 0;
    int32 handle = func__newimage(w, h, mode, 1);
    if (new_error) return 0;
    // A usable image handle is below -1.
    if (handle >= -1) return refuse();
    vxg_screen(handle, 0, 0, 0, 0, 1);
    if (new_error || !get32(ff, &tag)) return 0;
  } else {
    return refuse();
  }
  if (tag == 259) {
    int32 font = 0;
    if (!get32(ff, &font)) return 0;
    if (!font_is_builtin(font)) return refuse();
    sub__font(font, 0, 0);
    if (new_error || !get32(ff, &tag)) return 0;
  }
  // Takes as many pages as the file has; the first other tag ends the loop and must be 261.
  while (tag == 260) {
    if (!restore_page(ff) || !get32(ff, &tag)) return 0;
  }
  if (tag != 261) return refuse();
  int32 active = 0, visual = 0;
  if (!get32(ff, &active) || !get32(ff, &visual)) return 0;
  if (active < 0 || active > PAGE_MAX || visual < 0 || visual > PAGE_MAX) return refuse();
  // Each restored page was made active in turn, so the final choice has to come after them.
  vxg_screen(0, 0, active, visual, 0, 4 | 8);
  if (new_error || !get32(ff, &tag)) return 0;
  if (tag == 262) {
    for (int32 c = 0; c < 256; c++) {
      uint32 colour = 0;
      if (!chain_get(ff, &colour, 4)) return 0;
      // The palette is set after the pages have been selected, one colour at a time, and the first
      // error stops the restore.
      sub__palettecolor(c, colour, 0, 1);
      if (new_error) return 0;
    }
    if (!get32(ff, &tag)) return 0;
  }
  // The closing tag shows that the reader ended at the same place as the writer, where the COMMON
  // variables begin.
  return tag == 511 ? 1 : refuse();
}
