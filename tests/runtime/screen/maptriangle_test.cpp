// _MAPTRIANGLE: exact pixel sets, the mapping of translated triangles with and
// without tiling, _SEAMLESS neighbours, the kernels by format and the refusals.
#include <cmath>
#include <functional>
#include <random>
#include "screen_fixture.h"

namespace {

using MapTriangleTest = ScreenTest;

// GIVEN goes with the calls below that pass both image handles; SEAMLESS is added to it to leave
// out the right and bottom edges.
const int32 SEAMLESS = 1, GIVEN = 2 | 4;

// Reads one pixel of either format, a palette index or a whole 32-bit colour. Rows are taken to
// follow each other without padding, and the coordinates are not checked.
uint32 at(int32 handle, int x, int y) {
  image_record *im = rec(handle);
  size_t i = (size_t)y * im->image_width + x;
  return im->pixel_bytes == 1 ? im->image_data[i] : ((uint32 *)im->image_data)[i];
}

struct tri {
  int x1, y1, x2, y2, x3, y3;
};

// Source coordinates are the destination's shifted by (a, b).
void map(int32 src, int32 dst, const tri &t, int32 flags, float a = 0, float b = 0) {
  // Because the source triangle is the destination's moved by (a, b), the pixel at (x, y) must
  // hold source pixel (x + a, y + b). That lets the tests compute the expected value directly.
  sub__maptriangle(t.x1 + a, t.y1 + b, t.x2 + a, t.y2 + b, t.x3 + a, t.y3 + b, src, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3,
                   dst, flags | GIVEN);
}

// The written pixels of a cleared 8-bit image as rows of '#' and '.'.
std::vector<std::string> picture(int32 handle) {
  // A pixel counts as written when it is not 0, so the destination must start at 0 and the source
  // may not contain 0.
  std::vector<std::string> rows;
  for (int y = 0; y < rec(handle)->image_height; y++) {
    rows.emplace_back();
    for (int x = 0; x < rec(handle)->image_width; x++) rows.back() += at(handle, x, y) ? '#' : '.';
  }
  return rows;
}

// Encodes the source position in the colour, x in bits 8 to 15 and y in the low byte, so a wrong
// sample shows where it came from. Positions are distinct up to 256 by 256, and the full alpha
// keeps the value from being 0.
uint32 code32(int x, int y) { return 0xFF000000u | (uint32)x << 8 | (uint32)y; }

}  // namespace

TEST_F(MapTriangleTest, ExactPixelSets) {
  struct {
    tri t;
    int32 flags;
    std::vector<std::string> want;
  } cases[] = {
      {{0, 0, 4, 0, 0, 4}, 0, {"#####.", "####..", "###...", "##....", "#.....", "......"}},
      {{0, 0, 4, 0, 0, 4}, SEAMLESS, {"####..", "###...", "##....", "#.....", "......", "......"}},
      {{2, 0, 4, 2, 0, 4}, 0, {"..#...", "..##..", ".####.", ".##...", "#.....", "......"}},
      {{2, 0, 4, 2, 0, 4}, SEAMLESS, {"......", "..#...", ".###..", ".#....", "......", "......"}},
      // All three vertices on one row: one span, and nothing with _SEAMLESS.
      {{1, 2, 5, 2, 3, 2}, 0, {"......", "......", ".#####", "......", "......", "......"}},
      {{1, 2, 5, 2, 3, 2}, SEAMLESS, {"......", "......", "......", "......", "......", "......"}},
  };
  // Values run from 1 to 64, one for each source pixel, so none looks unwritten and each names its
  // position.
  int32 src = image(8, 8, 13, [](int x, int y) { return (uint32)(1 + x + 8 * y); });
  for (auto &c : cases) {
    int32 dst = image(6, 6, 13, [](int, int) { return 0u; });
    map(src, dst, c.t, c.flags);
    EXPECT_EQ(take_error(), 0);
    EXPECT_EQ(picture(dst), c.want) << c.t.x2 << "," << c.t.y2 << " flags " << c.flags;
    for (int y = 0; y < 6; y++)
      for (int x = 0; x < 6; x++)
        if (at(dst, x, y)) {
          // The source and destination triangles are the same here, so a written pixel must hold
          // the source pixel at its own position.
          EXPECT_EQ(at(dst, x, y), 1u + x + 8 * y);
        }
  }
}

