// PSET, PRESET, POINT and LINE, with the line and rectangle primitives that
// CIRCLE, DRAW, CLS, text output and the soft-key bar share.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "runtime/screen/screen.h"
#include "runtime/base/errors.h"

// Adds half towards the sign and truncates, so 2.5 gives 3 and -2.5 gives -3.
static inline int32 round_half_away(float v) { return (int32)(v < 0 ? v - 0.5f : v + 0.5f); }
static inline uint32 rotl32(uint32 v, uint32 n) {
  n &= 31;
  // A rotation by 0 would shift right by 32, which is undefined.
  return n ? (v << n) | (v >> (32 - n)) : v;
}

// Draws the clipped segment in line_clip_out; pattern 0 means solid.
static void line_walk(uint32 colour, bool styled, uint32 pattern) {
  // The endpoints come from the shared result of line_clip, so the caller must have clipped this
  // very segment just before.
  const line_clip_result &c = line_clip_out;
  int32 x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
  // The pattern repeats every 16 bits, so only the skip count modulo 16 matters.
  if (styled) pattern = rotl32(pattern, c.skip & 15);
  int32 dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
  // Steps one pixel at a time along the longer axis and adds the slope on the other, which leaves
  // no gaps. Equal lengths take the second branch, as does a single point, whose slope is set to 0
  // to avoid dividing by zero.
  if (dx > dy) {
    float acc = (float)y1, slope = dx ? (float)(y2 - y1) / dx : 0;
    int32 step = x2 < x1 ? -1 : 1;
    for (int32 i = 0, x = x1; i <= dx; i++, x += step, acc += slope) {
      if (styled) {
        // Rotating before the test brings the top bit of the style to the first pixel: 0xF0F0
        // draws four pixels, then skips four.
        pattern = rotl32(pattern, 1);
        if (!(pattern & 1)) continue;
      }
      dest_pixel_write(x, round_half_away(acc), colour);
    }
  } else {
    float acc = (float)x1, slope = dy ? (float)(x2 - x1) / dy : 0;
    int32 step = y2 < y1 ? -1 : 1;
    for (int32 i = 0, y = y1; i <= dy; i++, y += step, acc += slope) {
      if (styled) {
        pattern = rotl32(pattern, 1);
        if (!(pattern & 1)) continue;
      }
      dest_pixel_write(round_half_away(acc), y, colour);
    }
  }
}

// Takes pixel coordinates of the destination as they are, clips them to its viewport and draws a
// solid line.
void line_draw(int32 x1, int32 y1, int32 x2, int32 y2, uint32 colour) {
  image_record *im = dest_image.rec;
  if (!line_clip(x1, y1, x2, y2, im->viewport_x1, im->viewport_y1, im->viewport_x2, im->viewport_y2)) return;
  line_walk(colour, false, 0);
}

void line_draw_styled(float x1, float y1, float x2, float y2, uint32 colour, int32 style) {
  image_record *im = dest_image.rec;
  int32 px1, py1, px2, py2;
  map_point(im, x1, y1, px1, py1);
  map_point(im, x2, y2, px2, py2);
  if (!line_clip(px1, py1, px2, py2, im->viewport_x1, im->viewport_y1, im->viewport_x2, im->viewport_y2)) return;
  // Doubles the 16-bit style into both halves, so 0xF0F0 becomes 0xF0F0F0F0 and a 32-bit rotation
  // acts like a 16-bit one.
  line_walk(colour, true, ((uint32)style & 0xFFFF) * 0x10001u);
}

// Both corners are inclusive and must already be ordered and inside the image, because nothing is
// clipped here. box_fill takes care of both.
void box_fill_pixels(int32 x1, int32 y1, int32 x2, int32 y2, uint32 colour) {
  image_record *im = dest_image.rec;
  size_t w = im->image_width, n = (size_t)(x2 - x1 + 1);
  if (im->pixel_bytes == 1) {
    uint8 c = (uint8)(colour & im->pixel_mask);
    for (int32 y = y1; y <= y2; y++) memset(im->image_data + y * w + x1, c, n);
    return;
  }
  // Two-byte text cells are left untouched.
  if (im->pixel_bytes != 4) return;
  uint32 *px = (uint32 *)im->image_data;
  uint32 a = colour >> 24;
  if (im->blend_off || a == 255) {
    // With no blending every row is the same, so the first is filled by pixel and copied to the
    // others.
    uint32 *first = px + y1 * w + x1;
    for (size_t i = 0; i < n; i++) first[i] = colour;
    for (int32 y = y1 + 1; y <= y2; y++) memcpy(px + y * w + x1, first, n * 4);
    return;
  }
  if (a == 0) return;
  for (int32 y = y1; y <= y2; y++)
    for (int32 x = x1; x <= x2; x++) image_pixel_write(im, x, y, colour);
}

