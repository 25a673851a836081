// Glyphs on graphics pages: pixels against the glyph tables, print modes,
// clipping on images smaller than a cell, wrapping, scrolling and _PRINTSTRING.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include "screen_fixture.h"

using GlyphsTest = ScreenTest;

// Expects the cell at pixel (x, y) to show glyph c of font, in fore on back.
static void expect_glyph(image_record *im, int32 x, int32 y, uint8 c, int32 font, uint32 fore, uint32 back) {
  int32 h = font == 8 ? 8 : font == 14 ? 14 : 16;
  const uint8 *g = font == 8 ? font8_glyphs + c * 64 : font16_glyphs + c * 128 + (font == 14 ? 8 : 0);
  for (int32 row = 0; row < h; row++)
    for (int32 col = 0; col < 8; col++) {
      uint32 want = g[row * 8 + col] ? fore : back;
      uint32 got = im->pixel_bytes == 4 ? ((uint32 *)im->image_data)[(y + row) * im->image_width + x + col]
                                        : im->image_data[(y + row) * im->image_width + x + col];
      ASSERT_EQ(got, want) << "glyph " << int(c) << " font " << font << " at " << col << "," << row;
    }
}

TEST_F(GlyphsTest, GlyphTablesHoldCodePage437) {
  // A few shapes that identify the code page: a full block, the upper half
  // block, the smiley's outline and blank cells at 0, 32 and 255.
  for (int r = 0; r < 16; r++) EXPECT_EQ(font16_rows[219 * 16 + r], 255);
  for (int r = 0; r < 8; r++) EXPECT_EQ(font8_rows[219 * 8 + r], 255);
  EXPECT_EQ(font8_rows[223 * 8 + 0], 255);
  EXPECT_EQ(font8_rows[223 * 8 + 7], 0);
  EXPECT_EQ(font8_rows[1 * 8 + 0], 0x7E);
  for (int c : {0, 32, 255})
    for (int r = 0; r < 16; r++) EXPECT_EQ(font16_rows[c * 16 + r], 0) << c;
  EXPECT_EQ(font8_glyphs['A' * 64 + 2], 255);  // expanded: 255 ink
  EXPECT_EQ(font8_glyphs['A' * 64 + 0], 0);
}

TEST_F(GlyphsTest, PrintDrawsGlyphPixels) {
  struct {
    int32 mode, font, draws_as;
  } cases[] = {
      {32, 16, 16}, {32, 8, 8}, {13, 14, 14}, {13, 9, 8}, {13, 15, 14}, {32, 17, 16},
  };
  for (auto &c : cases) {
    image_record *im = dest_new(40, 40, c.mode);
    sub__font(c.font, 0, 0);
    ASSERT_EQ(take_error(), 0);
    im->fore_color = c.mode == 32 ? 0xFF112233 : 4;
    im->back_color = c.mode == 32 ? 0xFF000010 : 1;
    print("Ag");
    expect_glyph(im, 0, 0, 'A', c.draws_as, im->fore_color, im->back_color);
    expect_glyph(im, 8, 0, 'g', c.draws_as, im->fore_color, im->back_color);
    EXPECT_EQ(im->cursor_column, 3);
  }
}

TEST_F(GlyphsTest, PrintModes) {
  image_record *im = dest_new(8, 16, 13);
  sub__font(16, 0, 0);
  im->fore_color = 4, im->back_color = 1;
  struct {
    int32 alternative;
    uint8 ink, paper;
  } cases[] = {{2, 4, 9}, {3, 9, 1}, {1, 4, 1}};
  for (auto &c : cases) {
    memset(im->image_data, 9, 8 * 16);
    sub__printmode(c.alternative, 0, 0);
    im->cursor_column = 1, im->cursor_row = 1, im->newline_pending = 0;
    print("A");
    expect_glyph(im, 0, 0, 'A', 16, c.ink, c.paper);
  }
  EXPECT_EQ(func__printmode(0, 0), 3);
  sub__printmode(2, 0, 0);
  EXPECT_EQ(func__printmode(0, 0), 1);
  sub__dest(0);
  sub__printmode(2, 0, 0);
  EXPECT_EQ(take_error(), 5);
}