// Translated triangles anywhere around a small destination, clipped on every
// side: each written pixel holds the source pixel at the same shift (wrapped
// when the source repeats); pixels well inside are written, well outside not.
TEST_F(MapTriangleTest, TranslatedTrianglesSampleTheShiftedSource) {
  const int W = 24, H = 20, S = 64;
  int32 src = image(S, S, 32, code32);
  // A fixed seed gives the same triangles on each run, so the number in a failure message
  // identifies the case.
  std::mt19937 rng(29);
  std::uniform_int_distribution<int> coord(-30, 50), shift(-200, 200), inner(4, 40);
  for (int n = 0; n < 400; n++) {
    tri t{coord(rng), coord(rng), coord(rng), coord(rng), coord(rng), coord(rng)};
    // Odd rounds shift by up to 200 either way, which forces wrapping in the 64-pixel source. Even
    // rounds shift by 0 to 36, so a drawn pixel reads at most column 23 + 36 = 59 and does not
    // wrap.
    int a = n % 2 ? shift(rng) : inner(rng) - 4, b = n % 2 ? shift(rng) : inner(rng) - 4;
    int32 dst = image(W, H, 32, [](int, int) { return 0u; });
    // With blending off the source value is stored as it is and can be compared exactly.
    sub__dontblend(dst, 1);
    map(src, dst, t, n % 3 == 0 ? SEAMLESS : 0, (float)a, (float)b);
    ASSERT_EQ(take_error(), 0);
    // Twice the signed area; its sign tells the winding, which random vertices leave open.
    double area = (double)(t.x2 - t.x1) * (t.y3 - t.y1) - (double)(t.x3 - t.x1) * (t.y2 - t.y1);
    // Signed distance in pixels from the line through an edge, positive on the triangle's side for
    // either winding. An edge of length 0 divides by 1 and gives 0 instead of NaN.
    auto side = [&](int ax, int ay, int bx, int by, int x, int y) {
      double len = std::hypot(bx - ax, by - ay);
      return ((double)(bx - ax) * (y - ay) - (double)(by - ay) * (x - ax)) / (len ? len : 1) * (area > 0 ? 1 : -1);
    };
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        uint32 got = at(dst, x, y);
        // The C++ remainder takes the sign of the dividend, so S is added before the second one:
        // -3 becomes 61, not -3.
        int sx = ((x + a) % S + S) % S, sy = ((y + b) % S + S) % S;
        if (got) {
          ASSERT_EQ(got, code32(sx, sy)) << n << " at " << x << "," << y;
        }
        // A triangle without area has no inside, so only the sampled values above can be checked.
        if (area == 0) continue;
        // The smallest of the three distances is positive only inside. At 1.5 or more the pixel
        // must be written, at -1.5 or less it must not; the band between is left open because
        // rounding of the edges decides there.
        double d = std::min({side(t.x1, t.y1, t.x2, t.y2, x, y), side(t.x2, t.y2, t.x3, t.y3, x, y),
                             side(t.x3, t.y3, t.x1, t.y1, x, y)});
        if (d >= 1.5) {
          ASSERT_TRUE(got) << n << " misses " << x << "," << y;
        }
        if (d <= -1.5) {
          ASSERT_FALSE(got) << n << " spills at " << x << "," << y;
        }
      }
    sub__freeimage(dst, 1);
  }
}

