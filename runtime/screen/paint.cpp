// PAINT: the breadth-first area fill with a colour (paletted, 32-bit with and
// without blending) and with a tile pattern on paletted images.
#include <cstdlib>
#include <cstring>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

namespace {

// Directions an entry still has to look in.
enum : uint8 { LOOK_LEFT = 1, LOOK_RIGHT = 2, LOOK_UP = 4, LOOK_DOWN = 8, LOOK_ALL = 15 };

struct paint_entry {
  uint16 x, y;
  uint8 dirs;
};

// A ring of the fill; it grows when an intricate area needs more room.
struct paint_list {
  paint_entry *entry = nullptr;
  size_t count = 0, capacity = 0;
  bool reserve(size_t n) {
    if (n <= capacity) return true;
    size_t c = capacity ? capacity : 65536;
    while (c < n) c *= 2;
    void *p = realloc(entry, c * sizeof(paint_entry));
    if (!p) return false;
    entry = (paint_entry *)p;
    capacity = c;
    return true;
  }
};

// The two rings and the visited map (one byte per pixel, all zero between
// fills). Made on first use and kept; the map is made again for a larger image.
struct paint_workspace {
  paint_list ring[2];
  uint8 *visited = nullptr;
  size_t visited_size = 0;
};
paint_workspace work;

// False (after the out-of-memory error) when the workspace cannot cover the image.
bool workspace_ready(const image_record *im) {
  if (!work.ring[0].reserve(65536) || !work.ring[1].reserve(65536)) {
    error(257);
    return false;
  }
  size_t need = (size_t)im->image_width * im->image_height;
  if (need > work.visited_size || !work.visited) {
    size_t size = need > 307200 ? need : 307200;
    uint8 *m = (uint8 *)calloc(size, 1);
    if (!m) {
      error(257);
      return false;
    }
    free(work.visited);
    work.visited = m;
    work.visited_size = size;
  }
  return true;
}

// Spreads ring by ring from (sx, sy), which the caller has painted. take(x, y,
// vertical) decides for an unvisited neighbour inside the viewport whether it is
// painted (and paints it); a painted neighbour joins the next ring with the
// directions that do not lead back.
template <class Take> void paint_spread(image_record *im, int32 sx, int32 sy, Take take) {
  size_t w = im->image_width;
  uint8 *visited = work.visited;
  visited[(size_t)sy * w + sx] = 1;
  paint_list *cur = &work.ring[0], *next = &work.ring[1];
  cur->count = 0;
  cur->entry[cur->count++] = {(uint16)sx, (uint16)sy, LOOK_ALL};
  bool failed = false;
  while (cur->count && !failed) {
    next->count = 0;
    for (size_t i = 0; i < cur->count && !failed; i++) {
      paint_entry e = cur->entry[i];
      struct {
        uint8 bit;
        int32 dx, dy;
        uint8 onward;
        bool vertical;
      } steps[4] = {
          {LOOK_LEFT, -1, 0, LOOK_LEFT | LOOK_UP | LOOK_DOWN, false},
          {LOOK_RIGHT, 1, 0, LOOK_RIGHT | LOOK_UP | LOOK_DOWN, false},
          {LOOK_UP, 0, -1, LOOK_LEFT | LOOK_RIGHT | LOOK_UP, true},
          {LOOK_DOWN, 0, 1, LOOK_LEFT | LOOK_RIGHT | LOOK_DOWN, true},
      };
      for (auto &s : steps) {
        if (!(e.dirs & s.bit)) continue;
        int32 x = e.x + s.dx, y = e.y + s.dy;
        if (x < im->viewport_x1 || x > im->viewport_x2 || y < im->viewport_y1 || y > im->viewport_y2) continue;
        uint8 &seen = visited[(size_t)y * w + x];
        if (seen) continue;
        seen = 1;
        if (!take(x, y, s.vertical)) continue;
        if (!next->reserve(next->count + 1)) {
          failed = true;
          break;
        }
        next->entry[next->count++] = {(uint16)x, (uint16)y, s.onward};
      }
    }
    std::swap(cur, next);
  }
  memset(visited, 0, (size_t)im->image_width * im->image_height);
  if (failed) error(257);
}

// The pen after STEP or a plain point, mapped; false when outside the viewport.
bool paint_start(image_record *im, float x, float y, int32 passed, int32 &px, int32 &py) {
  if (passed & 1) im->pen_x += x, im->pen_y += y;
  else im->pen_x = x, im->pen_y = y;
  map_point(im, im->pen_x, im->pen_y, px, py);
  return px >= im->viewport_x1 && px <= im->viewport_x2 && py >= im->viewport_y1 && py <= im->viewport_y2;
}

void paint_fill_paletted(image_record *im, float x, float y, uint32 colour, uint32 border, int32 passed) {
  int32 px, py;
  if (!paint_start(im, x, y, passed, px, py) || !workspace_ready(im)) return;
  uint8 c = (uint8)(colour & im->pixel_mask), b = (uint8)(border & im->pixel_mask);
  uint8 *data = im->image_data;
  size_t w = im->image_width;
  if ((data[py * w + px] & im->pixel_mask) == b) return;
  data[py * w + px] = c;
  paint_spread(im, px, py, [&](int32 x, int32 y, bool) {
    uint8 &p = data[y * w + x];
    if ((p & im->pixel_mask) == b) return false;
    p = c;
    return true;
  });
}

}  // namespace

