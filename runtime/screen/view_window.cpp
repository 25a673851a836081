// VIEW (the graphics viewport and its origin), WINDOW (logical coordinates over
// the viewport) and PMAP.
#include <utility>
#include "runtime/screen/screen.h"
#include "runtime/base/errors.h"

// Fits an active WINDOW to the current viewport.
static void window_refit(image_record *im) {
  // Corner distances, one less than the pixel counts, so both window edges land on viewport
  // pixels: columns 0 to 319 give 319, and a window from 0 to 100 gets a scale of 3.19.
  float vw = (float)(im->viewport_x2 - im->viewport_x1), vh = (float)(im->viewport_y2 - im->viewport_y1);
  im->window_scale_x = vw / (im->window_right - im->window_left);
  im->window_scale_y = vh / (im->window_bottom - im->window_top);
  im->window_shift_x = -im->window_left * im->window_scale_x;
  // With top above bottom in value the y scale is negative: top 100, bottom 0 and vh 199 give
  // scale -1.99 and shift 199, so 100 maps to 0 and 0 to 199.
  if (im->window_top < im->window_bottom) im->window_shift_y = -im->window_top * im->window_scale_y;
  else im->window_shift_y = vh - im->window_bottom * im->window_scale_y;
}

// Mask 1 corners, 2 keep the origin at the page's corner, 4 fill, 8 border; bits 2 to 8 need bit
// 1. Arguments are checked before the page changes, so a refused call leaves the old viewport.
void vxg_sub_view(int32 x1, int32 y1, int32 x2, int32 y2, uint32 fill, uint32 border, int32 passed) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  if (passed & 1) {
    if (x1 < 0 || x1 >= im->image_width || x2 < 0 || x2 >= im->image_width || y1 < 0 || y1 >= im->image_height ||
        y2 < 0 || y2 >= im->image_height) {
      error(5);
      return;
    }
  } else if (passed & 14) {
    error(5);
    return;
  }
  if (im->is_text && (passed & 12)) {  // no pixels to fill on a page of cells
    error(5);
    return;
  }
  im->draw_angle = 0;
  im->draw_step_scale = 1;
  if (passed & 1) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    im->viewport_x1 = x1, im->viewport_y1 = y1, im->viewport_x2 = x2, im->viewport_y2 = y2;
    if (passed & 2) im->viewport_origin_x = 0, im->viewport_origin_y = 0;
    else im->viewport_origin_x = x1, im->viewport_origin_y = y1;
    // Mode 0 is the plain full page, 1 a viewport without WINDOW, 2 an active WINDOW, which VIEW
    // leaves in force.
    if (im->coordinate_mode == 0) im->coordinate_mode = 1;
  } else {
    im->viewport_x1 = 0, im->viewport_y1 = 0;
    im->viewport_x2 = im->image_width - 1, im->viewport_y2 = im->image_height - 1;
    im->viewport_origin_x = 0, im->viewport_origin_y = 0;
    if (im->coordinate_mode == 1) im->coordinate_mode = 0;
  }
  // Must follow the new corners and precede the fill, whose box is given in window coordinates.
  if (im->coordinate_mode == 2) window_refit(im);
  if (passed & 4) box_fill(im->window_left, im->window_top, im->window_right, im->window_bottom, fill);
  if (passed & 8) {
    // The border lies one pixel outside the viewport, so sides that fall off the page are skipped;
    // a full-page viewport shows none.
    auto put = [&](int32 x, int32 y) {
      if (x >= 0 && y >= 0 && x < im->image_width && y < im->image_height) dest_pixel_write(x, y, border);
    };
    for (int32 x = im->viewport_x1 - 1; x <= im->viewport_x2; x++) put(x, im->viewport_y1 - 1);
    for (int32 x = im->viewport_x1 - 1; x <= im->viewport_x2; x++) put(x, im->viewport_y2 + 1);
    for (int32 y = im->viewport_y1 - 1; y <= im->viewport_y2; y++) put(im->viewport_x1 - 1, y);
    // Runs one row further than the left side, since the bottom row stops short of the lower right
    // corner.
    for (int32 y = im->viewport_y1 - 1; y <= im->viewport_y2 + 1; y++) put(im->viewport_x2 + 1, y);
  }
}

