// KEY n, text; KEY ON, KEY OFF and KEY LIST; and the soft-key bar on the last
// row of screen page 0. The bar is only characters on the page: nothing tracks
// it after drawing, and printing that scrolls the page scrolls it away.
#include <string>
#include "runtime/input/soft_keys.h"
#include "runtime/base/errors.h"
#include "runtime/base/events.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/string_store.h"
#include "runtime/screen/screen.h"

// Callers change the wanted state or a key text and then call key_bar_refresh, which decides
// whether to draw at all. Drawing borrows page 0's own cursor and colours, so it saves them first
// and puts them back afterwards, along with the program's destination page. The bar is cut into
// equal slots, measured in columns, or in pixels for a proportional font, and draw_key fills them
// until one reports that the row is used up. KEY LIST reads the same texts but prints them on the
// current destination page.
int32 key_bar_on = 0;
// The on/off state at the last drawing; a difference from key_bar_on makes the next refresh draw
// or erase the bar.
int32 key_bar_shown = 0;
// Forces a redraw when the texts or the page changed but the on/off state did not.
int32 key_bar_dirty = 0;

namespace {

vxs *one_char = nullptr;  // scratch string for printing one character

void put(int32 c, int32 newline = 0) {
  // Allocated on first use and then reused, so drawing a row does not allocate a string per
  // character.
  if (!one_char) one_char = vxs_new(1, 0);
  one_char->chr[0] = (uint8)c;
  one_char->len = 1;
  vxs_print(one_char, newline);
}

void put_text(const std::string &t, int32 newline) {
  vxs *s = vxs_new_txt_len(t.data(), (uint32)t.size());
  vxs_print(s, newline);
  vxs_free(s);
}

// Function keys 1 to 12 of the bar and KEY LIST: records 1-10, 30 and 31.
int32 key_record(int32 i) { return i <= 10 ? i : i + 19; }

// How the bar shows a control byte.
int32 bar_symbol(uint8 b) {
  // These are the same codes that key_list prints as spaces; other bytes pass through unchanged.
  switch (b) {
    case 7: return 14;
    case 8: return 254;
    case 9: return 26;
    case 10: return 60;
    case 11: return 127;
    case 12: return 22;
    case 13: return 27;
    case 28: return 16;
    case 29: return 17;
    case 30: return 24;
    case 31: return 25;
  }
  return b;
}

// One slot of the bar. Returns false when the drawing must stop.
bool draw_key(image_record *im, int32 i, int32 w, int32 g, int32 limit, bool has_width) {
  // With w = 8 and g = 0, key 2 takes columns 9 to 16. g is the gap left free at the slot's end.
  int32 start = (i - 1) * w + 1, end = i * w - g;
  if (start >= limit) return false;
  im->cursor_column = (int16)start;
  bool go_on = true;
  // Before each character: beyond the limit ends the bar, beyond the slot ends
  // the key, and at the slot's end this character is the key's last.
  auto next = [&](int32 c, bool *last) {
    int32 col = im->cursor_column;
    if (col >= limit) return go_on = false;
    if (col > end) return false;
    *last = col == end;
    put(c);
    return !*last;
  };
  std::string label = std::to_string(i);
  if (!has_width) label += ")";
  bool last = false;
  for (char c : label)
    if (!next((uint8)c, &last)) break;
  std::string text;
  if (go_on && !last && soft_key_text_get(key_record(i), &text)) {
    if (im->is_text) {
      // The text is shown in reverse against the label; key_bar_refresh restores the colours after
      // the key.
      bool black = im->back_color == 0;
      im->fore_color = black ? 0 : 7;
      im->back_color = black ? 7 : 0;
    }
    print_controls_as_glyphs = 1;
    // Short texts are padded with spaces. Stopping before the end column leaves it as a separator:
    // in an 8-column slot, label "1" takes one column, the text six, and the last stays blank.
    for (size_t k = 0; im->cursor_column < end; k++) {
      int32 c = k < text.size() ? bar_symbol((uint8)text[k]) : ' ';
      if (!next(c, &last)) break;
    }
    print_controls_as_glyphs = 0;
  }
  return go_on;
}

}  // namespace

void key_bar_redraw_all() {
  key_bar_dirty = 1;
  key_bar_refresh();
}

