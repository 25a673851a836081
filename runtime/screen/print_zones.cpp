// Placing PRINT items: the print of each item, makefit (a new line before an item
// that would not fit), the comma zones, and the TAB and SPC functions.
#include <cstring>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"
#include "runtime/io/io.h"

int32 tab_spc_cr_size = 1;
int32 tab_fileno = 0;
int32 tab_LPRINT = 0;

static bool proportional(const image_record *im) { return !im->is_text && font_width[page_font(im)] == 0; }

// The item in a descriptor of its own, as the statement's other items and the
// temporaries it came from are freed separately.
static int32 print_item(vxs *value, void (*fit)(vxs *), void (*print)(vxs *, int32)) {
  vxs *item = vxs_new(0, 0);
  vxs_set(item, value);
  if (new_error) {
    vxs_free(item);
    return 1;
  }
  fit(item);
  print(item, 0);
  vxs_free(item);
  return 0;
}

int32 vxs_print_item(vxs *value) { return print_item(value, makefit, vxs_print); }
int32 vxs_lprint_item(vxs *value) { return print_item(value, lprint_makefit, vxs_lprint); }

// The calls that a number item made in the statement's own code, in their order.
template <class T> static int32 number_item(T v, int32 (*item)(vxs *)) {
  vxs *blank = vxs_new_txt(" ");
  return item(vxs_add(vxs_str(v), blank));
}
int32 vxs_print_number(int64 v) { return number_item(v, vxs_print_item); }
int32 vxs_print_number(int32 v) { return number_item(v, vxs_print_item); }
int32 vxs_print_number(int16 v) { return number_item(v, vxs_print_item); }
int32 vxs_print_number(int8 v) { return number_item(v, vxs_print_item); }
int32 vxs_print_number(uint64 v) { return number_item(v, vxs_print_item); }
int32 vxs_print_number(uint32 v) { return number_item(v, vxs_print_item); }
int32 vxs_print_number(uint16 v) { return number_item(v, vxs_print_item); }
int32 vxs_print_number(uint8 v) { return number_item(v, vxs_print_item); }
int32 vxs_print_number(float v) { return number_item(v, vxs_print_item); }
int32 vxs_print_number(double v) { return number_item(v, vxs_print_item); }
int32 vxs_print_number(long double v) { return number_item(v, vxs_print_item); }
int32 vxs_lprint_number(int64 v) { return number_item(v, vxs_lprint_item); }
int32 vxs_lprint_number(int32 v) { return number_item(v, vxs_lprint_item); }
int32 vxs_lprint_number(int16 v) { return number_item(v, vxs_lprint_item); }
int32 vxs_lprint_number(int8 v) { return number_item(v, vxs_lprint_item); }
int32 vxs_lprint_number(uint64 v) { return number_item(v, vxs_lprint_item); }
int32 vxs_lprint_number(uint32 v) { return number_item(v, vxs_lprint_item); }
int32 vxs_lprint_number(uint16 v) { return number_item(v, vxs_lprint_item); }
int32 vxs_lprint_number(uint8 v) { return number_item(v, vxs_lprint_item); }
int32 vxs_lprint_number(float v) { return number_item(v, vxs_lprint_item); }
int32 vxs_lprint_number(double v) { return number_item(v, vxs_lprint_item); }
int32 vxs_lprint_number(long double v) { return number_item(v, vxs_lprint_item); }

void makefit(vxs *s) {
  if (new_error || !dest_image.rec) return;
  image_record *im = dest_image.rec;
  if (im->newline_pending || im->cursor_column == 1) return;
  if (s->len && s->chr[0] == 13) return;  // TAB and SPC text that starts its own line
  if (im->is_text) {
    if ((int64)im->cursor_column + s->len - 1 > im->image_width) page_newline();
    return;
  }
  int32 w = func__printwidth(s, 0, 0);
  int32 cw = proportional(im) ? 1 : font_width[page_font(im)];
  if ((int64)(im->cursor_column - 1) * cw + w > im->image_width) page_newline();
}

