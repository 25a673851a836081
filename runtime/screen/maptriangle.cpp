// _MAPTRIANGLE: a triangle of one image drawn onto a triangle of another by
// affine texture mapping in 16.16 fixed point, nearest texel, the source tiling
// when its coordinates leave it; _SEAMLESS leaves out the right and lowest
// pixels so that triangles sharing an edge draw it once.
#include <algorithm>
#include <cmath>
#include <utility>
#include "runtime/screen/screen.h"
#include "runtime/screen/pixel_ops.h"
#include "runtime/base/base.h"

namespace {

const int64 FIXED_LIMIT = 1073708966;  // about 16383.5 pixels
const int32 DEST_LIMIT = 16383;

// x, u and v are 16.16 fixed point, while y is a whole row number.
struct vertex {
  int64 x, u, v;
  int32 y;
};

// An edge from its upper to its lower vertex, with its current values.
struct edge {
  int64 x, u, v;
  int64 x_step, u_step, v_step;
  int32 first_row, last_row;
  const vertex *upper, *lower;

  void set(const vertex &a, const vertex &b) {
    upper = &a, lower = &b;
    if (a.y > b.y) std::swap(upper, lower);
    x = upper->x, u = upper->u, v = upper->v;
    first_row = upper->y, last_row = lower->y;
    int32 rows = last_row - first_row;
    // A horizontal edge keeps zero steps, as there are no rows to divide by.
    x_step = u_step = v_step = 0;
    if (rows) {
      x_step = (lower->x - upper->x) / rows;
      u_step = (lower->u - upper->u) / rows;
      v_step = (lower->v - upper->v) / rows;
    }
  }
  bool horizontal() const { return first_row == last_row; }
  void step() { x += x_step, u += u_step, v += v_step; }
  // Exactly k rows further, from the current values.
  void advance(int64 k) {
    // Multiplies before dividing, which avoids the truncation that builds up in step(). For 196608
    // over 7 rows, seven steps of 28086 reach 196602, while advance(7) gives 196608.
    int64 rows = last_row - first_row;
    if (!rows) return;
    x += (lower->x - upper->x) * k / rows;
    u += (lower->u - upper->u) * k / rows;
    v += (lower->v - upper->v) * k / rows;
  }
};

// The per-pixel write on one pixel format, reading the source directly or tiled.
template <class T, class Op, bool Tiled> struct kernel {
  const T *src;
  int64 src_width, src_height;
  T *dst;
  int64 dst_width;
  Op op;

  void put(int32 x, int32 y, int64 u, int64 v) const {
    // The shift rounds down, so a value just below 0 lands in column -1 rather than 0.
    int64 column = u >> 16, row = v >> 16;
    if (Tiled) {
      // The remainder keeps the sign of the coordinate, so column -1 of a 64-pixel source stays -1
      // and needs the width added to become 63.
      column %= src_width, row %= src_height;
      if (column < 0) column += src_width;
      if (row < 0) row += src_height;
    }
    // The destination position is not checked here; draw_rows and draw_span must have clipped it.
    op(dst[y * dst_width + x], src[row * src_width + column]);
  }
};

struct triangle {
  // left and right point at the two edges being walked. next waits to replace the one that ends
  // first, unless last_section is already set.
  edge e[3];
  edge *left, *right, *next;
  bool seamless, last_section;
  int32 width, height;
};

// One row: the pixels whose centres lie between the left and right edges.
template <class K> void draw_span(const triangle &t, const K &k, int32 y) {
  const edge &l = *t.left, &r = *t.right;
  int64 pl = l.x >> 16, pr = r.x >> 16;
  if (pl >= t.width || pr < 0) return;
  int64 du = 0, dv = 0, u = l.u, v = l.v;
  // Different pixel columns guarantee that the divisor r.x - l.x is not zero.
  if (pl != pr) {
    du = (r.u - l.u) * 65536 / (r.x - l.x);
    dv = (r.v - l.v) * 65536 / (r.x - l.x);
  }
  // Distances of the edges from the centres of their pixels; a negative value means the edge lies
  // left of the centre.
  int64 ol = (l.x & 65535) - 32768, orr = (r.x & 65535) - 32768;
  // When the right edge stops short of the centre, that pixel takes the edge's own source
  // position, as du could carry past it. Seamless drawing drops the right pixel in either case.
  if (orr < 0 || t.seamless) {
    if (orr < 0 && !t.seamless && pr < t.width) k.put((int32)pr, y, r.u, r.v);
    pr--;
    if (pr < 0 || pr < pl) return;
  }
  // The left edge lies past the centre, so this pixel also takes the edge's own values and the
  // span starts one pixel later. An offset of 16384 becomes -49152, which moves u on by three
  // quarters of du.
  if (ol > 0) {
    if (pl >= 0) k.put((int32)pl, y, l.u, l.v);
    pl++;
    if (pr < pl) return;
    ol -= 65536;
  }
  u += du * -ol / 65536;
  v += dv * -ol / 65536;
  // Jumps over the columns left of the image in one calculation, without collecting the rounding
  // of du and dv.
  if (pl < 0) {
    u += (r.u - l.u) * 65536 * -pl / (r.x - l.x);
    v += (r.v - l.v) * 65536 * -pl / (r.x - l.x);
    pl = 0;
  }
  if (pr >= t.width) pr = t.width - 1;
  for (int64 x = pl; x <= pr; x++, u += du, v += dv) k.put((int32)x, y, u, v);
}

// The row loop over one or two sections of the triangle.
template <class K> void draw_rows(triangle &t, const K &k) {
  edge *&l = t.left, *&r = t.right;
  int32 top = l->first_row, bottom = std::min(l->last_row, r->last_row);
  {
    // The edges may meet at the top or the bottom row, so their sides are compared halfway down
    // the section.
    int64 n = bottom - top;
    if (l->x + l->x_step * n / 2 > r->x + r->x_step * n / 2) std::swap(l, r);
  }
  for (;;) {
    if (t.seamless && t.last_section) bottom--;
    if (top >= t.height) return;
    // The section lies wholly above the image, yet both edges must still reach its bottom row for
    // the next section to start correctly.
    if (bottom < 0) {
      if (t.last_section) return;
      l->advance(bottom - top), r->advance(bottom - top);
    } else {
      if (top < 0) l->advance(-top), r->advance(-top), top = 0;
      if (bottom >= t.height) bottom = t.height - 1;
      for (int32 y = top; y <= bottom; y++) {
        draw_span(t, k, y);
        // No step after the last row: the edges stay on it until the change of section below steps
        // them.
        if (y != bottom) l->step(), r->step();
      }
      if (t.last_section || bottom >= t.height - 1) return;
    }
    (l->last_row < r->last_row ? l : r) = t.next;
    // The middle vertex's row belongs to the first section, so the second starts one row lower,
    // and the step below brings both edges there.
    top = t.next->first_row + 1;
    bottom = t.next->last_row;
    l->step(), r->step();
    t.last_section = true;
  }
}

template <class T, class Op> void draw_with(triangle &t, const image_record *s, image_record *d, bool tiled, Op op) {
  const T *src = (const T *)s->image_data;
  T *dst = (T *)d->image_data;
  if (tiled) draw_rows(t, kernel<T, Op, true>{src, s->image_width, s->image_height, dst, d->image_width, op});
  else draw_rows(t, kernel<T, Op, false>{src, s->image_width, s->image_height, dst, d->image_width, op});
}

// The fixed value of a source coordinate, false when it is out of range.
bool source_fixed(float s, int64 &f) {
  // The range is tested as a double because converting a NaN or a huge value to int64 is
  // undefined. The half added afterwards points at the texel's centre, so 0 becomes 32768.
  double t = std::trunc((double)s * 65536.0);
  if (!(t > -2.0 * FIXED_LIMIT && t < 2.0 * FIXED_LIMIT)) return false;
  f = (int64)t + 32768;
  return f >= -FIXED_LIMIT && f <= FIXED_LIMIT;
}

// Whole multiples of the size that bring the smallest value into the image.
bool wrap_into(int64 &a, int64 &b, int64 &c, int64 size) {
  // All three values get the same shift, which keeps the triangle's shape. With a 64-pixel size, a
  // smallest value of -1 pixel moves up by 64 and one of 70 moves down by 64.
  int64 m = std::min(a, std::min(b, c)), shift = 0;
  if (m < 0) shift = ((m + 1) / -size + 1) * size;
  else if (m >= size) shift = -(m / size) * size;
  a += shift, b += shift, c += shift;
  return shift != 0;
}

bool inside(int64 f, int64 size) { return f >= 16 && f <= size - 17; }

}  // namespace