// Half-alpha white on opaque black: a pixel drawn once is 0xFF7F7F7F, twice brighter.
TEST_F(MapTriangleTest, SeamlessNeighboursDrawTheSharedEdgeOnce) {
  int32 src = image(8, 8, 32, [](int, int) { return 0x80FFFFFFu; });
  for (int32 flags : {0, SEAMLESS}) {
    int32 dst = image(6, 6, 32, [](int, int) { return 0xFF000000u; });
    // The two triangles form a square and share the diagonal from (4, 0) to (0, 4).
    map(src, dst, {0, 0, 4, 0, 0, 4}, flags);
    map(src, dst, {4, 0, 4, 4, 0, 4}, flags);
    int once = 0, twice = 0;
    // The expected value comes from the same blend function, so the test counts how often pixels
    // are drawn without fixing the rounding of a blend.
    uint32 one = pixel_blend(0xFF000000u, 0x80FFFFFFu);
    for (int y = 0; y < 6; y++)
      for (int x = 0; x < 6; x++) {
        uint32 p = at(dst, x, y);
        if (p == one) once++;
        else if (p != 0xFF000000u) twice++;
        if (flags && p != 0xFF000000u) {
          EXPECT_TRUE(x < 4 && y < 4) << x << "," << y;
        }
      }
    // With edges included the square is 5 by 5: 25 pixels, of which the 5 on the diagonal are
    // drawn twice, leaving 20. With SEAMLESS column 4 and row 4 drop out and 4 * 4 = 16 remain,
    // each drawn once.
    EXPECT_EQ(once, flags ? 16 : 20) << flags;
    EXPECT_EQ(twice, flags ? 0 : 5) << flags;  // the diagonal
  }

  // Random neighbours inside the destination never share a pixel.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(0, 39);
  int32 a = image(40, 40, 13, [](int, int) { return 0u; }), b = image(40, 40, 13, [](int, int) { return 0u; });
  // The texture is all ones and larger than the destination, so a byte other than 0 simply means
  // the pixel was written.
  int32 tex = image(50, 50, 13, [](int, int) { return 1u; });
  for (int n = 0; n < 300; n++) {
    int px = coord(rng), py = coord(rng), qx = coord(rng), qy = coord(rng);
    int rx = coord(rng), ry = coord(rng), sx = coord(rng), sy = coord(rng);
    // The sign tells on which side of the line p-q a point lies. Third vertices on the same side
    // would make overlapping triangles, and a product of 0 means one has no area; both kinds are
    // skipped.
    auto cross = [&](int x, int y) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
    if ((long)cross(rx, ry) * cross(sx, sy) >= 0) continue;  // not on opposite sides
    memset(rec(a)->image_data, 0, 1600), memset(rec(b)->image_data, 0, 1600);
    map(tex, a, {px, py, qx, qy, rx, ry}, SEAMLESS);
    // The shared edge is passed in the opposite order, so the rule for who owns its pixels may not
    // depend on the order of the vertices.
    map(tex, b, {qx, qy, px, py, sx, sy}, SEAMLESS);
    for (int i = 0; i < 1600; i++) ASSERT_FALSE(rec(a)->image_data[i] && rec(b)->image_data[i]) << n << " at " << i;
  }
}

TEST_F(MapTriangleTest, TilingEqualsTheShiftedCopy) {
  // A 4 by 4 source under a triangle 8 pixels wide has to repeat: pixel (5, 2) reads source (1,
  // 2), which holds 1 + 1 + 4 * 2 = 10.
  int32 src = image(4, 4, 13, [](int x, int y) { return (uint32)(1 + x + 4 * y); });
  tri t{0, 0, 7, 0, 0, 7};
  int32 first = image(8, 8, 13, [](int, int) { return 0u; });
  map(src, first, t, 0);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) EXPECT_EQ(at(first, x, y), x + y <= 7 ? 1u + x % 4 + 4 * (y % 4) : 0u) << x << "," << y;
  // The shifts are multiples of the source size, so they must give the same picture, also for
  // negative and large coordinates.
  for (auto shift : {std::pair<float, float>{4, -8}, {-12, 40}, {-4000, 4000}}) {
    int32 other = image(8, 8, 13, [](int, int) { return 0u; });
    map(src, other, t, 0, shift.first, shift.second);
    EXPECT_EQ(memcmp(rec(first)->image_data, rec(other)->image_data, 64), 0) << shift.first;
  }
}

