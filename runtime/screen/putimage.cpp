// _PUTIMAGE: a rectangle of one image onto a rectangle of another, copied pixel
// for pixel or stretched by nearest-pixel sampling, mirrored by reversed corners.
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>
#include "runtime/screen/screen.h"
#include "runtime/screen/pixel_ops.h"
#include "runtime/base/base.h"

namespace {

// Both corners are inclusive, so a width is x2 - x1 + 1. Corners may come in reverse order or lie
// outside the image; put_rects sorts and clips them before a pixel loop runs.
struct rect {
  int64 x1, y1, x2, y2;
};

// Distance between two corners in either order, one less than the pixels covered: 0 to 319 gives
// 319.
int64 span_of(int64 a, int64 b) { return a < b ? b - a : a - b; }

// A point in an image's coordinates to a pixel, as the drawing statements map.
void map_double(const image_record *im, double x, double y, int64 &px, int64 &py) {
  // Mode 2 scales and shifts window coordinates first. The viewport origin is added after
  // rounding, so it stays a whole-pixel offset.
  if (im->coordinate_mode == 2) {
    px = (int64)round_single(im->window_scale_x * x + im->window_shift_x) + im->viewport_origin_x;
    py = (int64)round_single(im->window_scale_y * y + im->window_shift_y) + im->viewport_origin_y;
    return;
  }
  px = round_single(x), py = round_single(y);
  if (im->coordinate_mode == 1) px += im->viewport_origin_x, py += im->viewport_origin_y;
}

// The pixel operations from a paletted source onto a 32-bit destination; the
// same-format ones are shared (pixel_ops.h). Each is a loop of its own.
struct op_palette {
  const uint32 *palette;
  void operator()(uint32 &d, uint8 s) const { d = palette[s]; }
};
// A source pixel of the clear colour leaves the destination pixel as it was.
struct op_palette_clear {
  const uint32 *palette;
  uint8 clear;
  void operator()(uint32 &d, uint8 s) const {
    if (s != clear) d = palette[s];
  }
};

// What a pixel loop needs. S and D must match the pixel_bytes of the two images, since rows are
// found by stepping image_width elements of that type. The rectangles are already sorted and
// clipped, as the loops do no bounds checks on the destination.
template <class S, class D> struct copy_job {
  const image_record *src;
  image_record *dst;
  rect s, d;
  bool mirror_x, mirror_y;
  S *src_row(int64 y) const { return (S *)src->image_data + (size_t)y * src->image_width; }
  D *dst_row(int64 y) const { return (D *)dst->image_data + (size_t)y * dst->image_width; }
};

// Same-size copy of clipped rectangles; plain rows are block copies.
template <class S, class D, class Op> void copy_same(const copy_job<S, D> &j, Op op, bool block) {
  int64 w = j.d.x2 - j.d.x1 + 1, h = j.d.y2 - j.d.y1 + 1;
  for (int64 r = 0; r < h; r++) {
    // A vertical mirror reads the source from its bottom row up, while the destination is still
    // written downwards.
    const S *s = j.src_row(j.mirror_y ? j.s.y2 - r : j.s.y1 + r);
    D *d = j.dst_row(j.d.y1 + r) + j.d.x1;
    // block is set only where the operation is a plain store between equal formats. A horizontal
    // mirror still has to go pixel by pixel.
    if (block && !j.mirror_x) {
      memcpy(d, s + j.s.x1, (size_t)w * sizeof(D));
      continue;
    }
    if (j.mirror_x) {
      const S *from = s + j.s.x2;
      for (int64 c = 0; c < w; c++) op(d[c], from[-c]);
    } else {
      const S *from = s + j.s.x1;
      for (int64 c = 0; c < w; c++) op(d[c], from[c]);
    }
  }
}

// Stretched copy: the source column of every destination column is worked out
// once, by adding the step per pixel, and held inside the source.
template <class S, class D, class Op>
void copy_stretched(const copy_job<S, D> &j, Op op, double ax, double stepx, double ay, double stepy) {
  int64 w = j.d.x2 - j.d.x1 + 1, h = j.d.y2 - j.d.y1 + 1;
  // The clamp keeps a position that rounding error has carried past an edge inside the source.
  auto clamp = [](int64 v, int64 top) { return v < 0 ? 0 : v > top ? top : v; };
  std::vector<int64> column((size_t)w);
  double pos = ax;
  for (int64 c = 0; c < w; c++, pos += stepx)
    column[(size_t)c] = clamp(vxr_double_to_long(pos), j.src->image_width - 1);
  pos = ay;
  for (int64 r = 0; r < h; r++, pos += stepy) {
    const S *s = j.src_row(clamp(vxr_double_to_long(pos), j.src->image_height - 1));
    // Here mirroring reverses the destination, not the source: position ay belongs to the bottom
    // row when mirror_y is set, which is why stretch_axis clips the opposite end in that case.
    D *d = j.dst_row(j.mirror_y ? j.d.y2 - r : j.d.y1 + r);
    if (j.mirror_x)
      for (int64 c = 0; c < w; c++) op(d[j.d.x2 - c], s[column[(size_t)c]]);
    else
      for (int64 c = 0; c < w; c++) op(d[j.d.x1 + c], s[column[(size_t)c]]);
  }
}

// Clips both rectangles of a same-size copy in whole pixels; false when empty.
bool clip_same(rect &d, rect &s, bool mx, bool my, int64 dw, int64 dh, int64 sw, int64 sh) {
  // Whatever is cut from one rectangle is cut from the matching end of the other, so the sizes
  // stay equal. With d.x1 = -3, a plain copy moves s.x1 up by 3; a mirrored one lowers s.x2 by 3.
  // The cut must be applied before d.x1 is reset.
  if (d.x1 < 0) (mx ? s.x2 += d.x1 : s.x1 -= d.x1), d.x1 = 0;
  if (d.y1 < 0) (my ? s.y2 += d.y1 : s.y1 -= d.y1), d.y1 = 0;
  if (d.x2 >= dw) {
    int64 e = d.x2 - dw + 1;
    (mx ? s.x1 += e : s.x2 -= e), d.x2 = dw - 1;
  }
  if (d.y2 >= dh) {
    int64 e = d.y2 - dh + 1;
    (my ? s.y1 += e : s.y2 -= e), d.y2 = dh - 1;
  }
  // The source is clipped second. This can only shrink the destination, so the bounds set above
  // still hold.
  if (s.x1 < 0) (mx ? d.x2 += s.x1 : d.x1 -= s.x1), s.x1 = 0;
  if (s.y1 < 0) (my ? d.y2 += s.y1 : d.y1 -= s.y1), s.y1 = 0;
  if (s.x2 >= sw) {
    int64 e = s.x2 - sw + 1;
    (mx ? d.x1 += e : d.x2 -= e), s.x2 = sw - 1;
  }
  if (s.y2 >= sh) {
    int64 e = s.y2 - sh + 1;
    (my ? d.y1 += e : d.y2 -= e), s.y2 = sh - 1;
  }
  return d.x2 >= d.x1 && d.y2 >= d.y1;
}

// One axis of a stretch: the source positions a to b over the destination span.
struct stretch_axis {
  // step is the source distance per destination pixel. The copy uses only a and step; b serves
  // clip_source.
  double a, b, step;
  int64 span;
  void start(int64 d1, int64 d2, int64 s1, int64 s2) {
    span = d2 - d1;
    // The ends reach almost half a pixel outside the source pixels, so edge pixels get a full
    // share. Source 0 to 1 over destination 0 to 3 gives a step of about 0.666666 and positions
    // -0.499999, 0.166667, 0.833333 and 1.499999, which round to 0, 0, 1, 1.
    a = s1 - 0.499999;
    b = s2 + 0.499999;
    step = span ? (b - a) / span : 0;
  }
  void clip_low(int64 &d1, bool mirror) {
    if (d1 >= 0) return;
    // When mirrored, the low destination end pairs with b. Otherwise a moves on by the pixels cut:
    // d1 = -2 with step 0.5 raises a by 1.
    if (mirror) b += step * d1;
    else a -= step * d1;
    d1 = 0;
  }
  void clip_high(int64 &d2, bool mirror, int64 size) {
    if (d2 < size) return;
    int64 e = d2 - size + 1;
    if (mirror) a += step * e;
    else b -= step * e;
    d2 = size - 1;
  }
  void clip_source(int64 &d1, int64 &d2, bool mirror, int64 size) {
    // A single destination pixel has step 0, which would be a divisor below; copy_stretched's
    // clamp bounds its position instead.
    if (!span) return;
    // The limit lies just beyond the -0.499999 that start gives for source pixel 0, so a rectangle
    // beginning at the edge loses nothing.
    if (a < -0.4999999) {
      // Drops whole destination pixels and moves a by as many steps, so the remaining pixels keep
      // their sampling positions. With a = -1.2 and step 0.5, n is 2 and a becomes -0.2.
      int64 n = (int64)((-a - 0.499999) / step + 1.0);
      (mirror ? d2 -= n : d1 += n);
      a += step * n;
    }
    if (b > size - 0.5000001) {
      int64 n = (int64)((b - (size - 0.500001)) / step + 1.0);
      (mirror ? d1 += n : d2 -= n);
      b -= step * n;
    }
  }
};

// Chooses the loop for the pair of formats.
template <class Run> void by_formats(const image_record *src, image_record *dst, Run run) {
  // The null pointers carry only the pixel types to run's generic lambda and are not read. The
  // last argument says whether rows may be block copied. A 32-bit source with a paletted
  // destination must be refused beforehand, as it would reach the 32-bit loops.
  if (src->pixel_bytes == 1 && dst->pixel_bytes == 1) {
    if (src->clear_color == -1) run((uint8 *)0, (uint8 *)0, op_index{}, true);
    else run((uint8 *)0, (uint8 *)0, op_index_clear{(uint8)src->clear_color}, false);
  } else if (src->pixel_bytes == 1) {
    if (src->clear_color == -1) run((uint8 *)0, (uint32 *)0, op_palette{src->image_palette}, false);
    else run((uint8 *)0, (uint32 *)0, op_palette_clear{src->image_palette, (uint8)src->clear_color}, false);
  } else if (src->blend_off || dst->blend_off) {
    run((uint32 *)0, (uint32 *)0, op_copy32{}, true);
  } else {
    run((uint32 *)0, (uint32 *)0, op_blend32{}, false);
  }
}

// Copies or stretches source rectangle s onto destination rectangle d, mirrored
// where exactly one of them runs backwards on an axis.
void put_rects(const image_record *src, image_record *dst, rect d, rect s, bool same, bool mirror, bool clip) {
  int64 sw = src->image_width, sh = src->image_height, dw = dst->image_width, dh = dst->image_height;
  bool mx = false, my = false;
  if (mirror) {
    // Two reversed rectangles cancel out, and a source one pixel wide does not mirror. This must
    // be decided before the swaps below erase the direction.
    mx = (d.x2 < d.x1 && s.x1 < s.x2) || (s.x2 < s.x1 && d.x1 < d.x2);
    my = (d.y2 < d.y1 && s.y1 < s.y2) || (s.y2 < s.y1 && d.y1 < d.y2);
    if (d.x2 < d.x1) std::swap(d.x1, d.x2);
    if (d.y2 < d.y1) std::swap(d.y1, d.y2);
    if (s.x2 < s.x1) std::swap(s.x1, s.x2);
    if (s.y2 < s.y1) std::swap(s.y1, s.y2);
  }

  if (same) {
    if (clip && !clip_same(d, s, mx, my, dw, dh, sw, sh)) return;
    by_formats(src, dst, [&](auto *sp, auto *dp, auto op, bool block) {
      using S = std::remove_pointer_t<decltype(sp)>;
      using D = std::remove_pointer_t<decltype(dp)>;
      copy_same(copy_job<S, D>{src, dst, s, d, mx, my}, op, block);
    });
    return;
  }

  stretch_axis x, y;
  x.start(d.x1, d.x2, s.x1, s.x2);
  y.start(d.y1, d.y2, s.y1, s.y2);
  // The destination is clipped before the source, because clip_source works from the a and b that
  // these calls leave.
  x.clip_low(d.x1, mx);
  y.clip_low(d.y1, my);
  x.clip_high(d.x2, mx, dw);
  y.clip_high(d.y2, my, dh);
  x.clip_source(d.x1, d.x2, mx, sw);
  y.clip_source(d.y1, d.y2, my, sh);
  // An empty result must stop here: copy_stretched sizes its column table from the width.
  if (d.x2 < d.x1 || d.y2 < d.y1) return;
  by_formats(src, dst, [&](auto *sp, auto *dp, auto op, bool) {
    using S = std::remove_pointer_t<decltype(sp)>;
    using D = std::remove_pointer_t<decltype(dp)>;
    copy_stretched(copy_job<S, D>{src, dst, s, d, mx, my}, op, x.a, x.step, y.a, y.step);
  });
}

}  // namespace