// 32-bit images compare whole values; the blending fill combines the colour
// with each pixel once, the other stores it.
void paint_fill_blend(float x, float y, uint32 colour, uint32 border, int32 passed) {
  image_record *im = dest_image.rec;
  int32 px, py;
  if (!paint_start(im, x, y, passed, px, py) || !workspace_ready(im)) return;
  uint32 *data = (uint32 *)im->image_data;
  size_t w = im->image_width;
  if (data[py * w + px] == border) return;
  image_pixel_write(im, px, py, colour);
  paint_spread(im, px, py, [&](int32 x, int32 y, bool) {
    if (data[y * w + x] == border) return false;
    image_pixel_write(im, x, y, colour);
    return true;
  });
}

void paint_fill_noblend(float x, float y, uint32 colour, uint32 border, int32 passed) {
  image_record *im = dest_image.rec;
  int32 px, py;
  if (!paint_start(im, x, y, passed, px, py) || !workspace_ready(im)) return;
  uint32 *data = (uint32 *)im->image_data;
  size_t w = im->image_width;
  if (data[py * w + px] == border) return;
  data[py * w + px] = colour;
  paint_spread(im, px, py, [&](int32 x, int32 y, bool) {
    uint32 &p = data[y * w + x];
    if (p == border) return false;
    p = colour;
    return true;
  });
}

void sub_paint(float x, float y, uint32 colour, uint32 border, vxs *background, int32 passed) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  if (im->is_text || (passed & 8)) {
    error(5);
    return;
  }
  if (!(passed & 2)) colour = im->fore_color;
  if (!(passed & 4)) border = colour;
  if (im->pixel_bytes == 4) {
    im->last_color = colour;
    if (im->blend_off) paint_fill_noblend(x, y, colour, border, passed);
    else paint_fill_blend(x, y, colour, border, passed);
    return;
  }
  im->last_color = colour & im->pixel_mask;
  paint_fill_paletted(im, x, y, colour, border, passed);
}

namespace {

// The tile as a table of colour indices, aligned to the image's top-left pixel.
struct paint_tile {
  uint8 colour[64][8];
  int32 columns, rows;
  uint8 at(int32 x, int32 y) const { return colour[y % rows][x % columns]; }
};

void tile_build(paint_tile &t, const uint8 *bytes, uint32 len, int32 bits) {
  uint8 buf[256] = {0};
  memcpy(buf, bytes, len);
  memset(t.colour, 0, sizeof t.colour);
  switch (bits) {
    case 1:
      t.columns = 8, t.rows = (int32)len;
      for (int32 r = 0; r < t.rows; r++)
        for (int32 c = 0; c < 8; c++) t.colour[r][c] = buf[r] >> (7 - c) & 1;
      break;
    case 2:
      t.columns = 4, t.rows = (int32)len;
      for (int32 r = 0; r < t.rows; r++)
        for (int32 c = 0; c < 4; c++) t.colour[r][c] = buf[r] >> (6 - 2 * c) & 3;
      break;
    case 4:
      t.columns = 8, t.rows = (int32)(len + 3) / 4;
      for (int32 r = 0; r < t.rows; r++)
        for (int32 c = 0; c < 8; c++) {
          uint8 v = 0;
          for (int32 plane = 0; plane < 4; plane++) v |= (buf[r * 4 + plane] >> (7 - c) & 1) << plane;
          t.colour[r][c] = v;
        }
      break;
    default:
      t.columns = 1, t.rows = (int32)len;
      for (int32 r = 0; r < t.rows; r++) t.colour[r][0] = buf[r];
  }
}

// The background colour that a string names, or -1 when it names none.
int32 tile_background(const vxs *s, int32 bits) {
  const uint8 *b = s->chr;
  switch (bits) {
    case 1: return b[0] == 0 ? 0 : b[0] == 255 ? 1 : -1;
    case 2: {
      uint8 v = b[0] & 3;
      return (b[0] >> 2 & 3) == v && (b[0] >> 4 & 3) == v && (b[0] >> 6 & 3) == v ? v : -1;
    }
    case 4: {
      int32 v = 0;
      for (uint32 k = 0; k < 4; k++) {
        uint8 byte = k < s->len ? b[k] : 0;
        if (byte == 255) v |= 1 << k;
        else if (byte != 0) return -1;
      }
      return v;
    }
    default: return b[0];
  }
}

}  // namespace

void paint_fill_tile(float x, float y, vxs *tile, uint32 border, vxs *background, int32 passed) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  // The tile is made of colour indices: a 32-bit image has none.
  if (im->is_text || im->pixel_bytes != 1 || !(passed & 2) || !tile || tile->len == 0 ||
      tile->len > (im->pixel_bits == 4 ? 256u : 64u)) {
    error(5);
    return;
  }
  static paint_tile t;
  tile_build(t, tile->chr, tile->len, im->pixel_bits);
  uint8 b = (uint8)(((passed & 4) ? border : im->fore_color) & im->pixel_mask);
  int32 back = 0;
  if (passed & 8) {
    if (!background || background->len < 1 || background->len > 255) {
      error(5);
      return;
    }
    back = tile_background(background, im->pixel_bits);
  }
  int32 px, py;
  if (!paint_start(im, x, y, passed, px, py) || !workspace_ready(im)) return;
  uint8 *data = im->image_data;
  size_t w = im->image_width;
  uint8 start = data[py * w + px] & im->pixel_mask, pattern = t.at(px, py);
  if (start == b || (start == pattern && pattern != back)) return;
  data[py * w + px] = pattern;
  paint_spread(im, px, py, [&](int32 x, int32 y, bool vertical) {
    uint8 &p = data[y * w + x];
    uint8 old = p & im->pixel_mask, want = t.at(x, y);
    if (old == b) return false;
    if (vertical && old == want && want != back) return false;
    p = want;
    return true;
  });
}

void sub_paint(float x, float y, vxs *tile, uint32 border, vxs *background, int32 passed) {
  paint_fill_tile(x, y, tile, border, background, passed);
}
