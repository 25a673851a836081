// PAINT: fills bounded by a circle, a leak through a gap, the viewport, borders,
// 32-bit blending, tiles by depth and background, and a ring far beyond one
// work list.
#include <algorithm>
#include <deque>
#include <functional>
#include "screen_fixture.h"

namespace {

using PaintTest = ScreenTest;

// A temporary string that owns its bytes.
vxs *bytes(std::initializer_list<int> b) {
  vxs *s = vxs_new((uint32)b.size(), 1);
  uint32 i = 0;
  for (int c : b) s->chr[i++] = (uint8)c;
  return s;
}

}  // namespace

TEST_F(PaintTest, FillsInsideACircleAndLeaksThroughAGap) {
  for (bool gap : {false, true}) {
    image_record *im = dest_new(320, 200, 13);
    vxg_sub_view(20, 20, 300, 180, 0, 0, 1 | 2);  // VIEW SCREEN
    sub_circle(160, 100, 50, 4, 0, 0, 0, 2);
    sub_pset(150, 100, 2, 2);  // pixels inside that already have the colour,
    sub_pset(170, 100, 7, 2);  // or another one, are crossed
    if (gap) sub_pset(210, 100, 0, 2);
    sub_paint(160, 100, 2, 4, nullptr, 2 | 4);
    EXPECT_EQ(px8(im, 160, 100), 2);
    EXPECT_EQ(px8(im, 170, 100), 2);
    EXPECT_EQ(px8(im, 160, 59), 2);
    EXPECT_EQ(px8(im, 110, 100), 4);  // the border stays
    EXPECT_EQ(px8(im, 20, 20), gap ? 2 : 0) << gap;
    EXPECT_EQ(px8(im, 300, 180), gap ? 2 : 0) << gap;
    EXPECT_EQ(px8(im, 19, 19), 0);  // never beyond the viewport
    EXPECT_EQ(px8(im, 301, 100), 0);
    EXPECT_EQ(im->last_color, 2u);
    EXPECT_EQ(im->pen_x, 160);
  }
}

TEST_F(PaintTest, BordersPenAndErrors) {
  // Without a border the fill stops at its own colour.
  image_record *im = dest_new(30, 30, 13);
  sub_line(10, 0, 10, 29, 3, 0, 0, 1 | 8);
  sub_paint(2, 2, 3, 0, nullptr, 2);
  EXPECT_EQ(px8(im, 9, 29), 3);
  EXPECT_EQ(px8(im, 11, 0), 0);

  // On the border colour: nothing painted, the pen moved.
  im = dest_new(30, 30, 13);
  sub_pset(5, 5, 4, 2);
  sub_paint(5, 5, 1, 4, nullptr, 2 | 4);
  EXPECT_EQ(lit(im).size(), 1u);
  EXPECT_EQ(im->pen_x, 5);
  sub_paint(1, 1, 0u, 0, nullptr, 1);  // STEP, fore_color, the border its colour
  EXPECT_EQ(im->pen_x, 6);
  EXPECT_EQ(px8(im, 0, 0), im->fore_color & 255);

  // A viewport with its own origin: (0, 0) is its corner, and the fill stays inside.
  im = dest_new(60, 60, 13);
  vxg_sub_view(10, 10, 50, 50, 0, 0, 1);
  sub_paint(0, 0, 1, 0, nullptr, 2);
  EXPECT_EQ(lit(im).size(), 41u * 41u);
  EXPECT_EQ(px8(im, 10, 10), 1);
  sub_paint(-20, 0, 2, 0, nullptr, 2);  // outside the viewport: nothing
  EXPECT_EQ(px8(im, 10, 10), 1);

  // A background in the colour form, or a text page: error 5, no pen move.
  im->pen_x = 7;
  sub_paint(3, 3, 1, 2, str("x"), 2 | 4 | 8);
  EXPECT_EQ(take_error(), 5);
  EXPECT_EQ(im->pen_x, 7);
  sub__dest(0);
  sub_paint(3, 3, 1, 2, nullptr, 2 | 4);
  EXPECT_EQ(take_error(), 5);
}

