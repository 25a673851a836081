// Graphics GET and PUT: a rectangle of pixels to and from a numeric array as a
// packed array image (a width field, a height and rows laid out by depth).
#include <cstring>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"
#include "runtime/io/io.h"

namespace {

// A pixel value reduced to the page's depth (every bit kept on 32-bit pages).
uint32 depth_mask(const image_record *im) {
  switch (im->pixel_bits) {
    case 1: return 1;
    case 2: return 3;
    case 4: return 15;
    case 8: return 255;
  }
  return 0xFFFFFFFFu;
}

// Bytes of one row of an array image, and of all rows, for a page's depth.
uint64 row_bytes(int32 bits, uint64 w) {
  switch (bits) {
    case 1: return (w + 7) / 8;
    case 2: return (2 * w + 7) / 8;
    case 4: return (w + 7) / 8 * 4;
    case 8: return w;
  }
  return 4 * w;
}

// The width field that stands for w pixels on a page of the given depth.
uint64 width_field(int32 bits, uint64 w) { return bits == 8 ? 8 * w : bits == 2 ? 2 * w : w; }

uint64 saturating_product(uint64 a, uint64 b) {
  if (a && b > UINT64_MAX / a) return UINT64_MAX;
  return a * b;
}

// Packs one row of pixels into its bytes by the depth's layout.
struct row_packer {
  int32 bits;
  uint8 *out;
  uint64 plane_bytes;  // 4-bit rows: bytes of each plane
  uint64 count = 0;
  void put(uint32 p) {
    uint64 i = count++;
    switch (bits) {
      case 1:
        if (p) out[i / 8] |= (uint8)(0x80 >> (i % 8));
        break;
      case 2: out[i / 4] |= (uint8)((p & 3) << (6 - 2 * (i % 4))); break;
      case 4:
        for (int32 plane = 0; plane < 4; plane++)
          if (p >> plane & 1) out[plane * plane_bytes + i / 8] |= (uint8)(0x80 >> (i % 8));
        break;
      case 8: out[i] = (uint8)p; break;
      default: memcpy(out + 4 * i, &p, 4);
    }
  }
};

// Reads one row of an array image back, pixel by pixel.
struct row_reader {
  int32 bits;
  const uint8 *in;
  uint64 plane_bytes;
  uint64 count = 0;
  uint32 next() {
    uint64 i = count++;
    switch (bits) {
      case 1: return in[i / 8] >> (7 - i % 8) & 1;
      case 2: return in[i / 4] >> (6 - 2 * (i % 4)) & 3;
      case 4: {
        uint32 v = 0;
        for (int32 plane = 0; plane < 4; plane++)
          v |= (uint32)(in[plane * plane_bytes + i / 8] >> (7 - i % 8) & 1) << plane;
        return v;
      }
      case 8: return in[i];
    }
    uint32 v;
    memcpy(&v, in + 4 * i, 4);
    return v;
  }
};

}  // namespace