void sub__maptriangle(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, int32 source, int32 dx1,
                      int32 dy1, int32 dx2, int32 dy2, int32 dx3, int32 dy3, int32 destination, int32 mask) {
  if (new_error) return;
  int32 si = mask & 2 ? image_handle_resolve(source) : source_image.index;
  if (!si) return;
  int32 di = mask & 4 ? image_handle_resolve(destination) : dest_image.index;
  if (!di) return;
  image_record *s = image_at(si), *d = image_at(di);
  // Equal pixel sizes let one pixel type serve both images in draw_with.
  if (s->is_text || d->is_text || s->pixel_bytes != d->pixel_bytes) {
    error(5);
    return;
  }

  vertex p[3];
  int64 sw = (int64)s->image_width * 65536, sh = (int64)s->image_height * 65536;
  const float sx[3] = {sx1, sx2, sx3}, sy[3] = {sy1, sy2, sy3};
  bool tiled = false;
  for (int32 i = 0; i < 6; i++) {
    bool is_x = i < 3;
    int64 &f = is_x ? p[i].u : p[i - 3].v, size = is_x ? sw : sh;
    if (!source_fixed(is_x ? sx[i] : sy[i - 3], f)) {
      error(5);
      return;
    }
    if (f <= 15 || f >= size - 16) tiled = true;
  }
  // Tiling costs two remainders per pixel. A triangle that lies wholly in another tile is moved
  // into the image and drawn directly instead.
  if (tiled) {
    bool moved = wrap_into(p[0].u, p[1].u, p[2].u, sw);
    moved |= wrap_into(p[0].v, p[1].v, p[2].v, sh);
    bool all_inside = true;
    for (const vertex &q : p) all_inside &= inside(q.u, sw) && inside(q.v, sh);
    if (moved && all_inside) tiled = false;
  }

  const int32 dx[3] = {dx1, dx2, dx3}, dy[3] = {dy1, dy2, dy3};
  for (int32 i = 0; i < 3; i++)
    if (dx[i] < -DEST_LIMIT || dx[i] > DEST_LIMIT || dy[i] < -DEST_LIMIT || dy[i] > DEST_LIMIT) {
      error(5);
      return;
    }
  // Destination vertices sit at pixel centres, hence the added half.
  for (int32 i = 0; i < 3; i++) p[i].x = (int64)dx[i] * 65536 + 32768, p[i].y = dy[i];
  int32 width = d->image_width, height = d->image_height;
  if (std::max({dy1, dy2, dy3}) < 0 || std::min({dy1, dy2, dy3}) >= height || std::max({dx1, dx2, dx3}) < 0 ||
      std::min({dx1, dx2, dx3}) >= width)
    return;

  triangle t;
  t.seamless = mask & 1, t.last_section = false, t.width = width, t.height = height;
  int32 flat = 0;
  for (int32 i = 0; i < 3; i++) {
    t.e[i].set(p[i], p[(i + 1) % 3]);
    flat += t.e[i].horizontal();
  }
  t.left = &t.e[0], t.right = &t.e[1], t.next = &t.e[2];
  // Moves the edge that starts at the middle vertex into next, so left and right both start at the
  // top vertex.
  if (flat == 0) {
    if (t.next->first_row < t.left->first_row) std::swap(t.left, t.next);
    if (t.next->first_row < t.right->first_row) std::swap(t.right, t.next);
  } else if (flat == 1) {
    // The horizontal edge is set aside in next. The other two cover the full height, so one
    // section is enough.
    if (t.left->horizontal()) std::swap(t.left, t.next);
    else if (t.right->horizontal()) std::swap(t.right, t.next);
    t.last_section = true;
  } else {
    // All on one row: one span from the leftmost to the rightmost vertex.
    const vertex *lo = &p[0], *hi = &p[0];
    for (const vertex &q : p) {
      if (q.x <= lo->x) lo = &q;
      if (q.x >= hi->x) hi = &q;
    }
    // Each end becomes an edge from a vertex to itself, with zero steps. Seamless drawing then
    // removes the only row, so nothing appears.
    t.e[0].set(*lo, *lo), t.e[1].set(*hi, *hi);
    t.left = &t.e[0], t.right = &t.e[1], t.next = &t.e[2];
    t.last_section = true;
  }

  if (d->pixel_bytes == 4) {
    // Blending switched off on either image selects the plain copy.
    if (s->blend_off || d->blend_off) draw_with<uint32>(t, s, d, tiled, op_copy32{});
    else draw_with<uint32>(t, s, d, tiled, op_blend32{});
  } else if (s->clear_color == -1) {
    draw_with<uint8>(t, s, d, tiled, op_index{});
  } else {
    draw_with<uint8>(t, s, d, tiled, op_index_clear{(uint8)s->clear_color});
  }
}