TEST_F(PaintTest, ThirtyTwoBitFills) {
  // Blending: each pixel of the area takes the colour exactly once.
  image_record *im = dest_new(20, 20, 32);
  box_fill_pixels(0, 0, 19, 19, 0xFF204060u);
  sub_line(10, 0, 10, 19, 0xFFFFFFFFu, 0, 0, 1 | 8);
  sub_paint(2, 2, 0x80FF0000u, 0xFFFFFFFFu, nullptr, 2 | 4);
  image_record *ref = dest_new(1, 1, 32);
  ((uint32 *)ref->image_data)[0] = 0xFF204060u;
  image_pixel_write(ref, 0, 0, 0x80FF0000u);
  for (int y = 0; y < 20; y++) {
    EXPECT_EQ(px32(im, 0, y), px32(ref, 0, 0));
    EXPECT_EQ(px32(im, 9, y), px32(ref, 0, 0));
    EXPECT_EQ(px32(im, 11, y), 0xFF204060u);
  }
  EXPECT_EQ(im->last_color, 0x80FF0000u);

  // A border drawn blended is not the border argument's value: no stop there.
  im = dest_new(20, 20, 32);
  sub_line(10, 0, 10, 19, 0x80FFFFFFu, 0, 0, 1 | 8);
  sub_paint(2, 2, 0xFF00FF00u, 0x80FFFFFFu, nullptr, 2 | 4);
  EXPECT_EQ(px32(im, 15, 5), 0xFF00FF00u);

  // Without blending the colour is stored as it is, alpha 0 included.
  im = dest_new(20, 20, 32);
  sub__dontblend(0, 0);
  sub_paint(2, 2, 0x00123456u, 0xFFFFFFFFu, nullptr, 2 | 4);
  EXPECT_EQ(px32(im, 19, 19), 0x00123456u);
}

TEST_F(PaintTest, TilesByDepth) {
  // 1 bit: CHR$(170) gives vertical stripes over the whole viewport.
  image_record *im = dest_new(64, 20, 2);
  ASSERT_EQ(im->pixel_bits, 1);
  sub_paint(10, 10, bytes({170}), 1, nullptr, 2 | 4);
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 64; x++) ASSERT_EQ(px8(im, x, y), x % 2 == 0 ? 1 : 0) << x << "," << y;

  // 2 bits: four columns a byte, the leftmost in the top bits.
  im = dest_new(16, 4, 1);
  ASSERT_EQ(im->pixel_bits, 2);
  sub_paint(0, 0, bytes({0x1B}), 3, nullptr, 2 | 4);  // 00 01 10 11
  for (int x = 0; x < 8; x++) EXPECT_EQ(px8(im, x, 2), x % 4) << x;

  // 4 bits: 6 bytes make 2 rows; the second row's planes 2 and 3 are 0.
  im = dest_new(16, 4, 7);
  ASSERT_EQ(im->pixel_bits, 4);
  sub_paint(0, 0, bytes({0x80, 0x80, 0x80, 0x80, 0xC0, 0x40}), 15, nullptr, 2 | 4);
  EXPECT_EQ(px8(im, 0, 0), 15);
  EXPECT_EQ(px8(im, 1, 0), 0);
  EXPECT_EQ(px8(im, 0, 1), 1);
  EXPECT_EQ(px8(im, 1, 1), 3);
  EXPECT_EQ(px8(im, 8, 2), 15);  // repeats every 8 columns and 2 rows
  EXPECT_EQ(px8(im, 9, 3), 3);

  // 8 bits: one column, a row per byte.
  im = dest_new(4, 6, 13);
  sub_paint(1, 1, bytes({5, 6, 7}), 200, nullptr, 2 | 4);
  EXPECT_EQ(px8(im, 3, 0), 5);
  EXPECT_EQ(px8(im, 0, 4), 6);
  EXPECT_EQ(px8(im, 2, 5), 7);
}

