// SCREEN: the screen mode, the active page and the visual page. A mode change
// builds the new pages first and only then releases the old ones, so a page
// that cannot be made leaves the previous mode intact (error 7).
//
// The window follows at the next display refresh; while pages are replaced the
// refresh is held (display_hold), since it reads the display record unlocked.
#include <cstdlib>
#include <cstring>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

int32 pending_width[3] = {-1, -1, -1};
int32 last_active_page = 0;
int32 locate_auto_width = 1;

static const uint32 text_video_address = 0xB8000;
static const uint32 graphics_video_address = 0xA0000;

int32 page_text_rows(const image_record *im) {
  if (im->is_text) return im->image_height;
  int32 fh = font_height[page_font(im)];
  return fh ? im->image_height / fh : im->image_height;
}

void page_text_viewport_reset(image_record *im) {
  int32 rows = page_text_rows(im);
  im->print_top_row = 1;
  if (im->cursor_row > rows) im->cursor_row = 1;
  im->print_bottom_row = (int16)(rows - 1 < 1 ? 1 : rows - 1);
}

void page_reset_colors() {
  image_record *im = dest_image.rec;
  im->fore_color = 15;
  im->back_color = 0;
  switch (im->screen_mode) {
    case 0: im->fore_color = 7; break;
    case 1:
    case 10: im->fore_color = 3; break;
    case 2:
    case 11: im->fore_color = 1; break;
    case 32:
      im->fore_color = 0xFFFFFFFF;
      im->back_color = 0xFF000000;
      break;
  }
  im->last_color = im->fore_color;
}

// Grows the page table to n entries (never shrinks it); false when out of memory.
static bool page_table_reserve(int32 n) {
  if (n <= page_count) return true;
  int32 *grown = (int32 *)realloc(page_table, n * sizeof(int32));
  if (!grown) return false;
  memset(grown + page_count, 0, (n - page_count) * sizeof(int32));
  page_table = grown;
  page_count = n;
  return true;
}

void pages_release_above_0() {
  for (int32 p = 1; p < page_count; p++) {
    int32 index = page_table[p];
    if (!index) continue;
    if (display_image.index == index) image_ref_set(display_image, page_table[0]);
    if (source_image.index == index) image_ref_set(source_image, display_image.index);
    if (dest_image.index == index) image_ref_set(dest_image, display_image.index);
    page_table[p] = 0;
    image_free_record(index);
  }
  page_count = 1;
}

namespace {

// The pages a mode change installs, made before the old ones go.
struct new_mode {
  int32 pages[8] = {0};
  int32 count = 0;
  uint8 *clear_data = nullptr;  // video memory to clear once the old pages are gone
  size_t clear_bytes = 0;
  bool text_fill = false;  // fill B800 with blank cells
  bool consumes_width = false;