// Bits of passed: 1 and 4 are the destination corners, 64 and 256 the source corners, 8 and 32 the
// source and destination images; 2, 16, 128 and 512 mark STEP on the corners in the same order.
void sub__putimage(double dx1, double dy1, double dx2, double dy2, int32 source, int32 destination, double sx1,
                   double sy1, double sx2, double sy2, int32 passed) {
  // The source is kept by index: making a page may grow the table.
  int32 si = (passed & 8) ? image_handle_resolve(source) : source_image.index;
  if (!si) return;
  if (image_at(si)->is_text) return error(5);
  int32 di = (passed & 32) ? image_handle_resolve(destination) : dest_image.index;
  if (!di) return;
  // Records are fetched only after both handles are resolved, so neither pointer predates a change
  // to the table.
  image_record *src = image_at(si), *dst = image_at(di);
  if (dst->is_text || (src->pixel_bytes == 4 && dst->pixel_bytes == 1) || si == di) return error(5);

  bool d1 = passed & 1, d2 = passed & 4, s1 = passed & 64, s2 = passed & 256;
  // STEP: a first point counts from its image's pen, a second from the first point.
  if (d1 && (passed & 2)) dx1 += dst->pen_x, dy1 += dst->pen_y;
  // Runs after the first point's own STEP, so the second point counts from the moved one.
  if (d2 && (passed & 16)) dx2 += dx1, dy2 += dy1;
  if (s1 && (passed & 128)) sx1 += src->pen_x, sy1 += src->pen_y;
  if (s2 && (passed & 512)) sx2 += sx1, sy2 += sy1;
  rect d{0, 0, 0, 0}, s{0, 0, 0, 0};
  if (d1) map_double(dst, dx1, dy1, d.x1, d.y1);
  if (d2) map_double(dst, dx2, dy2, d.x2, d.y2);
  if (s1) map_double(src, sx1, sy1, s.x1, s.y1);
  if (s2) map_double(src, sx2, sy2, s.x2, s.y2);
  int64 sw = src->image_width, sh = src->image_height, dw = dst->image_width, dh = dst->image_height;

  bool same = true, mirror = true, clip = true;
  if (d2 && s2) {
    same = span_of(d.x1, d.x2) == span_of(s.x1, s.x2) && span_of(d.y1, d.y2) == span_of(s.y1, s.y2);
  } else if (d2 && s1) {
    // The missing source corner is placed right and down of the first whatever the destination's
    // direction, so a reversed destination still mirrors: 100 to 50 with s.x1 = 10 gives s.x2 =
    // 60.
    s.x2 = s.x1 + span_of(d.x1, d.x2), s.y2 = s.y1 + span_of(d.y1, d.y2);
  } else if (d2) {
    s = {0, 0, sw - 1, sh - 1};
    // A span is one less than a width, hence the + 1.
    same = span_of(d.x1, d.x2) + 1 == sw && span_of(d.y1, d.y2) + 1 == sh;
  } else if (s2 && d1) {
    d.x2 = d.x1 + span_of(s.x1, s.x2), d.y2 = d.y1 + span_of(s.y1, s.y2);
  } else if (s2) {
    d = {0, 0, dw - 1, dh - 1};
    same = span_of(s.x1, s.x2) + 1 == dw && span_of(s.y1, s.y2) + 1 == dh;
  } else if (s1) {
    // A first source corner with neither second corner leaves the size undetermined.
    return error(5);
  } else if (d1) {
    s = {0, 0, sw - 1, sh - 1};
    d.x2 = d.x1 + sw - 1, d.y2 = d.y1 + sh - 1;
    // Both rectangles are built in forward order, so there is nothing to sort or mirror.
    mirror = false;
  } else {
    s = {0, 0, sw - 1, sh - 1};
    d = {0, 0, dw - 1, dh - 1};
    same = sw == dw && sh == dh;
    // Equal whole images already fit each other. The stretched path clips regardless of this flag.
    clip = !same;
  }

  put_rects(src, dst, d, s, same, mirror, clip);
}

// Fits all of src onto all of dst, stretching if the sizes differ. It makes none of
// sub__putimage's format checks, so the caller must pass graphics images in a pair that by_formats
// handles.
void image_put_whole(const image_record *src, image_record *dst) {
  rect s{0, 0, src->image_width - 1, src->image_height - 1}, d{0, 0, dst->image_width - 1, dst->image_height - 1};
  bool same = src->image_width == dst->image_width && src->image_height == dst->image_height;
  put_rects(src, dst, d, s, same, true, !same);
}