// Prints spaces through put until the cursor of im reaches the next zone.
static void zone_spaces(image_record *im, void (*put)(vxs *, int32)) {
  int32 columns = text_columns(im);
  do {
    put(singlespace_string, 0);
    if (new_error) return;
  } while (!(im->cursor_column == 1 || ((im->cursor_column - 1) % 14 == 0 && im->cursor_column <= columns - 13) ||
             im->cursor_column >= columns));
}

void tab() {
  if (new_error) return;
  if (tab_LPRINT) {  // the comma of an LPRINT moves on the printer page
    if (!lprint_image) vxs_lprint(nothingstring, 0);
    if (lprint_image >= 0) return;
    image_record *page = image_at(-lprint_image);
    if (page->newline_pending) vxs_lprint(nothingstring, 1);
    else zone_spaces(page, vxs_lprint);
    return;
  }
  if (!dest_image.rec) return;
  image_record *im = dest_image.rec;
  if (im->newline_pending) {
    page_newline();
    im->newline_pending = 0;
    return;
  }
  if (!proportional(im)) {
    zone_spaces(im, vxs_print);
    return;
  }
  pixel_stop_advance(im, 112);
}

// Width in pixels of one space in the destination's proportional font, at least 1.
static int32 space_width() {
  int32 w = func__printwidth(singlespace_string, 0, 0);
  return w < 1 ? 1 : w;
}

// Makes the LPRINT page the destination while a TAB or SPC of LPRINT measures.
struct lprint_dest_scope {
  int32 saved = 0;
  bool active = false;
  lprint_dest_scope() {
    if (!tab_LPRINT) return;
    if (!lprint_image) vxs_lprint(nothingstring, 0);
    if (lprint_image >= 0) return;
    saved = func__dest();
    sub__dest(lprint_image);
    active = true;
  }
  ~lprint_dest_scope() {
    if (active) sub__dest(saved);
  }
};

// The column the next character goes to: 1 after a full last column (the pending
// new line), so TAB and SPC there start no extra line.
static int32 print_column(const image_record *im) { return im->newline_pending ? 1 : im->cursor_column; }

// A temporary of a line end (when line_end) followed by spaces.
static vxs *spaces(bool line_end, int64 count) {
  if (count < 0) count = 0;
  uint32 head = line_end ? (uint32)tab_spc_cr_size : 0;
  vxs *s = vxs_new(head + (uint32)count, 1);
  if (head) s->chr[0] = 13;
  if (head == 2) s->chr[1] = 10;
  memset(s->chr + head, ' ', (size_t)count);
  return s;
}

vxs *func_tab(int32 n) {
  if (new_error) return vxs_new(0, 1);
  lprint_dest_scope scope;
  int64 unit = 1, limit, column;
  if (tab_spc_cr_size == 2) {
    limit = 2147483647;
    file_record *f = tab_fileno < 0 ? nullptr : file_record_of(tab_fileno);
    column = f ? (int32)f->print_column : 1;
  } else {
    image_record *im = dest_image.rec;
    column = print_column(im);
    if (proportional(im)) {
      unit = space_width();
      limit = im->image_width;
    } else {
      limit = text_columns(im);
    }
  }
  if (n < -32768 || n > 32767) {
    error(7);
    return vxs_new(0, 1);
  }
  int64 target = n;
  if (target > limit) target %= limit;
  if (target < 1) target = 1;
  if (column > target) return spaces(true, (target + unit - 1) / unit - 1);
  return spaces(false, (target - column + unit - 1) / unit);
}

vxs *func_spc(int32 n) {
  if (new_error) return vxs_new(0, 1);
  if (n < -32768 || n > 32767) {
    error(7);
    return vxs_new(0, 1);
  }
  if (n < 0) n = 0;
  if (tab_spc_cr_size == 2) return spaces(false, n);
  lprint_dest_scope scope;
  image_record *im = dest_image.rec;
  int64 room, limit;
  if (proportional(im)) {
    int64 s = space_width();
    room = (im->image_width - print_column(im) + 1) / s;
    limit = im->image_width / s;
  } else {
    limit = text_columns(im);
    room = limit - print_column(im) + 1;
  }
  if (limit < 1) limit = 1;
  int64 count = n % limit;
  if (count > room) return spaces(true, count - room);
  return spaces(false, count);
}
