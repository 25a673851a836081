// Image records, pages, handles and colour functions.
#include "screen_fixture.h"

using ImagesTest = ScreenTest;

// Image handles are negated table indexes, so handle h resolves to index -h; -1 is not a valid
// handle, and 0 means page 0.
TEST_F(ImagesTest, HandlesResolveAndReleasedHandlesAreInvalid) {
  EXPECT_EQ(image_handle_resolve(-1), 0);
  EXPECT_EQ(take_error(), 258);
  EXPECT_EQ(image_handle_resolve(0), page_table[0]);
  EXPECT_EQ(take_error(), 0);
  int32 h = func__newimage(10, 10, 32, 1);
  ASSERT_LT(h, -1);
  sub__freeimage(h, 1);
  EXPECT_EQ(image_handle_resolve(h), 0);
  EXPECT_EQ(take_error(), 258);
  int32 again = func__newimage(4, 4, 13, 1);
  EXPECT_EQ(again, h);  // the released index is reused first
  EXPECT_EQ(image_handle_resolve(h), -h);
}

TEST_F(ImagesTest, NewImageRefusesBadSizesAndModes) {
  struct {
    // Width and height may each be 1 to 65535. The last two rows go just past or well past that
    // limit in one dimension, and the wide image below sits exactly on it.
    int32 w, h, mode, passed, err;
  } cases[] = {
      {0, 10, 32, 1, 5}, {10, -1, 32, 1, 5}, {10, 10, 3, 1, 5}, {65536, 1, 32, 1, 5}, {1, 70000, 13, 1, 5},
  };
  for (auto &c : cases) {
    EXPECT_EQ(func__newimage(c.w, c.h, c.mode, c.passed), 0);
    EXPECT_EQ(take_error(), c.err) << c.w << "x" << c.h << " mode " << c.mode;
  }
  int32 wide = func__newimage(65535, 1, 13, 1);
  EXPECT_LT(wide, -1);
  EXPECT_EQ(func__width(wide, 1), 65535);
}

TEST_F(ImagesTest, PageNumbersAreCappedAndMadeOnDemand) {
  vxg_screen(13, 0, 0, 0, 0, 1);
  EXPECT_EQ(image_handle_resolve(PAGE_MAX + 1), 0);
  EXPECT_EQ(take_error(), 5);
  EXPECT_EQ(image_handle_resolve(2000000000), 0);
  EXPECT_EQ(take_error(), 5);
  // Asking for page 5 makes only that page. Pages 1 to 4 keep 0 in page_table, the mark of a page
  // not made yet.
  int32 index = image_handle_resolve(5);
  ASSERT_GT(index, 1);
  for (int p = 1; p < 5; p++) EXPECT_EQ(page_table[p], 0);
  image_record *p5 = image_at(index);
  EXPECT_TRUE(p5->image_flags & IMAGE_IS_PAGE);
  // The pointers themselves are compared: a page has no palette of its own, so a change through
  // one page shows on the others sharing it.
  EXPECT_EQ(p5->image_palette, image_at(page_table[0])->image_palette);  // shared with page 0
}

TEST_F(ImagesTest, RecordsKeepTheirAddressesWhenTheTableGrows) {
  int32 first = func__newimage(2, 2, 32, 1);
  sub__dest(first);
  sub__source(0);
  // These raw pointers must stay valid while the table grows. The loop adds images until
  // image_capacity changes, which proves a growth has happened before the pointers are compared.
  image_record *dest = dest_image.rec, *src = source_image.rec;
  int32 cap = image_capacity;
  std::vector<int32> made;
  while (image_capacity == cap) made.push_back(func__newimage(1, 1, 13, 1));
  EXPECT_EQ(dest_image.rec, dest);
  EXPECT_EQ(image_at(-first), dest);
  EXPECT_EQ(source_image.rec, src);
  EXPECT_EQ(func__dest(), first);
  for (int32 h : made) sub__freeimage(h, 1);
}

