// CIRCLE: extreme pixels by aspect, arcs and radius lines, wrapping arcs, the
// angle limits, radius 0, WINDOW scaling, the pen and an off-viewport circle.
#include <cmath>
#include "screen_fixture.h"

namespace {

using CircleTest = ScreenTest;

struct extent {
  int x1, y1, x2, y2;
  bool operator==(const extent &o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};
std::ostream &operator<<(std::ostream &os, const extent &e) {
  return os << "(" << e.x1 << "," << e.y1 << ")-(" << e.x2 << "," << e.y2 << ")";
}

extent extent_of(const std::vector<std::pair<int, int>> &pts) {
  extent e{1 << 30, 1 << 30, -1, -1};
  for (auto &p : pts) {
    e.x1 = std::min(e.x1, p.first), e.x2 = std::max(e.x2, p.first);
    e.y1 = std::min(e.y1, p.second), e.y2 = std::max(e.y2, p.second);
  }
  return e;
}

const double TWO_PI = 6.283185307179586;

}  // namespace

TEST_F(CircleTest, ExtremePixelsFollowTheAspect) {
  struct {
    int32 mode;
    double aspect;
    int32 passed;
    extent want;
  } cases[] = {
      {13, 0, 2, {110, 58, 210, 142}},                                                 // the default 5/6 of SCREEN 13
      {13, 1, 2 | 16, {110, 50, 210, 150}},                                            // round
      {13, 2, 2 | 16, {135, 50, 185, 150}},                                            // horizontal radius 25
      {13, -0.5, 2 | 16, {110, 75, 210, 125}}, {13, -3, 2 | 16, {110, 50, 210, 150}},  // -1 or less leaves a circle
      {32, 0, 2, {110, 50, 210, 150}},  // 32-bit images: aspect 1 (opaque colour below)
  };
  for (auto &c : cases) {
    image_record *im = dest_new(320, 200, c.mode);
    sub_circle(160, 100, 50, c.mode == 32 ? 0xFF0000FFu : 4, 0, 0, c.aspect, c.passed);
    std::vector<std::pair<int, int>> pts;
    for (int y = 0; y < 200; y++)
      for (int x = 0; x < 320; x++)
        if (c.mode == 13 ? px8(im, x, y) != 0 : px32(im, x, y) != 0) pts.push_back({x, y});
    EXPECT_EQ(extent_of(pts), c.want) << c.mode << " " << c.aspect;
    if (c.mode != 13) continue;
    // The extreme pixels themselves lie on the axes through the centre.
    EXPECT_EQ(px8(im, c.want.x1, 100), 4);
    EXPECT_EQ(px8(im, c.want.x2, 100), 4);
    EXPECT_EQ(px8(im, 160, c.want.y1), 4);
    EXPECT_EQ(px8(im, 160, c.want.y2), 4);
    EXPECT_EQ(im->last_color, 4u);
  }
}

TEST_F(CircleTest, ArcsAndRadiusLines) {
  // Upper half with radius lines to angle 0.0001 and to the left.
  image_record *im = dest_new(200, 200, 12);
  sub_circle(100, 100, 20, 1, -0.0001, -3.14159, 0, 2 | 4 | 8);
  for (auto &p : lit(im)) EXPECT_LE(p.second, 100) << p.first << "," << p.second;
  EXPECT_EQ(px8(im, 100, 80), 1);   // the top of the arc
  EXPECT_EQ(px8(im, 110, 100), 1);  // on the right radius line
  EXPECT_EQ(px8(im, 90, 100), 1);   // on the left radius line
  EXPECT_EQ(px8(im, 100, 100), 1);  // the centre, where both lines start

  // Start above end: the right half, wrapping through angle 0; no radius lines.
  // A point is tested with the angles of the pass that draws it, one step
  // after the pass that computed it, so the ends may reach one pixel further.
  im = dest_new(200, 200, 12);
  sub_circle(100, 100, 20, 1, 4.71, 1.57, 0, 2 | 4 | 8);
  for (auto &p : lit(im)) EXPECT_GE(p.first, 99) << p.first << "," << p.second;
  EXPECT_EQ(px8(im, 120, 100), 1);
  EXPECT_EQ(px8(im, 119, 95), 1);
  EXPECT_EQ(px8(im, 80, 100), 0);
  EXPECT_EQ(px8(im, 100, 100), 0);
}

TEST_F(CircleTest, AngleLimitsAndErrors) {
  struct {
    double start, end;
    int32 error;
  } cases[] = {
      {7, 1, 5},
      {1, -7, 5},
      {-7, 1, 5},
      {TWO_PI, 1, 0},
      {0, TWO_PI, 0},
      {-0.0, 1, 0},
      // 2 pi in SINGLE (6.2831855) is 2 pi; the next SINGLE above it is not.
      {(float)TWO_PI, 1, 0},
      {1, -(float)TWO_PI, 0},
      {1, std::nextafter((float)TWO_PI, 7.0f), 5},
  };
  for (auto &c : cases) {
    image_record *im = dest_new(100, 100, 13);
    im->pen_x = 3, im->pen_y = 4;
    sub_circle(50, 50, 10, 1, c.start, c.end, 0, 2 | 4 | 8);
    EXPECT_EQ(take_error(), c.error) << c.start << " " << c.end;
    if (c.error) {
      EXPECT_EQ(im->pen_x, 3);  // an erring CIRCLE changes nothing
      EXPECT_TRUE(lit(im).empty());
    } else {
      EXPECT_FALSE(lit(im).empty());
    }
  }
  sub__dest(0);
  ASSERT_TRUE(dest_image->is_text);
  sub_circle(1, 1, 1, 1, 0, 0, 0, 0);
  EXPECT_EQ(take_error(), 5);
}

TEST_F(CircleTest, RadiusZeroWritesTheCentreEightTimes) {
  image_record *im = dest_new(10, 10, 32);
  uint32 colour = 0x80FFFFFFu;  // alpha 128 shows every write
  sub_circle(5, 5, 0, colour, 0, 0, 0, 2);
  image_record *ref = dest_new(1, 1, 32);
  for (int i = 0; i < 8; i++) image_pixel_write(ref, 0, 0, colour);
  EXPECT_EQ(px32(im, 5, 5), px32(ref, 0, 0));
  int others = 0;
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 10; x++) others += (x != 5 || y != 5) && px32(im, x, y) != 0;
  EXPECT_EQ(others, 0);
}