// Mask 1 corners, 2 y growing downwards; without corners the logical window is removed.
void vxg_sub_window(float x1, float y1, float x2, float y2, int32 passed) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  if (im->is_text || ((passed & 2) && !(passed & 1))) {
    error(5);
    return;
  }
  // The pen is taken back to viewport pixels under the old mapping, then converted with the new
  // one, so it keeps its place on the picture.
  float px = im->pen_x, py = im->pen_y;
  if (im->coordinate_mode == 2) {
    px = im->pen_x * im->window_scale_x + im->window_shift_x;
    py = im->pen_y * im->window_scale_y + im->window_shift_y;
  }
  if (passed & 1) {
    // The differences are divisors below.
    if (x1 == x2 || y1 == y2) {
      error(5);
      return;
    }
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    bool screen = passed & 2;
    // Without bit 2 the larger y becomes the top, which makes the y scale negative.
    if (!screen) std::swap(y1, y2);
    float vw = (float)(im->viewport_x2 - im->viewport_x1), vh = (float)(im->viewport_y2 - im->viewport_y1);
    im->coordinate_mode = 2;
    im->window_scale_x = vw / (x2 - x1);
    im->window_scale_y = vh / (y2 - y1);
    im->window_shift_x = -x1 * im->window_scale_x;
    im->window_shift_y = screen ? -y1 * im->window_scale_y : vh - y2 * im->window_scale_y;
    im->window_left = x1, im->window_right = x2, im->window_top = y1, im->window_bottom = y2;
    // A window equal to the plain pixel grid, such as 0,0 to 319,199 with bit 2 on a full 320 x
    // 200 page, falls through to the reset.
    bool identity = x1 == 0 && y1 == 0 && x2 == im->image_width - 1 && y2 == im->image_height - 1 &&
                    im->window_scale_x == 1 && im->window_scale_y == 1 && im->window_shift_x == 0 &&
                    im->window_shift_y == 0;
    if (!identity) {
      im->pen_x = (px - im->window_shift_x) / im->window_scale_x;
      im->pen_y = (py - im->window_shift_y) / im->window_scale_y;
      return;
    }
  }
  im->coordinate_mode = 1;
  im->window_scale_x = im->window_scale_y = 1;
  im->window_shift_x = im->window_shift_y = 0;
  im->window_left = 0, im->window_top = 0;
  im->window_right = (float)(im->image_width - 1), im->window_bottom = (float)(im->image_height - 1);
  if (im->viewport_x1 == 0 && im->viewport_y1 == 0 && im->viewport_x2 == im->image_width - 1 &&
      im->viewport_y2 == im->image_height - 1 && im->viewport_origin_x == 0 && im->viewport_origin_y == 0)
    im->coordinate_mode = 0;
  im->pen_x = px, im->pen_y = py;
}

// Functions 0 and 1 turn logical x and y into pixels counted from the viewport's corner; 2 and 3
// invert that.
float func_pmap(float value, int32 function) {
  if (new_error) return 0;
  image_record *im = dest_image.rec;
  if (im->is_text) {
    error(5);
    return 0;
  }
  switch (function) {
    case 0: return (float)round_single(im->window_scale_x * value + im->window_shift_x);
    case 1: return (float)round_single(im->window_scale_y * value + im->window_shift_y);
    case 2: return (round_single(value) - im->window_shift_x) / im->window_scale_x;
    case 3: return (round_single(value) - im->window_shift_y) / im->window_scale_y;
  }
  error(5);
  return 0;
}