TEST_F(ImagesTest, ModeDefaults) {
  struct {
    // bottom is the last text row PRINT uses, one less than height / font: 200 / 8 = 25 gives 24,
    // and 480 / 16 = 30 gives 29. An image with a single row gets 1, not 0.
    int32 mode, w, h, font, fore, bottom;
    uint32 pal0, pal1;
  } cases[] = {
      {13, 320, 200, 8, 15, 24, 0xFF000000, 0xFF0000AA}, {2, 640, 200, 8, 1, 24, 0x00000000, 0x00FFFFFF},
      {1, 320, 200, 8, 3, 24, 0xFF000000, 0xFF00AAAA},   {12, 640, 480, 16, 15, 29, 0xFF000000, 0xFF0000AA},
      {13, 320, 8, 8, 15, 1, 0xFF000000, 0xFF0000AA},
  };
  for (auto &c : cases) {
    image_record *im = image_at(-func__newimage(c.w, c.h, c.mode, 1));
    EXPECT_EQ(im->font_number, c.font);
    EXPECT_EQ(im->fore_color, (uint32)c.fore);
    EXPECT_EQ(im->print_bottom_row, c.bottom) << c.mode;
    EXPECT_EQ(im->image_palette[0], c.pal0);
    EXPECT_EQ(im->image_palette[1], c.pal1);
  }
  image_record *p0 = dest_image.rec;
  EXPECT_TRUE(p0->is_text);
  EXPECT_EQ(p0->print_bottom_row, 24);
  // A text cell holds the attribute in its high byte and the character in its low byte: grey on
  // black (7) and a space (0x20).
  EXPECT_EQ(cell(p0, 1, 1), 0x0720);
  // Greys and the first hue ring of the VGA palette.
  EXPECT_EQ(default_palette[31], 0xFFFFFFFFu);
  EXPECT_EQ(default_palette[32], 0xFF0000FFu);
  EXPECT_EQ(default_palette[40], 0xFFFF0000u);
  EXPECT_EQ(ega_palette[63], 0xFFFFFFFFu);
  // EGA colour numbers have two bits per channel. 20 is 16 + 4: the weak green bit (0x55) and the
  // strong red bit (0xAA), which makes brown.
  EXPECT_EQ(ega_palette[20], 0xFFAA5500u);
}

TEST_F(ImagesTest, NewImageWithoutModeTakesTheDestination) {
  vxg_screen(13, 0, 0, 0, 0, 1);
  dest_image->fore_color = 4;
  dest_image->image_palette[4] = 0xFF123456;
  // With passed 0 the mode argument is ignored, and the new image takes the mode, colours and
  // palette of the current destination, changed entries included.
  image_record *im = image_at(-func__newimage(10, 10, 0, 0));
  EXPECT_EQ(im->screen_mode, 13);
  EXPECT_EQ(im->fore_color, 4u);
  EXPECT_EQ(im->image_palette[4], 0xFF123456u);
}

TEST_F(ImagesTest, FreeImageRulesAndDestFallback) {
  sub__freeimage(0, 1);
  EXPECT_EQ(take_error(), 5);
  sub__freeimage(0, 0);  // the destination is page 0
  EXPECT_EQ(take_error(), 5);
  int32 h = func__newimage(8, 8, 32, 1);
  // The image is both destination and source when it is freed, so both must move to the displayed
  // image instead of keeping a released handle.
  sub__dest(h);
  sub__source(h);
  sub__freeimage(h, 1);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(func__dest(), func__display());
  EXPECT_EQ(func__source(), func__display());
}

TEST_F(ImagesTest, CopyImageOwnsItsPixelsAndPalette) {
  vxg_screen(12, 0, 0, 0, 0, 1);
  int32 c = func__copyimage(0, 1);
  ASSERT_LT(c, -1);
  image_record *copy = image_at(-c), *page = image_at(page_table[0]);
  // A copy of a page is an ordinary image with memory of its own, so it can be freed, which page 0
  // itself refuses.
  EXPECT_FALSE(copy->image_flags & IMAGE_IS_PAGE);
  EXPECT_NE(copy->image_palette, page->image_palette);
  EXPECT_NE(copy->image_data, page->image_data);
  copy->image_palette[1] = 0xFF010203;
  EXPECT_EQ(page->image_palette[1], 0xFF0000AAu);
  sub__freeimage(c, 1);
  EXPECT_EQ(take_error(), 0);
}