  void discard() {
    for (int32 i = 0; i < count; i++) image_free_record(pages[i]);
    count = 0;
  }
};

struct text_size {
  int32 columns, rows;
};

// The old screen's text size: cells of a text page, or pixels over its font.
text_size old_text_size() {
  if (!page_table[0]) return {0, 0};
  image_record *p0 = image_at(page_table[0]);
  if (p0->is_text) return {p0->image_width, p0->image_height};
  int32 fw = font_width[p0->font_number], fh = font_height[p0->font_number];
  return {p0->image_width / (fw ? fw : 1), p0->image_height / (fh ? fh : 1)};
}

// Columns, rows and font of SCREEN 0 from pending_width or the old text size.
void text_setup_choice(text_size old, int32 &c, int32 &r, int32 &f) {
  if (pending_width[0] != -1 && pending_width[1] != -1 && pending_width[2] != -1) {
    c = pending_width[0], r = pending_width[1], f = pending_width[2];
  } else if (pending_width[0] != -1) {
    c = pending_width[0], r = 25, f = 16;
    if (old.rows == 43) r = 43, f = 14;
    if (old.rows == 50) r = 50, f = 8;
    if (c == 40) f++;
  } else if (pending_width[1] != -1) {
    r = pending_width[1];
    f = r == 43 ? 14 : r == 50 ? 8 : 16;
    c = 80;
    if (old.columns == 40) c = 40, f++;
  } else {
    c = 80, r = 25, f = 16;
    if (old.columns == 80 && old.rows == 50) f = 8, r = 50;
    else if (old.columns == 40 && old.rows == 50) c = 40, r = 50, f = 9;
    else if (old.columns == 80 && old.rows == 43) r = 43, f = 8;
    else if (old.columns == 40 && old.rows == 43) c = 40, r = 43, f = 9;
    else if (old.columns == 40 && old.rows == 25) c = 40, f = 17;
  }
}

// Makes the eight text pages: those that fit lie in video memory at B800.
bool text_pages_make(text_size old, new_mode &m) {
  int32 c, r, f;
  text_setup_choice(old, c, r, f);
  if (c < 1 || r < 1 || c > 65535 || r > 65535) return false;
  int64 page_bytes = (int64)c * r * 2;
  if (c == 40 && r == 25) page_bytes = 2048, f = 17;
  if (c == 80 && r == 25) page_bytes = 4096, f = 16;
  int64 in_video = 65536 / page_bytes;
  if (in_video > 8) in_video = 8;
  for (int32 i = 0; i < 8; i++) {
    int32 index =
        i < in_video ? image_new_over_data(cmem + text_video_address + i * page_bytes, c, r, 0) : image_new(c, r, 0);
    if (!index) return false;
    m.pages[m.count++] = index;
    image_record *im = image_at(index);
    image_set_font(f, im);
    im->image_flags |= IMAGE_IS_PAGE;
  }
  m.text_fill = true;
  m.consumes_width = true;
  return true;
}

// Makes page 0 of a mode; false when its memory cannot be had.
bool mode_pages_make(int32 mode, new_mode &m) {
  text_size old = old_text_size();
  if (mode < 0) {
    m.pages[m.count++] = -mode;
    return true;
  }
  if (mode == 0) return text_pages_make(old, m);
  int32 index = 0;
  switch (mode) {
    case 13:
      index = image_new_over_data(cmem + graphics_video_address, 320, 200, 13);
      m.clear_data = cmem + graphics_video_address;
      m.clear_bytes = 64000;
      break;
    case 12:
    case 11:
      index = image_new(640, 480, mode);
      if (index && old.columns == 80 && old.rows == 60) image_set_font(8, image_at(index));
      break;
    case 10:
    case 9:
      index = image_new(640, 350, mode);
      if (index && old.columns == 80 && old.rows == 43) image_set_font(8, image_at(index));
      break;
    case 8:
    case 2: index = image_new(640, 200, mode); break;
    case 7:
    case 1: index = image_new(320, 200, mode); break;
  }
  if (!index) return false;
  m.pages[m.count++] = index;
  return true;
}

// Replaces the old pages by the new ones.
void mode_install(const new_mode &m, bool page0_image) {
  int32 keep = page0_image ? m.pages[0] : 0;
  for (int32 p = 1; p < page_count; p++)
    if (page_table[p] && page_table[p] != keep) image_free_record(page_table[p]);
  if (page_table[0] && page_table[0] != keep) {
    if (page0_is_image) image_at(page_table[0])->image_flags &= ~IMAGE_IS_PAGE;
    else image_free_record(page_table[0]);
  }
  // The table holds at least 8 entries (reserved before the pages were made).
  memset(page_table, 0, page_count * sizeof(int32));
  page0_is_image = 0;
  page_count = m.count;
  for (int32 i = 0; i < m.count; i++) page_table[i] = m.pages[i];
  if (page0_image) page0_is_image = 1;
  image_at(m.pages[0])->image_flags |= IMAGE_IS_PAGE;
  if (m.clear_data) memset(m.clear_data, 0, m.clear_bytes);
  if (m.text_fill)
    for (int32 i = 0; i < 65536; i += 2) cmem[text_video_address + i] = 32, cmem[text_video_address + i + 1] = 7;
  if (m.consumes_width) pending_width[0] = pending_width[1] = pending_width[2] = -1;
  image_ref_set(display_image, m.pages[0]);
  image_ref_set(dest_image, m.pages[0]);
  image_ref_set(source_image, m.pages[0]);
  dest_image->draw_angle = 0;
  dest_image->draw_step_scale = 1;
  last_active_page = 0;
  if (key_bar_redraw) key_bar_redraw();
}

// The graphics state an active-page switch carries over: viewport_x1 .. draw_step_scale.
void graphics_state_copy(image_record *to, const image_record *from) {
  const size_t first = offsetof(image_record, viewport_x1);
  const size_t end = offsetof(image_record, draw_step_scale) + sizeof(double);
  memcpy((uint8 *)to + first, (const uint8 *)from + first, end - first);
}

}  // namespace