void sub_graphics_get(float x1, float y1, float x2, float y2, byte_element_struct *array, uint32 colour, int32 passed) {
  if (new_error) return;
  image_record *im = source_image.rec;
  if (im->is_text) {
    error(5);
    return;
  }
  if (passed & 1) x1 += im->pen_x, y1 += im->pen_y;
  im->pen_x = x1, im->pen_y = y1;
  if (passed & 2) x2 += im->pen_x, y2 += im->pen_y;
  im->pen_x = x2, im->pen_y = y2;
  int32 px1, py1, px2, py2;
  map_point(im, x1, y1, px1, py1);
  map_point(im, x2, y2, px2, py2);
  if (px2 < px1) std::swap(px1, px2);
  if (py2 < py1) std::swap(py1, py2);
  bool outside_ok = passed & 4;
  if (!outside_ok && (px1 < 0 || py1 < 0 || px2 >= im->image_width || py2 >= im->image_height)) {
    error(5);
    return;
  }
  uint64 w = (uint64)((int64)px2 - px1 + 1), h = (uint64)((int64)py2 - py1 + 1);
  int32 bits = im->pixel_bits;
  uint64 rb = row_bytes(bits, w);
  uint64 need = bits == 32 ? saturating_product(w, h) + 1 : saturating_product(rb, h);
  need = bits == 32 ? saturating_product(need, 4) : need + 4;
  // The width and height fields are 16 bits: a rectangle they cannot hold is refused.
  if (width_field(bits, w) > 65535 || h > 65535 || need > (uint64)(uint32)array->length) {
    error(5);
    return;
  }
  uint8 *out = (uint8 *)(uintptr_t)array->address;
  uint16 field = (uint16)width_field(bits, w), height = (uint16)h;
  memcpy(out, &field, 2);
  memcpy(out + 2, &height, 2);
  memset(out + 4, 0, need - 4);
  uint32 fill = colour & depth_mask(im);
  uint8 *row = out + 4;
  for (int64 y = py1; y <= py2; y++, row += rb) {
    row_packer pk{bits, row, (w + 7) / 8};
    for (int64 x = px1; x <= px2; x++) {
      bool inside = x >= 0 && y >= 0 && x < im->image_width && y < im->image_height;
      pk.put(inside ? source_pixel_read((int32)x, (int32)y) : fill);
    }
  }
}

void sub_graphics_put(float x, float y, byte_element_struct *array, int32 action, uint32 colour, int32 passed) {
  if (new_error) return;
  bool clip = passed & 2, colour_given = (passed & ~3) != 0;
  image_record *im = dest_image.rec;
  if (im->is_text) {
    error(5);
    return;
  }
  if (passed & 1) {
    x += im->pen_x, y += im->pen_y;
    im->pen_x = x, im->pen_y = y;
  }
  int32 px, py;
  map_point(im, x, y, px, py);
  if (array->length <= 3) {
    error(5);
    return;
  }
  const uint8 *in = (const uint8 *)(uintptr_t)array->address;
  uint16 field, height;
  memcpy(&field, in, 2);
  memcpy(&height, in + 2, 2);
  int32 bits = im->pixel_bits;
  int64 w = field;
  if (bits == 2) {
    if (field & 1) return error(5);
    w = field / 2;
  } else if (bits == 8) {
    if (field & 7) return error(5);
    w = field / 8;
  }
  int64 h = height;
  if (!clip && (px < 0 || py < 0 || px + w - 1 >= im->image_width || py + h - 1 >= im->image_height)) {
    error(5);
    return;
  }
  uint64 rb = row_bytes(bits, (uint64)w);
  if (rb * (uint64)h + 4 > (uint64)(uint32)array->length) {
    error(5);
    return;
  }
  uint32 skip = colour & depth_mask(im), mask = im->pixel_mask;
  const uint8 *row = in + 4;
  for (int64 r = 0; r < h; r++, row += rb) {
    row_reader rd{bits, row, ((uint64)w + 7) / 8};
    int64 ty = py + r;
    for (int64 c = 0; c < w; c++) {
      uint32 p = rd.next();
      int64 tx = px + c;
      if (tx < 0 || ty < 0 || tx >= im->image_width || ty >= im->image_height) continue;
      if (colour_given && p == skip) continue;
      size_t at = (size_t)ty * im->image_width + (size_t)tx;
      uint32 d = bits == 32 ? ((uint32 *)im->image_data)[at] : im->image_data[at];
      switch (action) {
        case 0:
        case 5: d ^= p; break;
        case 1: d = p; break;
        case 2: d = ~p & mask; break;
        case 3: d &= p; break;
        case 4: d |= p; break;
        default: continue;
      }
      if (bits == 32) ((uint32 *)im->image_data)[at] = d;
      else im->image_data[at] = (uint8)d;
    }
  }
}