TEST_F(GlyphsTest, GlyphsOnImagesSmallerThanACellStayInside) {
  image_record *im = dest_new(4, 4, 32);
  im->fore_color = 0xFFFFFFFF, im->back_color = 0xFF000000;
  print("\xDB");  // a full block: every pixel of the image is ink
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) EXPECT_EQ(px32(im, x, y), 0xFFFFFFFFu);
  for (int i = 0; i < 5; i++) {
    print("hello, world", 1);
    tab();
    vxs_print(func_tab(3), 0);
    vxs_print(func_spc(7), 0);
  }
  print("\t\t", 1);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(text_columns(im), 1);
  image_record *t = dest_new(3, 2, 13);
  sub__font(8, 0, 0);
  print("xyz\r\n", 1);
  EXPECT_EQ(t->cursor_row, 1);
}

TEST_F(GlyphsTest, WrapAndScrollOnAGraphicsPage) {
  image_record *im = dest_new(24, 24, 13);  // 3 columns, 3 rows of font 8, viewport rows 1-2
  ASSERT_EQ(im->print_bottom_row, 2);
  im->fore_color = 4, im->back_color = 0;
  print("ABC");
  EXPECT_TRUE(im->newline_pending);
  EXPECT_EQ(im->cursor_column, 3);
  print("DEF", 1);  // the wrap after F scrolls
  EXPECT_EQ(im->cursor_row, 2);
  expect_glyph(im, 0, 0, 'D', 8, 4, 0);
  im->back_color = 6;
  print("GHIJ", 1);  // wraps after I, and the line end after J scrolls again
  EXPECT_EQ(im->cursor_row, 2);
  expect_glyph(im, 0, 0, 'J', 8, 4, 6);
  for (int y = 0; y < 16; y++)
    for (int x = y < 8 ? 8 : 0; x < 24; x++) EXPECT_EQ(px8(im, x, y), 6);  // scrolled-in background
  for (int x = 0; x < 24; x++) EXPECT_EQ(px8(im, x, 16), 0);               // row 3 is outside the viewport
}

TEST_F(GlyphsTest, PrintstringDrawsAtThePen) {
  image_record *im = dest_new(32, 16, 13);
  im->fore_color = 2, im->back_color = 0;
  sub__printstring(3, 4, str(""), 0, 0);
  EXPECT_EQ(im->pen_x, 16);  // untouched by an empty text
  sub__printstring(3, 0, str("AB"), 0, 0);
  EXPECT_EQ(im->pen_x, 3);
  expect_glyph(im, 11, 0, 'B', 8, 2, 0);
  sub__printstring(10, 0, str("A"), 0, 1);
  EXPECT_EQ(im->pen_x, 13);
  int32 other = func__newimage(16, 16, 13, 1);
  image_record *o = image_at(-other);
  vxg_sub_view(0, 0, 15, 15, 0, 0, 0);
  o->viewport_x2 = 3;  // clip to the other image's viewport
  o->fore_color = 5;
  sub__printstring(0, 0, str("\xDB\xDB"), other, 2);
  for (int x = 0; x < 16; x++) EXPECT_EQ(px8(o, x, 5), x <= 3 ? 5 : 0) << x;
  sub__dest(0);
  sub__printstring(0, 0, str("A"), 0, 0);
  EXPECT_EQ(take_error(), 5);
}

// The committed glyph tables are exactly what the generator writes.
TEST(GlyphTables, MatchTheGenerator) {
  const char *fonts = "/usr/share/consolefonts";
  if (access((std::string(fonts) + "/default8x16.psf.gz").c_str(), R_OK) != 0 ||
      system("python3 -c '' 2>/dev/null") != 0)
    GTEST_SKIP() << "console-data fonts or python3 missing";
  std::string out = std::string(ZELV_BUILD_DIR) + "/glyph_tables_check.cpp";
  std::string cmd =
      std::string("python3 '") + ZELV_SOURCE_DIR + "/tools/gen_cp437_glyphs.py' " + fonts + " '" + out + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
  auto slurp = [](const std::string &path) {
    FILE *f = fopen(path.c_str(), "rb");
    std::string s;
    if (!f) return s;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
  };
  std::string committed = slurp(std::string(ZELV_SOURCE_DIR) + "/runtime/screen/glyph_tables.cpp");
  EXPECT_FALSE(committed.empty());
  EXPECT_TRUE(committed == slurp(out));
  remove(out.c_str());
}