TEST_F(ImagesTest, ClearColorAndSetAlpha) {
  vxg_screen(13, 0, 0, 0, 0, 1);
  sub__clearcolor(5, 0, 2);
  EXPECT_EQ(func__clearcolor(0, 1), 5);
  sub__clearcolor(256, 0, 2);
  EXPECT_EQ(take_error(), 5);
  // On a paletted image an alpha of 0 selects the clear colour instead of a nearest match.
  EXPECT_EQ(func__rgba(0, 0, 0, 0, 0, 0), 5u);
  EXPECT_EQ(func__alpha(5, 0, 0), 0);
  EXPECT_EQ(func__alpha(8, 0, 0), 255);
  EXPECT_EQ(func__red(256, 0, 0), 0);
  EXPECT_EQ(take_error(), 5);
  // Blending cannot be switched on for a paletted image, but switching it off is accepted without
  // an error.
  sub__blend(0, 0);
  EXPECT_EQ(take_error(), 5);
  sub__dontblend(0, 0);
  EXPECT_EQ(take_error(), 0);

  image_record *im = dest_new(3, 1, 32);
  uint32 *p = (uint32 *)im->image_data;
  p[0] = 0xFF102030, p[1] = 0x80102030, p[2] = 0xFF405060;
  sub__clearcolor(0, 0, 1);  // _NONE on 32-bit: nothing
  EXPECT_EQ(take_error(), 0);
  // A single colour must match in all four bytes, so the second pixel, with the same colour but
  // alpha 0x80, is left alone.
  sub__setalpha(0, 0xFF102030, 0, 0, 1);
  EXPECT_EQ(p[0], 0x00102030u);
  EXPECT_EQ(p[1], 0x80102030u);
  sub__setalpha(10, 0x00102030, 0xFF405060, 0, 1 | 4);  // each byte within its own range
  EXPECT_EQ(p[0], 0x0A102030u);
  EXPECT_EQ(p[1], 0x0A102030u);
  EXPECT_EQ(p[2], 0x0A405060u);
  // With no colour passed the alpha goes to the whole image.
  sub__setalpha(128, 0, 0, 0, 0);
  EXPECT_EQ(p[2], 0x80405060u);
  // A clear colour on a 32-bit image sets the alpha of matching pixels to 0. It matches here
  // though the pixel's alpha is 0x80 and the argument's is 0.
  sub__clearcolor(0x405060, 0, 2);
  EXPECT_EQ(p[2], 0x00405060u);
}

TEST_F(ImagesTest, ColourFunctions) {
  dest_new(2, 2, 32);
  // Channels are clamped to 0 to 255, not wrapped: 300 becomes 0xFF and -5 becomes 0.
  EXPECT_EQ(func__rgb(300, -5, 128, 0, 0), 0xFFFF0080u);
  EXPECT_EQ(func__rgba(1, 2, 3, 4, 0, 0), 0x04010203u);
  EXPECT_EQ(func__red(0x11223344, 0, 0), 0x22);
  EXPECT_EQ(func__pixelsize(0, 0), 4);
  EXPECT_EQ(func__blend(0, 0), -1);
  sub__dest(0);
  vxg_screen(12, 0, 0, 0, 0, 1);
  EXPECT_EQ(func__rgb(0, 0, 170, 0, 0), 1u);
  // Colours missing from the palette give the index of the nearest entry, here black.
  EXPECT_EQ(func__rgb(1, 1, 1, 0, 0), 0u);
  vxg_screen(0, 0, 0, 0, 0, 1);
  EXPECT_EQ(func__pixelsize(0, 0), 0);
  EXPECT_EQ(func__rgb(255, 255, 255, 0, 0), 15u);  // only the first 16 entries count
  EXPECT_EQ(func__red(300, 0, 0), 0);
  EXPECT_EQ(take_error(), 5);
  EXPECT_EQ(func__palettecolor(256, 0, 0), 0u);
  EXPECT_EQ(take_error(), 5);
  // The functions ending in 32 pack and unpack plain values. They give 32-bit results even though
  // the destination is now a text page.
  EXPECT_EQ(func__rgb32(300, -5, 128), 0xFFFF0080u);
  EXPECT_EQ(func__rgba32(1, 2, 3, 4), 0x04010203u);
  EXPECT_EQ(func__alpha32(0x80FFFFFF), 128);
  EXPECT_EQ(func__green32(0x00123456), 0x34);
  EXPECT_EQ(func__blue32(0x00123456), 0x56);
  EXPECT_EQ(func__red32(0x00123456), 0x12);
}

TEST_F(ImagesTest, BlendTables) {
  // The tables are built here because the test reads them directly, with no drawing call before
  // it.
  blend_tables_build();
  // Full alpha must return the source byte exactly and zero alpha the destination byte, or opaque
  // and invisible pixels would drift.
  EXPECT_EQ(blend_color_table[(255 << 16) | (200 << 8) | 10], 200);
  EXPECT_EQ(blend_color_table[(0 << 16) | (200 << 8) | 10], 10);
  EXPECT_EQ(blend_alpha_table[0 * 256 + 77], 77);
  // Combining two alphas must not depend on their order. Steps of 15 and 17 both reach 0 and 255,
  // so the extremes are covered.
  for (int a = 0; a < 256; a += 15)
    for (int b = 0; b < 256; b += 17) EXPECT_EQ(blend_alpha_table[a * 256 + b], blend_alpha_table[b * 256 + a]);
}