TEST_F(MapTriangleTest, KernelsByFormatBlendingAndClearColour) {
  // Source pixel 0 holds the clear colour or alpha 0; the destination shows through.
  int32 src8 = image(4, 4, 13, [](int x, int) { return x ? 9u : 3u; });
  int32 src32 = image(4, 4, 32, [](int x, int) { return x ? 0xFF112233u : 0x00445566u; });
  struct {
    int32 src;
    bool clear, src_off, dst_off;
    uint32 first;
  } cases[] = {
      {src8, false, false, false, 3},
      {src8, true, false, false, 7},
      {src32, false, false, false, 0xFF000007u},
      {src32, false, true, false, 0x00445566u},
      {src32, false, false, true, 0x00445566u},
  };
  for (auto &c : cases) {
    bool wide = rec(c.src)->pixel_bytes == 4;
    int32 dst = image(4, 1, wide ? 32 : 13, [&](int, int) { return wide ? 0xFF000007u : 7u; });
    // Bit 4 names the image. Bit 2 sets colour 3 as its clear colour and bit 1 removes it, which
    // matters because the cases share one source image.
    sub__clearcolor(3, c.src, c.clear ? 2 | 4 : 1 | 4);
    if (wide) {
      // Blending is switched back on explicitly: the fourth case turns it off on the shared
      // source, and the fifth needs it on there to test the destination's setting alone.
      c.src_off ? sub__dontblend(c.src, 1) : sub__blend(c.src, 1);
      if (c.dst_off) sub__dontblend(dst, 1);
    }
    // A flat triangle draws one span, here all four pixels of the one-row destination. Pixel 0
    // tests the transparent value and pixel 3 an ordinary one.
    map(c.src, dst, {0, 0, 3, 0, 1, 0}, 0);
    EXPECT_EQ(take_error(), 0);
    EXPECT_EQ(at(dst, 0, 0), c.first) << &c - cases;
    EXPECT_EQ(at(dst, 3, 0), wide ? 0xFF112233u : 9u) << &c - cases;
  }
}

TEST_F(MapTriangleTest, Refusals) {
  int32 s8 = image(8, 8, 13, [](int, int) { return 1u; }), s32 = image(8, 8, 32, [](int, int) { return 1u; });
  int32 d8 = image(8, 8, 13, [](int, int) { return 0u; });
  struct {
    int32 src, dst;
    // Only one vertex moves to the limit. A destination x of 16383 passes while 16384 and -16384
    // fail; source coordinates may have fractions and stop a little earlier, 16382.5 passing and
    // 16383 failing.
    float sx;
    int dx;
    int32 error;
  } cases[] = {
      {s8, d8, 1, 16384, 5},  {s8, d8, 1, -16384, 5},    {s8, d8, 1, 16383, 0},    {s8, d8, 17000, 1, 5},
      {s8, d8, -16384, 1, 5}, {s8, d8, -16383.5f, 1, 0}, {s8, d8, 16382.5f, 1, 0}, {s8, d8, 16383, 1, 5},
      {s32, d8, 1, 1, 5},     {s8, 0, 1, 1, 5},          {-12345, d8, 1, 1, 258},
  };
  for (auto &c : cases) {
    sub__maptriangle(c.sx, 0, 2, 0, 0, 2, c.src, c.dx, 0, 2, 0, 0, 2, c.dst, GIVEN);
    EXPECT_EQ(take_error(), c.error) << c.sx << " " << c.dx;
  }
  // Wholly left of column 0: nothing drawn, no error.
  memset(rec(d8)->image_data, 0, 64);
  map(s8, d8, {-9, 0, -1, 0, -5, 5}, 0);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(picture(d8), std::vector<std::string>(8, "........"));
}