void vxg_screen(int32 mode, int32 colour_switch, int32 active_page, int32 visual_page, int32 fifth, int32 passed) {
  if (new_error) return;
  if (!(passed == 1 && mode == 0)) locate_auto_width = 0;
  bool mode_change = false;
  if (passed & 1) {
    if (mode < 0) {
      int64 index = -(int64)mode;
      if (index >= image_next_index || !image_at((int32)index)->image_in_use) {
        error(258);
        return;
      }
      mode_change = index != page_table[0];
    } else {
      if ((mode >= 3 && mode <= 6) || mode > 13) {
        error(5);
        return;
      }
      mode_change = !page_table[0] || mode != image_at(page_table[0])->screen_mode || pending_width[0] != -1 ||
                    pending_width[1] != -1 || pending_width[2] != -1;
    }
  }
  bool active_change = false, visual_change = false;
  bool visual_given = passed & 8;
  if (passed & 4) {
    if (active_page < 0 || active_page > PAGE_MAX) {
      error(5);
      return;
    }
    if (!visual_given) visual_page = active_page, visual_given = true;
    if (!mode_change) {
      int32 index = page_ensure(active_page);
      if (!index) return;
      active_change = index != source_image.index || index != dest_image.index;
    } else {
      active_change = true;
    }
  }
  if (visual_given) {
    if (visual_page < 0 || visual_page > PAGE_MAX) {
      error(5);
      return;
    }
    if (!mode_change) {
      int32 index = page_ensure(visual_page);
      if (!index) return;
      visual_change = index != display_image.index;
    } else {
      visual_change = true;
    }
  }
  if (!mode_change && !active_change && !visual_change) return;

  new_mode m;
  if (mode_change && (!page_table_reserve(8) || !mode_pages_make(mode, m))) {
    m.discard();
    if (mode == 0) pending_width[0] = pending_width[1] = pending_width[2] = -1;
    error(7);
    return;
  }
  bool hold = mode_change && auto_refresh != 0 && threads_started;
  if (hold) display_hold_take();
  window_drawn = 0;
  if (mode_change) mode_install(m, mode < 0);

  if (passed & 4) {
    int32 index = page_ensure(active_page);
    if (index && (index != dest_image.index || index != source_image.index)) {
      image_ref_set(dest_image, index);
      image_ref_set(source_image, index);
      page_reset_colors();
      page_text_viewport_reset(dest_image.rec);
      if (active_page != last_active_page && !dest_image->is_text && last_active_page < page_count &&
          page_table[last_active_page])
        graphics_state_copy(dest_image.rec, image_at(page_table[last_active_page]));
      last_active_page = active_page;
    }
  }
  if (visual_given) {
    int32 index = page_ensure(visual_page);
    if (index && index != display_image.index) {
      image_ref_set(display_image, index);
      page_reset_colors();
      page_text_viewport_reset(dest_image.rec);
    }
  }
  if (hold) display_hold = 0;
}
