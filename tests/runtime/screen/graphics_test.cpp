// Pixel writers, clipping, VIEW, WINDOW, PMAP, PSET, POINT and LINE.
#include "screen_fixture.h"

using GraphicsTest = ScreenTest;
using Points = std::vector<std::pair<int, int>>;

// The trailing argument of sub_line is a bit set: 1 means a start point is given, 8 a colour, 16 a
// style, and 2 and 4 make the start and end relative (STEP).
TEST_F(GraphicsTest, LinePixelLists) {
  struct {
    float x1, y1, x2, y2;
    // The first and fourth cases are one line drawn from either end and must light the same
    // pixels, so rounding may not depend on direction. The last starts at x = -5 and keeps only
    // columns 0 to 2.
    Points want;
  } cases[] = {
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}}, {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},  {5, 5, 5, 5, {{5, 5}}},
      {3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}}, {-5, 3, 2, 3, {{0, 3}, {1, 3}, {2, 3}}},
  };
  for (auto &c : cases) {
    image_record *im = dest_new(12, 12, 13);
    sub_line(c.x1, c.y1, c.x2, c.y2, 9, 0, 0, 1 | 8);
    EXPECT_EQ(lit(im), c.want) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST_F(GraphicsTest, LineStylesAndClippedStyles) {
  image_record *im = dest_new(40, 1, 13);
  // Style bits are used from the top bit down, one per pixel, repeating after 16: 0xFF00 lights x
  // = 0 to 7 and skips 8 to 15.
  sub_line(0, 0, 39, 0, 1, 0, 0xFF00, 1 | 8 | 16);
  for (int x = 0; x < 40; x++) EXPECT_EQ(px8(im, x, 0), (x % 16) < 8 ? 1 : 0) << x;
  im = dest_new(40, 1, 13);
  // Clipped pixels still use up style bits. Starting at -3, column 0 takes the fourth bit, so 0 to
  // 4 are lit, 5 to 12 dark and 13 lit again.
  sub_line(-3, 0, 39, 0, 1, 0, 0xFF00, 1 | 8 | 16);
  for (int x = 0; x < 40; x++) EXPECT_EQ(px8(im, x, 0), ((x + 3) % 16) < 8 ? 1 : 0) << x;
}

TEST_F(GraphicsTest, LineBoxesAndPen) {
  image_record *a = dest_new(12, 12, 13);
  // The sixth argument picks the shape: 0 a line, 1 an outline, 2 a filled box. Corners may come
  // in either order; an 11 by 11 outline has 4 * 11 - 4 = 40 pixels, the filled box 121.
  sub_line(10, 10, 0, 0, 1, 1, 0, 1 | 8);
  image_record *b = dest_new(12, 12, 13);
  sub_line(0, 0, 10, 10, 1, 1, 0, 1 | 8);
  EXPECT_EQ(lit(a), lit(b));
  EXPECT_EQ(lit(a).size(), 40u);
  image_record *f = dest_new(12, 12, 13);
  sub_line(0, 0, 10, 10, 1, 2, 0, 1 | 8);
  EXPECT_EQ(lit(f).size(), 121u);
  EXPECT_EQ(f->pen_x, 10);

  image_record *s = dest_new(20, 20, 13);
  sub_pset(10, 10, 0, 0);
  // Both points are relative in turn: the pen at (10, 10) plus (1, 1) gives the start (11, 11),
  // and that plus (2, 0) gives the end (13, 11), where the pen stays.
  sub_line(1, 1, 2, 0, 3, 0, 0, 1 | 2 | 4 | 8);
  EXPECT_EQ(lit(s), (Points{{10, 10}, {11, 11}, {12, 11}, {13, 11}}));
  EXPECT_EQ(s->pen_x, 13);
  EXPECT_EQ(s->pen_y, 11);
  sub_line(0, 0, 13, 15, 3, 0, 0, 8);  // LINE -(13, 15) from the pen
  EXPECT_EQ(px8(s, 13, 15), 3);

  image_record *v = dest_new(20, 20, 13);
  vxg_sub_view(5, 5, 9, 9, 0, 0, 1 | 2);
  sub_line(0, 0, 19, 19, 2, 2, 0, 1 | 8);
  EXPECT_EQ(lit(v).size(), 25u);
  // This box lies wholly outside the 5 by 5 view, so the count must stay at 25.
  sub_line(12, 12, 19, 19, 2, 2, 0, 1 | 8);
  EXPECT_EQ(lit(v).size(), 25u);
}

TEST_F(GraphicsTest, PsetPresetPoint) {
  image_record *im = dest_new(640, 350, 9);
  sub_pset(0, 0, 5, 1 | 2);  // STEP from the centre
  EXPECT_EQ(px8(im, 320, 175), 5);
  // A point outside the image draws nothing but still moves the pen, which later STEP coordinates
  // depend on.
  sub_pset(-1, 0, 5, 2);
  EXPECT_EQ(im->pen_x, -1);
  sub_pset(1, 1, 18, 2);
  EXPECT_EQ(px8(im, 1, 1), 2);  // 18 AND 15
  im->back_color = 3;
  // Without a colour (bit 2 clear) PRESET falls back to the background colour; with one it acts
  // like PSET.
  sub_preset(2, 2, 0, 0);
  EXPECT_EQ(px8(im, 2, 2), 3);
  sub_preset(2, 2, 4, 2);
  EXPECT_EQ(px8(im, 2, 2), 4);
  // With no coordinates passed, func_point reports the pen: 0 gives the pixel column, 2 the
  // unrounded x. Halves round to even, so 2.5 becomes 2 both as a column and as a selector, while
  // 3.5 becomes 4 and is refused.
  sub_pset(2.5f, 3, 1, 2);
  EXPECT_EQ(func_point(0, 0, 0), 2);
  EXPECT_EQ(func_point(2, 0, 0), 2.5);
  EXPECT_EQ(func_point(2.5f, 0, 0), 2.5);
  EXPECT_EQ(func_point(3.5f, 0, 0), 0);
  EXPECT_EQ(take_error(), 5);
  sub__source(func__dest());
  EXPECT_EQ(func_point(2, 2, 1), 4);
  EXPECT_EQ(func_point(-1, 2, 1), -1);

  image_record *t = dest_new(4, 4, 32);
  sub__source(func__dest());
  ((uint32 *)t->image_data)[0] = 0xFF0000FF;
  // A 32-bit colour comes back as a positive number, not as a negative signed integer.
  EXPECT_EQ(func_point(0, 0, 1), 4278190335.0);
  sub__dest(0);
  sub_pset(3, 3, 1, 2);
  EXPECT_EQ(take_error(), 5);
}

TEST_F(GraphicsTest, BlendingRules) {
  image_record *im = dest_new(2, 1, 32);
  uint32 *p = (uint32 *)im->image_data;
  p[0] = 0xFF000000;
  sub_pset(0, 0, 0x00FFFFFF, 2);
  EXPECT_EQ(p[0], 0xFF000000u);  // alpha 0 leaves the pixel
  sub_line(0, 0, 1, 0, 0x00FFFFFF, 0, 0, 1 | 8);
  EXPECT_EQ(p[0], 0xFF000000u);
  sub_pset(0, 0, 0x80FE0002, 2);  // half alpha: average of the two with low bits cleared
  EXPECT_EQ(p[0] & 0xFFFFFF, 0x7F0001u);
  EXPECT_EQ(p[0] >> 24, 255u);
  p[1] = 0xFF000000;
  sub_pset(1, 0, 0x40FF0000, 2);
  // The table index is source alpha, then source byte, then destination byte. Only red is non-zero
  // here, so green and blue stay 0 and the opaque alpha is kept.
  EXPECT_EQ(p[1], 0xFF000000u | (uint32)blend_color_table[(0x40 << 16) | (255 << 8)] << 16);
  // With blending off the value is stored whole, alpha included, so even alpha 0 overwrites the
  // pixel.
  sub__dontblend(0, 0);
  sub_pset(0, 0, 0x00FFFFFF, 2);
  EXPECT_EQ(p[0], 0x00FFFFFFu);
}

TEST_F(GraphicsTest, LineClip) {
  ASSERT_TRUE(line_clip(-5, 3, 5, 3, 0, 0, 9, 9));
  EXPECT_EQ(line_clip_out.x1, 0);
  EXPECT_EQ(line_clip_out.x2, 5);
  // skip counts the pixels cut off before the new start: moving x from -5 to 0 drops 5. Cutting
  // the far end, as in the fourth call, leaves it 0.
  EXPECT_EQ(line_clip_out.skip, 5);
  EXPECT_FALSE(line_clip(-5, 20, 20, 15, 0, 0, 9, 9));  // misses the rectangle
  EXPECT_FALSE(line_clip(-5, -5, -1, 4, 0, 0, 9, 9));   // both left
  ASSERT_TRUE(line_clip(4, 4, 20, 4, 0, 0, 9, 9));
  EXPECT_EQ(line_clip_out.x2, 9);
  EXPECT_EQ(line_clip_out.skip, 0);
  ASSERT_TRUE(line_clip(-10, -10, 20, 20, 0, 0, 9, 9));
  EXPECT_EQ(line_clip_out.x1, 0);
  EXPECT_EQ(line_clip_out.y1, 0);
  EXPECT_EQ(line_clip_out.x2, 9);
  EXPECT_EQ(line_clip_out.y2, 9);
}

TEST_F(GraphicsTest, ViewMapsAndClips) {
  image_record *im = dest_new(40, 40, 13);
  vxg_sub_view(10, 10, 20, 20, 0, 0, 1);
  sub_pset(0, 0, 1, 2);
  EXPECT_EQ(px8(im, 10, 10), 1);
  im = dest_new(40, 40, 13);
  // Bit 2 keeps coordinates absolute and uses the view only for clipping; without it (0, 0) means
  // the view's corner. Reversed corners are put in order first.
  vxg_sub_view(20, 20, 10, 10, 0, 0, 1 | 2);
  EXPECT_EQ(im->viewport_x1, 10);
  EXPECT_EQ(im->viewport_y2, 20);
  sub_pset(0, 0, 1, 2);
  sub_pset(15, 15, 1, 2);
  EXPECT_EQ(lit(im), (Points{{15, 15}}));
  vxg_sub_view(0, 0, 40, 0, 0, 0, 1);
  EXPECT_EQ(take_error(), 5);
  // Bit 4 passes a fill colour, but without bit 1 there is no rectangle to fill, so this is an
  // error, unlike the plain reset with 0.
  vxg_sub_view(0, 0, 0, 0, 0, 0, 4);
  EXPECT_EQ(take_error(), 5);
  vxg_sub_view(0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(im->coordinate_mode, 0);

  im = dest_new(10, 10, 13);
  vxg_sub_view(3, 3, 5, 5, 7, 2, 1 | 4 | 8);
  // The fill covers the 3 by 3 view; the frame lies one pixel outside it, the ring of a 5 by 5
  // square: 25 - 9 = 16.
  int fill = 0, frame = 0;
  for (auto &q : lit(im)) (px8(im, q.first, q.second) == 7 ? fill : frame)++;
  EXPECT_EQ(fill, 9);
  EXPECT_EQ(frame, 16);
  EXPECT_EQ(px8(im, 2, 2), 2);
  EXPECT_EQ(px8(im, 6, 6), 2);
  sub__dest(0);
  vxg_sub_view(0, 0, 5, 5, 1, 0, 1 | 4);  // no fill into text cells
  EXPECT_EQ(take_error(), 5);
}

TEST_F(GraphicsTest, WindowMapping) {
  image_record *im = dest_new(320, 200, 13);
  // Without bit 2 the window's y axis points up, so (0, 0) lands on the bottom row, 199.
  vxg_sub_window(0, 0, 100, 100, 1);
  int32 px, py;
  map_point(im, 0, 0, px, py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 199);
  map_point(im, 100, 100, px, py);
  EXPECT_EQ(px, 319);
  EXPECT_EQ(py, 0);
  // The window survives a new view and is mapped onto it again: y = 100 is now the view's top row,
  // 100.
  vxg_sub_view(0, 100, 319, 199, 0, 0, 1);
  map_point(im, 0, 100, px, py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 100);
  vxg_sub_window(0, 0, 100, 100, 1 | 2);
  map_point(im, 0, 0, px, py);
  EXPECT_EQ(py, 100);
  vxg_sub_window(5, 1, 5, 2, 1);
  EXPECT_EQ(take_error(), 5);

  im = dest_new(320, 200, 13);
  vxg_sub_window(0, 0, 100, 100, 1 | 2);
  map_point(im, 100, 100, px, py);
  EXPECT_EQ(px, 319);
  EXPECT_EQ(py, 199);
  // A window that matches the pixel grid exactly needs no mapping, so the coordinate mode returns
  // to 0.
  vxg_sub_window(0, 0, 319, 199, 1 | 2);
  EXPECT_EQ(im->coordinate_mode, 0);
  vxg_sub_window(0, 0, 0, 0, 2);
  EXPECT_EQ(take_error(), 5);

  // One pixel more than 320 by 200 makes the scale exactly 2 (320 / 160 and 200 / 100). The pen is
  // converted so that it stays on the same pixel, and converted back on reset.
  im = dest_new(321, 201, 13);
  sub_pset(40, 20, 1, 2);
  vxg_sub_window(0, 0, 160, 100, 1 | 2);
  EXPECT_FLOAT_EQ(im->pen_x, 20);
  EXPECT_FLOAT_EQ(im->pen_y, 10);
  vxg_sub_window(0, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(im->pen_x, 40);
  EXPECT_FLOAT_EQ(im->pen_y, 20);
  EXPECT_EQ(im->coordinate_mode, 0);

  EXPECT_EQ(func_pmap(2.5f, 0), 2);
  EXPECT_EQ(func_pmap(3, 2), 3);
  EXPECT_EQ(func_pmap(3, 4), 0);
  EXPECT_EQ(take_error(), 5);
  sub__dest(0);
  vxg_sub_window(0, 0, 10, 10, 1);
  EXPECT_EQ(take_error(), 5);
}
