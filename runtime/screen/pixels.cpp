// The pixel writers and reader with the colour rule, the common point mapping,
// and the clipping of a line segment to a rectangle.
#include <cmath>
#include <cstdlib>
#include "runtime/screen/screen.h"

// Stores and reads single pixels under the colour rule, maps program coordinates to pixels and
// clips line segments. Writes end in image_pixel_write, which masks paletted colours and sends
// 32-bit ones through pixel_blend unless blending is off. The blend tables must be built before a
// partly transparent colour is blended. The dest, clipped and source helpers work on the current
// dest_image or source_image, and line_clip leaves its result in the shared line_clip_out.
uint32 pixel_blend(uint32 d, uint32 colour) {
  uint32 a = colour >> 24;
  if (a == 0) return d;
  if (a == 255) return colour;
  if (a == 127 || a == 128) {
    // Dropping each channel's lowest bit keeps the shift from leaking into the channel below. It
    // can lose one: 255 and 101 give 177, not 178.
    uint32 rgb = ((d & 0xFEFEFE) + (colour & 0xFEFEFE)) >> 1;
    return rgb | (uint32)blend_alpha_table[a * 256 + (d >> 24)] << 24;
  }
  const uint8 *row = blend_color_table + (a << 16);
  uint32 b = row[(colour & 255) << 8 | (d & 255)];
  uint32 g = row[(colour >> 8 & 255) << 8 | (d >> 8 & 255)];
  uint32 r = row[(colour >> 16 & 255) << 8 | (d >> 16 & 255)];
  return (uint32)blend_alpha_table[(d >> 24) * 256 + a] << 24 | r << 16 | g << 8 | b;
}

// Colour rule: paletted pixels keep the bits of the depth; 32-bit pixels blend
// by alpha through the blend tables unless blending is off.
void image_pixel_write(image_record *im, int32 x, int32 y, uint32 colour) {
  // There is no bounds check here; the caller must pass a point inside the image, as
  // pixel_write_clipped does with the viewport.
  size_t at = (size_t)y * im->image_width + x;
  if (im->pixel_bytes == 1) {
    im->image_data[at] = (uint8)(colour & im->pixel_mask);
    return;
  }
  if (im->pixel_bytes != 4) return;  // text cells are not pixels
  uint32 *p = (uint32 *)im->image_data + at;
  *p = im->blend_off ? colour : pixel_blend(*p, colour);
}

void dest_pixel_write(int32 x, int32 y, uint32 colour) { image_pixel_write(dest_image.rec, x, y, colour); }

void pixel_write_clipped(int32 x, int32 y, uint32 colour) {
  image_record *im = dest_image.rec;
  if (x < im->viewport_x1 || x > im->viewport_x2 || y < im->viewport_y1 || y > im->viewport_y2) return;
  image_pixel_write(im, x, y, colour);
}

// Needs a point inside the image, and 1 or 4 bytes per pixel, since anything but 1 is read as
// 32-bit.
uint32 source_pixel_read(int32 x, int32 y) {
  image_record *im = source_image.rec;
  size_t at = (size_t)y * im->image_width + x;
  if (im->pixel_bytes == 1) return im->image_data[at] & im->pixel_mask;
  return ((uint32 *)im->image_data)[at];
}

// Rounds after narrowing to float, ties to even: 2.5 gives 2 and 3.5 gives 4. Out-of-range values
// saturate, and NaN gives INT32_MIN.
int32 round_single(double v) {
  float f = (float)v;
  if (!(f > -2147483648.0f && f < 2147483648.0f)) return f > 0 ? INT32_MAX : INT32_MIN;
  return (int32)std::nearbyintf(f);
}

// Mode 2 scales and shifts before adding the origin, mode 1 only adds it, other modes take the
// point as absolute. With scale 2, shift 10 and origin 100, 5 maps to 120.
void map_point(const image_record *im, float x, float y, int32 &px, int32 &py) {
  if (im->coordinate_mode == 2) {
    px = round_single(im->window_scale_x * x + im->window_shift_x) + im->viewport_origin_x;
    py = round_single(im->window_scale_y * y + im->window_shift_y) + im->viewport_origin_y;
  } else {
    px = round_single(x);
    py = round_single(y);
    if (im->coordinate_mode == 1) {
      px += im->viewport_origin_x;
      py += im->viewport_origin_y;
    }
  }
}

// Overwritten by each line_clip call, so read it before the next one.
line_clip_result line_clip_out;

// Moves (x, y) onto the first rectangle edge that the segment towards (ox, oy)
// crosses, trying right, left, top, bottom; false when none applies.
static bool clip_end(int32 &x, int32 &y, int32 ox, int32 oy, int32 left, int32 top, int32 right, int32 bottom) {
  // Change of x per row and of y per column towards the other end, signed by direction. A zero
  // divisor gives an infinity, but the sign tests below keep it out of the products.
  double mx = ((double)ox - x) / std::abs((double)oy - y);
  double my = ((double)oy - y) / std::abs((double)ox - x);
  if (x > right && mx < 0) {
    double ny = y + ((double)x - right) * my;
    // Only a crossing within the edge's span counts. From (109, 50) towards (89, 70) with right at
    // 99, ny is 60 and the end becomes (99, 60).
    if (ny >= top && ny <= bottom) {
      x = right, y = round_single(ny);
      return true;
    }
  }
  if (x < left && mx > 0) {
    double ny = y + ((double)left - x) * my;
    if (ny >= top && ny <= bottom) {
      x = left, y = round_single(ny);
      return true;
    }
  }
  if (y < top && my > 0) {
    double nx = x + ((double)top - y) * mx;
    if (nx >= left && nx <= right) {
      x = round_single(nx), y = top;
      return true;
    }
  }
  if (y > bottom && my < 0) {
    double nx = x + ((double)y - bottom) * mx;
    if (nx >= left && nx <= right) {
      x = round_single(nx), y = bottom;
      return true;
    }
  }
  return false;
}

bool line_clip(int32 x1, int32 y1, int32 x2, int32 y2, int32 left, int32 top, int32 right, int32 bottom) {
  line_clip_result &r = line_clip_out;
  r.visible = false;
  r.skip = 0;
  auto inside = [&](int32 x, int32 y) { return x >= left && x <= right && y >= top && y <= bottom; };
  // A single point is settled without clip_end, where both slopes would be 0 / 0.
  bool same = x1 == x2 && y1 == y2;
  if (inside(x1, y1)) {
    if (same) {
      r = {true, x1, y1, x2, y2, 0};
      return true;
    }
  } else {
    if (same) return false;
    if ((x1 < left && x2 < left) || (x1 > right && x2 > right) || (y1 < top && y2 < top) ||
        (y1 > bottom && y2 > bottom))
      return false;
    int32 ox = x1, oy = y1;
    if (!clip_end(x1, y1, x2, y2, left, top, right, bottom)) return false;
    int64 sx = std::llabs((int64)ox - x1), sy = std::llabs((int64)oy - y1);
    // Steps lost at the start along the longer axis: moving (-10, 0) to (0, 5) skips 10.
    r.skip = (int32)(sx > sy ? sx : sy);
  }
  // The second end is clipped towards the already moved first one. On failure skip may be set
  // already, but visible stays false.
  if (!inside(x2, y2) && !clip_end(x2, y2, x1, y1, left, top, right, bottom)) return false;
  r.visible = true;
  r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
  return true;
}