TEST_F(PaintTest, TileLimitsBordersAndBackground) {
  struct {
    int32 mode;
    size_t len;
    int32 error;
  } sizes[] = {
      {13, 64, 0}, {13, 65, 5}, {7, 256, 0}, {7, 257, 5}, {2, 65, 5}, {13, 0, 5}, {32, 1, 5},
  };
  for (auto &c : sizes) {
    image_record *im = dest_new(8, 8, c.mode);
    im->pen_x = 1;
    sub_paint(2, 2, str(std::string(c.len, '\x01')), 9, nullptr, 2 | 4);
    EXPECT_EQ(take_error(), c.error) << c.mode << " " << c.len;
    EXPECT_EQ(im->pen_x, c.error ? 1 : 2);
  }
  image_record *im = dest_new(8, 8, 13);
  sub_paint(2, 2, nullptr, 9, nullptr, 4);  // no tile
  EXPECT_EQ(take_error(), 5);
  sub_paint(2, 2, bytes({1}), 9, str(""), 2 | 4 | 8);  // empty background
  EXPECT_EQ(take_error(), 5);
  sub_paint(2, 2, bytes({1}), 9, str(std::string(256, 'a')), 2 | 4 | 8);
  EXPECT_EQ(take_error(), 5);

  // With no border the tile stops at the foreground colour.
  im = dest_new(20, 4, 13);
  im->fore_color = 12;
  sub_line(10, 0, 10, 3, 12, 0, 0, 1 | 8);
  sub_paint(2, 2, bytes({3}), 0, nullptr, 2);
  EXPECT_EQ(px8(im, 9, 0), 3);
  EXPECT_EQ(px8(im, 11, 0), 0);

  // A start pixel that already has its pattern colour: nothing, unless that
  // colour is the background (0 by default, or the background string's).
  struct {
    int pattern, existing;
    vxs *background;
    bool painted;
  } starts[] = {
      {5, 5, nullptr, false},
      {0, 0, nullptr, true},
      {5, 5, bytes({5}), true},
      {0, 0, bytes({5}), false},
  };
  for (auto &c : starts) {
    im = dest_new(4, 4, 13);
    box_fill_pixels(0, 0, 3, 3, (uint32)c.existing);
    sub_pset(3, 3, 9, 2);  // a marker the fill would overwrite
    sub_paint(1, 1, bytes({c.pattern}), 200, c.background, 2 | 4 | (c.background ? 8 : 0));
    EXPECT_EQ(take_error(), 0);
    EXPECT_EQ(px8(im, 3, 3), c.painted ? c.pattern : 9) << c.pattern << " " << c.existing;
  }
}

// A binary tree of corridors whose ends all lie at the same distance from the
// root: one ring of the fill holds far more than a work list's 65,536 entries.
TEST_F(PaintTest, RingLargerThanAWorkList) {
  const int W = 2048, H = 1536;
  image_record *im = dest_new(W, H, 13);
  box_fill_pixels(0, 0, W - 1, H - 1, 4);
  // Half-lengths double per level, with room enough that no two branches touch:
  // across h = 2^j, down 1 at the leaves and 3 * 2^(j - 1) above them.
  std::function<void(int, int, int)> across, down;
  across = [&](int cx, int cy, int j) {
    int h = 1 << j;
    for (int d = -h; d <= h; d++) im->image_data[cy * W + cx + d] = 0;
    down(cx - h, cy, j - 1), down(cx + h, cy, j - 1);
  };
  down = [&](int cx, int cy, int j) {
    int v = j ? 3 << (j - 1) : 1;
    for (int d = -v; d <= v; d++) im->image_data[(cy + d) * W + cx] = 0;
    if (j) across(cx, cy - v, j), across(cx, cy + v, j);
  };
  across(W / 2, H / 2, 9);
  std::vector<uint8> open(im->image_data, im->image_data + W * H);

  // The largest ring, by a plain breadth-first walk over the corridors.
  std::vector<int> dist(W * H, -1), ring;
  std::deque<int> q{H / 2 * W + W / 2};
  dist[q.front()] = 0;
  while (!q.empty()) {
    int p = q.front();
    q.pop_front();
    if ((int)ring.size() <= dist[p]) ring.push_back(0);
    ring[dist[p]]++;
    int x = p % W, y = p / W;
    for (int n : {x > 0 ? p - 1 : -1, x < W - 1 ? p + 1 : -1, y > 0 ? p - W : -1, y < H - 1 ? p + W : -1})
      if (n >= 0 && open[n] == 0 && dist[n] < 0) dist[n] = dist[p] + 1, q.push_back(n);
  }
  ASSERT_GT(*std::max_element(ring.begin(), ring.end()), 2 * 65536);

  sub_paint(W / 2, H / 2, 2, 4, nullptr, 2 | 4);
  EXPECT_EQ(take_error(), 0);
  size_t wrong = 0;
  for (int p = 0; p < W * H; p++) wrong += im->image_data[p] != (open[p] == 0 ? 2 : 4);
  EXPECT_EQ(wrong, 0u);
}