TEST_F(CircleTest, WindowScalesTheRadiusAndStepMovesThePen) {
  // A window twice the viewport's size: radius 20 becomes 10 pixels.
  image_record *im = dest_new(321, 201, 32);
  vxg_sub_window(0, 0, 640, 400, 1 | 2);
  sub_circle(320, 200, 20, 0xFFFFFFFFu, 0, 0, 0, 2);
  std::vector<std::pair<int, int>> pts;
  for (int y = 0; y < 201; y++)
    for (int x = 0; x < 321; x++)
      if (px32(im, x, y) == 0xFFFFFFFFu) pts.push_back({x, y});
  EXPECT_EQ(extent_of(pts), (extent{150, 90, 170, 110}));
  EXPECT_EQ(im->pen_x, 320);

  im = dest_new(200, 200, 13);
  im->pen_x = 100, im->pen_y = 100;
  sub_circle(5, 5, 10, 1, 0, 0, 0, 1 | 2);
  EXPECT_EQ(im->pen_x, 105);
  EXPECT_EQ(im->pen_y, 105);
  EXPECT_EQ(px8(im, 115, 105), 1);
}

TEST_F(CircleTest, CircleOutsideTheViewportKeepsTheColour) {
  image_record *im = dest_new(100, 100, 13);
  vxg_sub_view(10, 10, 20, 20, 0, 0, 1 | 2);
  im->last_color = 9;
  sub_circle(60, 60, 5, 3, 0, 0, 0, 2);
  EXPECT_EQ(im->last_color, 9u);
  EXPECT_EQ(im->pen_x, 60);
  EXPECT_TRUE(lit(im).empty());
  // A circle round the viewport is clipped to it, not refused.
  sub_circle(15, 15, 8, 3, 0, 0, 0, 2);
  EXPECT_EQ(im->last_color, 3u);
  for (auto &p : lit(im)) {
    EXPECT_TRUE(p.first >= 10 && p.first <= 20 && p.second >= 10 && p.second <= 20) << p.first << "," << p.second;
  }
}
