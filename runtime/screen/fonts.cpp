// Font numbers and tables: the built-in metrics and glyphs, _FONT and the font
// queries, _FREEFONT, _PRINTMODE, _MAPUNICODE and the text buffer for SDL_ttf.
#include <SDL/SDL_ttf.h>
#include <cstdlib>
#include <cstring>
#include "runtime/screen/screen.h"
#include "runtime/platform/platform.h"
#include "runtime/base/base.h"

// Keeps the tables that describe each font number, for built-in and loaded fonts alike, and
// answers the BASIC statements that select, query and free fonts. fonts_init must run first, as it
// clears the slots and fills in the metrics, glyph pixels and code point map. Font numbers index
// font_slot, font_height, font_width and font_flags in parallel; built-in fonts have metrics but a
// null slot. Text for SDL_ttf is converted by ttf_text_prepare into one shared buffer that the
// next call overwrites.
TTF_Font *font_slot[FONT_COUNT];
int32 font_height[FONT_COUNT];
int32 font_width[FONT_COUNT];
int32 font_flags[FONT_COUNT];
// One byte per pixel: 256 characters of 8 by 8 here, 8 by 16 in the table below.
uint8 font8_glyphs[256 * 64];
uint8 font16_glyphs[256 * 128];
uint16 code_point_map[256];
uint16 *ttf_text_buffer = nullptr;
// Size in bytes, not characters. The buffer grows when needed and doesn't shrink.
static size_t ttf_text_capacity = 0;

static void expand_glyphs(const uint8 *rows, int32 height, uint8 *out) {
  // The highest bit is the leftmost pixel: a row of 0x81 becomes 255, six zeros, 255.
  for (int32 i = 0; i < 256 * height; i++)
    for (int32 b = 0; b < 8; b++) out[i * 8 + b] = rows[i] & (0x80 >> b) ? 255 : 0;
}

void fonts_init() {
  for (int32 i = 0; i < FONT_COUNT; i++) {
    // Slots are cleared without closing what they held, so this is for startup, before any font is
    // loaded.
    font_slot[i] = nullptr;
    font_height[i] = font_width[i] = font_flags[i] = 0;
  }
  static const int32 heights[3] = {8, 14, 16};
  for (int32 h : heights) {
    font_width[h] = 8, font_height[h] = h, font_flags[h] = FONT_MONOSPACE;
    // The number after each built-in font is its double-width form: font 17 is 16 wide and 16
    // high.
    font_width[h + 1] = 16, font_height[h + 1] = h, font_flags[h + 1] = FONT_MONOSPACE;
  }
  expand_glyphs(font8_rows, 8, font8_glyphs);
  expand_glyphs(font16_rows, 16, font16_glyphs);
  // The copy replaces the whole table, so it has to come before the call that receives it.
  memcpy(code_point_map, cp437_code_points, sizeof(code_point_map));
  clipboard_code_points(code_point_map);
}

bool font_is_builtin(int32 font) {
  return font == 8 || font == 9 || font == 14 || font == 15 || font == 16 || font == 17;
}

bool font_exists(int32 font) { return font_is_builtin(font) || (font >= 32 && font < FONT_COUNT && font_slot[font]); }

static int32 font_or_dest(int32 handle, int32 given) { return given ? image_handle_resolve(handle) : dest_image.index; }

// The font must exist, because its height is a divisor here. Cursor and print range start afresh,
// since the old rows don't fit a new height.
int32 image_set_font(int32 font, image_record *im) {
  im->font_number = font;
  im->cursor_row = 1;
  im->cursor_column = 1;
  im->newline_pending = 0;
  im->print_top_row = 1;
  int32 rows = im->is_text ? im->image_height : im->image_height / font_height[font];
  // The last row is left out of the print range: 480 pixels at height 16 give 30 rows and a bottom
  // row of 29. The range never falls below row 1.
  im->print_bottom_row = (int16)(rows - 1 < 1 ? 1 : rows - 1);
  return 1;
}

void sub__font(int32 font, int32 handle, int32 mask) {
  if (new_error) return;
  if (!font_exists(font)) {
    error(258);
    return;
  }
  int32 index = font_or_dest(handle, mask & 1);
  if (!index) return;
  image_record *im = image_at(index);
  // A text image accepts only fonts flagged monospace, as its cells share one width.
  if (im->is_text && !(font_flags[font] & FONT_MONOSPACE)) {
    error(5);
    return;
  }
  // Screen pages change font together. The display is held while they do, so that it isn't drawn
  // with pages in different fonts, and cursor and print range are left as they are.
  if (im->is_text && (im->image_flags & IMAGE_IS_PAGE)) {
    bool hold = auto_refresh && threads_started;
    if (hold) display_hold_take();
    window_drawn = 0;
    for (int32 p = 0; p < page_count; p++)
      if (page_table[p]) image_at(page_table[p])->font_number = font;
    if (hold) display_hold = 0;
    return;
  }
  image_set_font(font, im);
}

