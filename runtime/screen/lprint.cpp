// The LPRINT page: LPRINT prints on a 640 x 960 mode 13 image that is sent to
// the printer when full, at a form feed, 10 s after the last output, and at the end.
#include <SDL/SDL.h>
#include <mutex>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

int32 lprint_image = 0;
std::atomic<int32> lprint_active{0};
std::atomic<int32> lprint_page_dirty{0};
std::atomic<int32> lprint_busy{0};
double lprint_last_time = 0;
int32 lprint_column = 1;
int32 lprint_width = 80;
static std::mutex lprint_mutex;

// Clears the page without touching the destination, so the window thread may call it.
void lprint_page_clear() {
  if (lprint_image >= 0) return;
  image_record *im = image_at(-lprint_image);
  size_t bytes = (size_t)im->image_width * im->image_height;
  for (size_t i = 0; i < bytes; i++) im->image_data[i] = 15;
  im->cursor_row = im->print_top_row;
  im->cursor_column = 1;
  im->newline_pending = 0;
}

void vxs_lprint(vxs *s, int32 newline) {
  if (new_error) return;
  std::lock_guard<std::mutex> lock(lprint_mutex);
  lprint_active = 1;
  int32 saved = func__dest();
  if (!lprint_image) {
    int32 page = func__newimage(640, 960, 13, 1);
    if (page >= 0) {
      lprint_active = 0;
      return;
    }
    lprint_image = page;
    sub__dest(page);
    sub__font(16, 0, 0);
    vxg_sub_color(0, 15, 0, 3);
    vxg_sub_view_print(1, 60, 1);
    lprint_page_clear();
  } else {
    sub__dest(lprint_image);
  }
  lprint_page_dirty = 1;
  lprint_last_time = func_timer(0.001, 1);
  vxs_print(s, newline);
  sub__dest(saved);
  lprint_active = 0;
}

// The page goes out from its own record, never through the image table, so the
// window thread may print it while the program thread makes images.
void lprint_page_print() {
  if (lprint_image < 0) page_print(image_at(-lprint_image));
}

void lprint_makefit(vxs *s) {}

int32 func_lpos(int32 n) {
  if (new_error) return 0;
  if (n < 0 || n > 3) {
    error(5);
    return 0;
  }
  return lprint_column;
}

void lprint_window_check(double timer_now) {
  if (!lprint_page_dirty || lprint_active) return;
  std::unique_lock<std::mutex> lock(lprint_mutex, std::try_to_lock);
  if (!lock.owns_lock()) return;
  lprint_busy = 1;
  double age = timer_now - lprint_last_time;
  if (age < 0) age += 86400;  // past midnight
  if (lprint_page_dirty && age >= 10) {
    lprint_page_print();
    lprint_page_clear();
    lprint_page_dirty = 0;
  }
  lprint_busy = 0;
}

void lprint_shutdown() {
  std::lock_guard<std::mutex> lock(lprint_mutex);
  if (lprint_page_dirty) {
    lprint_page_print();
    lprint_page_dirty = 0;
  }
}
