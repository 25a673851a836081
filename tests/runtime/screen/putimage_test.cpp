// _PUTIMAGE: whole copies and stretches, completed rectangles, mirroring,
// clipping, sampling, the format pairs, the clear colour and the refusals.
#include <functional>
#include "screen_fixture.h"

namespace {

using PutImageTest = ScreenTest;

const int32 D1 = 1, D2 = 4, SRC = 8, DST = 32, S1 = 64, S2 = 256;

uint8 at8(int32 handle, int x, int y) { return rec(handle)->image_data[y * rec(handle)->image_width + x]; }
uint32 at32(int32 handle, int x, int y) {
  return ((uint32 *)rec(handle)->image_data)[y * rec(handle)->image_width + x];
}

uint32 code(int x, int y) { return (uint32)(1 + x + 16 * y); }  // distinct per pixel of a small image

void put(int32 src, int32 dst, int32 passed, double dx1 = 0, double dy1 = 0, double dx2 = 0, double dy2 = 0,
         double sx1 = 0, double sy1 = 0, double sx2 = 0, double sy2 = 0) {
  sub__putimage(dx1, dy1, dx2, dy2, src, dst, sx1, sy1, sx2, sy2, passed | SRC | DST);
}

}  // namespace

TEST_F(PutImageTest, WholeImagesCopiedOrStretched) {
  int32 a = image(8, 6, 13, code), b = image(8, 6, 13, [](int, int) { return 0u; });
  put(a, b, 0);
  EXPECT_EQ(take_error(), 0);
  for (int y = 0; y < 6; y++)
    for (int x = 0; x < 8; x++) EXPECT_EQ(at8(b, x, y), code(x, y));

  // 2 x 2 onto 4 x 4: source columns (and rows) 0, 0, 1, 1.
  int32 small = image(2, 2, 13, code), big = image(4, 4, 13, [](int, int) { return 0u; });
  put(small, big, 0);
  int want[4] = {0, 0, 1, 1};
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) EXPECT_EQ(at8(big, x, y), code(want[x], want[y])) << x << "," << y;

  // No handle: _SOURCE onto _DEST; the same image twice is refused.
  sub__source(a), sub__dest(b);
  sub__putimage(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(take_error(), 0);
  sub__dest(a);
  sub__putimage(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(take_error(), 5);
}

TEST_F(PutImageTest, CompletedRectanglesMirrorsAndClips) {
  int32 src = image(100, 100, 13, [](int x, int y) { return (uint32)((x + 3 * y) % 250 + 1); });
  struct {
    const char *what;
    int32 passed;
    double p[8];
    std::function<int(int, int)> source_of;
  } cases[] = {
      // destination first point only: the whole source at (10, 10), clipped
      {"at 10,10", D1, {10, 10}, [](int x, int y) { return x >= 10 && y >= 10 ? (x - 10) + 1000 * (y - 10) : -1; }},
      // (99, 0)-(0, 99): mirrored left to right
      {"mirror", D1 | D2, {99, 0, 0, 99}, [](int x, int y) { return (99 - x) + 1000 * y; }},
      // same-size copy starting at (-5, -5)
      {"clip",
       D1 | D2 | S1 | S2,
       {-5, -5, 44, 44, 10, 10, 59, 59},
       [](int x, int y) { return x < 45 && y < 45 ? (x + 15) + 1000 * (y + 15) : -1; }},
      // the same with x mirrored: column 0 shows source column sx2 - 5
      {"clip mirrored",
       D1 | D2 | S1 | S2,
       {-5, -5, 44, 44, 59, 10, 10, 59},
       [](int x, int y) { return x < 45 && y < 45 ? (54 - x) + 1000 * (y + 15) : -1; }},
      // destination rectangle and source first point: the source's second is completed
      {"source start",
       D1 | D2 | S1,
       {0, 0, 9, 9, 20, 30},
       [](int x, int y) { return x < 10 && y < 10 ? (x + 20) + 1000 * (y + 30) : -1; }},
      // source rectangle and destination first point: the destination's second is completed
      {"dest start",
       D1 | S1 | S2,
       {60, 70, 0, 0, 5, 6, 14, 15},
       [](int x, int y) { return x >= 60 && x < 70 && y >= 70 && y < 80 ? (x - 55) + 1000 * (y - 64) : -1; }},
  };
  for (auto &c : cases) {
    int32 dst = image(100, 100, 13, [](int, int) { return 0u; });
    put(src, dst, c.passed, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
    EXPECT_EQ(take_error(), 0) << c.what;
    int wrong = 0;
    for (int y = 0; y < 100; y++)
      for (int x = 0; x < 100; x++) {
        int s = c.source_of(x, y);
        uint8 want = s < 0 ? 0 : at8(src, s % 1000, s / 1000);
        wrong += at8(dst, x, y) != want;
      }
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

TEST_F(PutImageTest, StretchSamplingAndOnePixelSpans) {
  // 4 x 1 onto 2 x 1: positions -0.499999 and 3.499999 sample columns 0 and 3.
  int32 src = image(4, 1, 13, code), dst = image(2, 1, 13, [](int, int) { return 0u; });
  put(src, dst, 0);
  EXPECT_EQ(at8(dst, 0, 0), code(0, 0));
  EXPECT_EQ(at8(dst, 1, 0), code(3, 0));

  // A stretch reaching outside the destination on the left starts further in.
  int32 wide = image(8, 1, 13, [](int, int) { return 0u; });
  put(src, wide, D1 | D2 | S1 | S2, -4, 0, 3, 0, 0, 0, 3, 0);  // 8 columns from 4
  int want[4] = {2, 2, 3, 3};
  for (int x = 0; x < 4; x++) EXPECT_EQ(at8(wide, x, 0), code(want[x], 0)) << x;

  // A one-pixel destination span takes no source clipping: the sampled source
  // column is held inside the source, on either side.
  int32 tall = image(3, 4, 13, [](int, int) { return 0u; });
  int32 two = image(2, 2, 13, code);
  put(two, tall, D1 | D2 | S1 | S2, 1, 0, 1, 3, -10, 0, 5, 1);
  for (int y = 0; y < 4; y++) EXPECT_EQ(at8(tall, 1, y), code(0, y < 2 ? 0 : 1)) << y;
  put(two, tall, D1 | D2 | S1 | S2, 2, 0, 2, 3, 50, 0, 60, 1);
  for (int y = 0; y < 4; y++) EXPECT_EQ(at8(tall, 2, y), code(1, y < 2 ? 0 : 1)) << y;
}

TEST_F(PutImageTest, FormatPairsAlphaAndClearColour) {
  // 32-bit: alpha 0 leaves the destination while both blend, copies otherwise.
  for (int off : {0, 1, 2}) {
    int32 src = image(1, 1, 32, [](int, int) { return 0x00FF00FFu; });
    int32 dst = image(1, 1, 32, [](int, int) { return 0xFF102030u; });
    if (off == 1) sub__dontblend(src, 1);
    if (off == 2) sub__dontblend(dst, 1);
    put(src, dst, 0);
    EXPECT_EQ(at32(dst, 0, 0), off ? 0x00FF00FFu : 0xFF102030u) << off;
  }
  // Alpha 128 blends by the table rule.
  int32 half = image(1, 1, 32, [](int, int) { return 0x80FF0000u; });
  int32 under = image(1, 1, 32, [](int, int) { return 0xFF0000FFu; });
  put(half, under, 0);
  EXPECT_EQ(at32(under, 0, 0), pixel_blend(0xFF0000FFu, 0x80FF0000u));

  // Paletted onto paletted: indices as they are, the clear colour left out.
  int32 pal = image(3, 1, 13, [](int x, int) { return (uint32)x; });
  int32 dst = image(3, 1, 13, [](int, int) { return 9u; });
  sub__clearcolor(0, pal, 2 | 4);
  put(pal, dst, 0);
  EXPECT_EQ(at8(dst, 0, 0), 9);
  EXPECT_EQ(at8(dst, 1, 0), 1);
  // Paletted onto 32-bit: the source palette's entry, unblended.
  int32 rgb = image(3, 1, 32, [](int, int) { return 0u; });
  put(pal, rgb, 0);
  EXPECT_EQ(at32(rgb, 0, 0), 0u);
  EXPECT_EQ(at32(rgb, 2, 0), rec(pal)->image_palette[2]);
}

TEST_F(PutImageTest, Refusals) {
  int32 a = image(4, 4, 13, code), b = image(4, 4, 13, code), c = image(4, 4, 32, code);
  struct {
    const char *what;
    int32 src, dst, passed;
    int32 error;
  } cases[] = {
      {"same image", a, a, 0, 5},          {"32-bit onto paletted", c, a, 0, 5},
      {"source start alone", a, b, S1, 5}, {"source start with destination start", a, b, S1 | D1, 5},
      {"text page", 0, b, 0, 5},           {"bad handle", -9999, b, 0, 258},
  };
  for (auto &k : cases) {
    uint8 before = at8(b, 1, 1);
    put(k.src, k.dst, k.passed, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(take_error(), k.error) << k.what;
    EXPECT_EQ(at8(b, 1, 1), before) << k.what;
  }
  sub__freeimage(b, 1);
  put(a, b, 0);
  EXPECT_EQ(take_error(), 258);
}