void box_fill(float x1, float y1, float x2, float y2, uint32 colour) {
  image_record *im = dest_image.rec;
  int32 px1, py1, px2, py2;
  map_point(im, x1, y1, px1, py1);
  map_point(im, x2, y2, px2, py2);
  if (px1 > px2) std::swap(px1, px2);
  if (py1 > py2) std::swap(py1, py2);
  // Must precede the clamping. A box from 400 to 500 in a viewport ending at 319 would otherwise
  // become 400 to 319, and its width would wrap to a huge size_t.
  if (px2 < im->viewport_x1 || px1 > im->viewport_x2 || py2 < im->viewport_y1 || py1 > im->viewport_y2) return;
  if (px1 < im->viewport_x1) px1 = im->viewport_x1;
  if (py1 < im->viewport_y1) py1 = im->viewport_y1;
  if (px2 > im->viewport_x2) px2 = im->viewport_x2;
  if (py2 > im->viewport_y2) py2 = im->viewport_y2;
  box_fill_pixels(px1, py1, px2, py2, colour);
}

// Rounds at extended precision, halves to even, saturating to int32.
static int64 round_extended(long double v) {
  // A NaN fails this comparison too and comes out as INT64_MIN.
  if (!(v > -9.2e18L && v < 9.2e18L)) return v > 0 ? INT64_MAX : INT64_MIN;
  return (int64)std::nearbyintl(v);
}

void sub_pset(float x, float y, uint32 colour, int32 passed) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  if (im->screen_mode == 0) {
    error(5);
    return;
  }
  // Bit 1 of passed makes the point relative to the pen. The pen moves before clipping, so a point
  // that falls outside still becomes the new position.
  if (passed & 1) im->pen_x += x, im->pen_y += y;
  else im->pen_x = x, im->pen_y = y;
  if (!(passed & 2)) colour = im->fore_color;
  im->last_color = colour;
  int64 px, py;
  // The pen stays in the program's own coordinates; window scaling applies only to the pixel
  // computed here.
  if (im->coordinate_mode == 2) {
    px = round_extended((long double)im->window_scale_x * im->pen_x + im->window_shift_x);
    py = round_extended((long double)im->window_scale_y * im->pen_y + im->window_shift_y);
  } else {
    px = round_extended(im->pen_x);
    py = round_extended(im->pen_y);
  }
  // Any nonzero coordinate mode adds the viewport origin and clips to the viewport. Mode 0 clips
  // to the whole image.
  if (im->coordinate_mode) {
    px += im->viewport_origin_x, py += im->viewport_origin_y;
    if (px < im->viewport_x1 || px > im->viewport_x2 || py < im->viewport_y1 || py > im->viewport_y2) return;
  } else if (px < 0 || px >= im->image_width || py < 0 || py >= im->image_height) {
    return;
  }
  dest_pixel_write((int32)px, (int32)py, colour);
}

void sub_preset(float x, float y, uint32 colour, int32 passed) {
  if (new_error) return;
  if (!(passed & 2)) {
    colour = dest_image->back_color;
    // Marks the colour as given, or sub_pset would replace it with the foreground.
    passed |= 2;
  }
  sub_pset(x, y, colour, passed);
}

// With bit 1 of passed it reads a pixel of the source image, or -1 outside the viewport. Without
// it, x selects a pen coordinate of the destination: 0 and 1 as rounded pixel values, 2 and 3 as
// stored.
double func_point(float x, float y, int32 passed) {
  if (passed & 1) {
    image_record *im = source_image.rec;
    if (im->is_text) {
      error(5);
      return 0;
    }
    int32 px, py;
    map_point(im, x, y, px, py);
    if (px < im->viewport_x1 || px > im->viewport_x2 || py < im->viewport_y1 || py > im->viewport_y2) return -1;
    return source_pixel_read(px, py);
  }
  image_record *im = dest_image.rec;
  if (im->is_text) {
    error(5);
    return 0;
  }
  switch (round_single(x)) {
    case 0:
      return im->coordinate_mode == 2 ? round_single(im->window_scale_x * im->pen_x + im->window_shift_x)
                                      : round_single(im->pen_x);
    case 1:
      return im->coordinate_mode == 2 ? round_single(im->window_scale_y * im->pen_y + im->window_shift_y)
                                      : round_single(im->pen_y);
    case 2: return im->pen_x;
    case 3: return im->pen_y;
  }
  error(5);
  return 0;
}

void sub_line(float x1, float y1, float x2, float y2, uint32 colour, int32 box, int32 style, int32 passed) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  if (im->is_text) {
    error(5);
    return;
  }
  if (passed & 1) {
    if (passed & 4) x1 += im->pen_x, y1 += im->pen_y;
    im->pen_x = x1, im->pen_y = y1;
  } else {
    x1 = im->pen_x, y1 = im->pen_y;
  }
  // By now the pen holds the first point, so a relative second point counts from there: (10,10)
  // with a step of (5,0) ends at (15,10).
  if (passed & 2) x2 += im->pen_x, y2 += im->pen_y;
  im->pen_x = x2, im->pen_y = y2;
  if (!(passed & 16)) style = 0xFFFF;
  if (!(passed & 8)) colour = im->fore_color;
  switch (box) {
    case 0:
      im->last_color = colour;
      line_draw_styled(x1, y1, x2, y2, colour, style);
      break;
    // Each side is a separate call, so the style starts afresh at every corner.
    case 1:
      im->last_color = colour;
      line_draw_styled(x1, y1, x2, y1, colour, style);
      line_draw_styled(x2, y1, x2, y2, colour, style);
      line_draw_styled(x2, y2, x1, y2, colour, style);
      line_draw_styled(x1, y2, x1, y1, colour, style);
      break;
    case 2:
      im->last_color = colour;
      box_fill(x1, y1, x2, y2, colour);
      break;
  }
}