void key_bar_refresh() {
  if (key_bar_dirty) {
    key_bar_dirty = 0;
    // With the bar off there is nothing to redraw, and the page's last row must stay untouched.
    if (key_bar_on == 0) return;
  } else if (key_bar_on == key_bar_shown) {
    return;
  }
  key_bar_shown = key_bar_on;

  int32 saved_dest = func__dest();
  sub__dest(0);
  image_record *im = dest_image.rec;
  if (!im) return;
  int16 col = im->cursor_column, row = im->cursor_row;
  uint8 pending = im->newline_pending;
  uint32 fore = im->fore_color, back = im->back_color;

  int32 f = im->font_number;
  bool has_width = font_width[f] != 0;
  int32 rows, cols;
  if (im->screen_mode == 0) {
    rows = im->image_height;
    cols = im->image_width;
  } else {
    rows = im->image_height / font_height[f];
    // A font width of 0 marks a proportional font, for which columns are counted in pixels.
    cols = has_width ? im->image_width / font_width[f] : im->image_width;
  }

  im->cursor_row = (int16)rows;
  im->cursor_column = 1;
  // A newline still pending from the program's own printing must not take effect while the bar is
  // drawn; it is restored at the end.
  im->newline_pending = 0;
  if (im->is_text) {
    for (int32 c = 1; c <= cols; c++) put(' ');
    // Filling the row moved the cursor and may have left a newline pending, so both are set again
    // before the labels.
    im->cursor_row = (int16)rows;
    im->cursor_column = 1;
    im->newline_pending = 0;
  } else {
    box_fill_pixels(0, (rows - 1) * font_height[f], im->image_width - 1, rows * font_height[f] - 1, back | 0xFF000000u);
  }

  if (key_bar_on == 1) {
    int32 w, g, limit;
    if (im->screen_mode == 0 || has_width) {
      g = 0;
      w = cols / 12;
      limit = 12 * w;
      // Slots are at least 8 columns wide: 80 / 12 = 6 becomes 8 with limit 80, which fits ten
      // keys, while 132 columns give w = 11 and all twelve.
      if (w <= 7) w = 8, limit = (cols / 8) * 8;
      if (8 > cols) w = limit = cols;
    } else {
      g = font_height[f];
      w = cols / 12;
      limit = 12 * w - g;
      int32 h = font_height[f] / 2;
      // With a 16-pixel font on 640 pixels, w starts at 53 but needs 8 * 8 + 16 = 80, so limit is
      // 8 * 80 - 16 = 624 and eight keys fit.
      if (w < 8 * h + g) w = 8 * h + g, limit = (cols / w) * w - g;
      if (w > cols) w = cols, limit = cols - g;
    }
    for (int32 i = 1; i <= 12; i++) {
      bool go_on = draw_key(im, i, w, g, limit, has_width || im->screen_mode == 0);
      im->fore_color = fore;
      im->back_color = back;
      if (!go_on) break;
    }
  }

  im->cursor_column = col;
  im->cursor_row = row;
  im->newline_pending = pending;
  im->fore_color = fore;
  im->back_color = back;
  sub__dest(saved_dest);
}

void key_on() {
  key_bar_on = 1;
  key_bar_refresh();
}

void key_off() {
  key_bar_on = 0;
  key_bar_refresh();
}

void key_list() {
  image_record *im = dest_image.rec;
  if (!im) return;
  bool has_width = font_width[im->font_number] != 0 || im->screen_mode == 0;
  for (int32 i = 1; i <= 12; i++) {
    std::string label = "F" + std::to_string(i);
    if (has_width) {
      // F1 to F9 get an extra space so that their texts line up with those of F10 to F12.
      label += i <= 9 ? "  " : " ";
    } else {
      vxs *paren = vxs_new_txt(")"), *space = vxs_new_txt(" ");
      bool same = func__printwidth(paren, 0, 0) == func__printwidth(space, 0, 0);
      vxs_free(paren);
      vxs_free(space);
      label += i <= 9 && same ? ")  " : ") ";
    }
    std::string text;
    if (!soft_key_text_get(key_record(i), &text)) {
      put_text(label, 1);
      continue;
    }
    put_text(label, 0);
    // Control bytes are replaced by spaces, since printing them could move the cursor instead of
    // showing a character.
    for (unsigned char b : text) put((b >= 7 && b <= 13) || (b >= 28 && b <= 31) ? ' ' : b);
    put_text("", 1);
  }
}

void key_assign(int32 n, vxs *text) {
  if (new_error) return;
  std::string t(text ? (const char *)text->chr : "", text ? text->len : 0);
  if ((n >= 1 && n <= 10) || n == 30 || n == 31) {
    // A soft-key text holds at most 15 bytes; a longer one is refused and the old text stays.
    if (t.size() >= 16) {
      error(5);
      return;
    }
    soft_key_text_set(n, t);
    key_bar_dirty = 1;
    key_bar_refresh();
    return;
  }
  if (n >= 15 && n <= 29) {
    key_trap_record &r = key_traps[n];
    if (t.empty()) {
      r.scan_code = 0;
      return;
    }
    uint8 mask = 0;
    // The last byte is the scan code and the bytes before it are combined into the shift mask:
    // bytes 4, 8, 29 give mask 12 and scan code 29. A single byte gives mask 0.
    for (size_t i = 0; i + 1 < t.size(); i++) mask |= (uint8)t[i];
    r.shift_mask = mask;
    r.scan_code = (uint8)t.back();
    return;
  }
  error(5);
}