int32 func__font(int32 handle, int32 passed) {
  if (new_error) return 0;
  int32 index = font_or_dest(handle, passed);
  return index ? image_at(index)->font_number : 0;
}

// Font argument of the metric queries: the doubled built-ins are refused.
static int32 metric_font(int32 font, int32 passed) {
  if (!passed) return dest_image->font_number;
  if (font == 8 || font == 14 || font == 16 || (font >= 32 && font < FONT_COUNT && font_slot[font])) return font;
  error(258);
  // -1 tells the callers that the error is already raised; they then return 0.
  return -1;
}

int32 func__fontwidth(int32 font, int32 passed) {
  if (new_error) return 0;
  font = metric_font(font, passed);
  return font < 0 ? 0 : font_width[font];
}

int32 func__fontheight(int32 font, int32 passed) {
  if (new_error) return 0;
  font = metric_font(font, passed);
  return font < 0 ? 0 : font_height[font];
}

void sub__freefont(int32 font) {
  if (new_error) return;
  if (font < 32 || font >= FONT_COUNT || !font_slot[font]) {
    error(258);
    return;
  }
  for (int32 i = 2; i < image_next_index; i++) {
    image_record *im = image_at(i);
    // A font still selected by one of these images can't be freed, because the image would keep a
    // number whose slot is empty.
    if (im->image_in_use && im->font_number == font) {
      error(5);
      return;
    }
  }
  TTF_CloseFont(font_slot[font]);
  // The null slot makes the number invalid for font_exists and free for the next load.
  font_slot[font] = nullptr;
}

void sub__printmode(int32 alternative, int32 handle, int32 passed) {
  if (new_error) return;
  int32 index = font_or_dest(handle, passed);
  if (!index) return;
  image_record *im = image_at(index);
  // The stored code differs from the statement's number: 1 is kept as 3, 2 as 1 and 3 as 2.
  // func__printmode returns the stored code. Text images accept only alternative 1.
  static const uint8 stored[4] = {0, 3, 1, 2};
  if (alternative < 1 || alternative > 3 || (im->is_text && alternative != 1)) {
    error(5);
    return;
  }
  im->text_print_mode = stored[alternative];
}

int32 func__printmode(int32 handle, int32 passed) {
  if (new_error) return 0;
  int32 index = font_or_dest(handle, passed);
  return index ? image_at(index)->text_print_mode : 0;
}

void sub__mapunicode(int32 code_point, int32 code) {
  if (new_error) return;
  if (code_point < 0 || code_point > 65535 || code < 0 || code > 255) {
    error(5);
    return;
  }
  // The range check above makes the value fit 16 bits. The new mapping applies to text converted
  // from now on, except for FONT_UNICODE fonts, which don't use this table.
  code_point_map[code] = (uint16)code_point;
}

int32 func__mapunicode(int32 code) {
  if (new_error) return 0;
  if (code < 0 || code > 255) {
    error(5);
    return 0;
  }
  return code_point_map[code];
}

// Reads one byte per character, or four for a FONT_UNICODE font, so the caller must pass data of
// the matching width. Callers check ttf_text_buffer for null afterwards, as there is no return
// value.
void ttf_text_prepare(int32 font, const void *characters, int32 count) {
  size_t need = (size_t)(count + 1) * 4;
  if (ttf_text_capacity < need) {
    // The old text isn't needed, so the buffer is freed and allocated anew instead of being
    // resized. If that fails, capacity becomes 0 and the next call tries again.
    free(ttf_text_buffer);
    ttf_text_buffer = (uint16 *)malloc(need);
    ttf_text_capacity = ttf_text_buffer ? need : 0;
    if (!ttf_text_buffer) return;
  }
  bool unicode = font && (font_flags[font] & FONT_UNICODE);
  for (int32 i = 0; i < count; i++) {
    uint32 cp;
    // memcpy allows characters at any alignment.
    if (unicode) memcpy(&cp, (const uint8 *)characters + 4 * i, 4);
    else cp = code_point_map[((const uint8 *)characters)[i]];
    // Code points above 65535 lose their high bits here.
    ttf_text_buffer[i] = (uint16)cp;
  }
  // SDL_ttf's UNICODE calls read up to a zero element; the extra one in need leaves room for it.
  ttf_text_buffer[count] = 0;
}
