// Font tables, _FONT, metrics, TrueType loading and measuring, _MAPUNICODE.
#include <SDL/SDL_ttf.h>
#include "screen_fixture.h"

using FontsTest = ScreenTest;

// The loading tests need both faces installed at these paths. The first passes the MONOSPACE
// option and the second is refused it, which is why both are here.
static const char *mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
static const char *sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST_F(FontsTest, BuiltInMetrics) {
  struct {
    int32 font, width, height;
  } fonts[] = {{8, 8, 8}, {14, 8, 14}, {16, 8, 16}};
  for (auto &f : fonts) {
    EXPECT_EQ(func__fontwidth(f.font, 1), f.width);
    EXPECT_EQ(func__fontheight(f.font, 1), f.height);
    // The entry one above each built-in number (9, 15, 17) is a font of its own, 16 wide and
    // monospace.
    EXPECT_EQ(font_width[f.font + 1], 16);
    EXPECT_EQ(font_flags[f.font + 1], FONT_MONOSPACE);
  }
  EXPECT_EQ(func__fontheight(0, 0), 16);  // the destination's font
  // _FONTWIDTH refuses 9 on the text screen, yet _FONT below selects it there without an error.
  func__fontwidth(9, 1);
  EXPECT_EQ(take_error(), 258);
  sub__font(9, 0, 0);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(func__font(0, 0), 9);
  sub__font(12, 0, 0);
  EXPECT_EQ(take_error(), 258);
  // The destination is on font 9 by now, so 258 refuses the number 16 itself; a loaded font still
  // in use gives 5 instead.
  sub__freefont(16);
  EXPECT_EQ(take_error(), 258);
}

TEST_F(FontsTest, FontOnAGraphicsPageHomesTheCursor) {
  image_record *im = dest_new(64, 64, 13);
  // Values away from the defaults, so that the reset by _FONT shows.
  im->cursor_row = 3, im->cursor_column = 4, im->newline_pending = 1;
  sub__font(16, 0, 0);
  EXPECT_EQ(im->cursor_row, 1);
  EXPECT_EQ(im->cursor_column, 1);
  EXPECT_FALSE(im->newline_pending);
  // 64 / 16 gives 4 rows, and the print area ends one row above the last.
  EXPECT_EQ(im->print_bottom_row, 3);
  EXPECT_EQ(func__printwidth(str("abc"), 0, 0), 24);
  sub__dest(0);
  func__printwidth(str("abc"), 0, 0);
  EXPECT_EQ(take_error(), 5);
}

TEST_F(FontsTest, LoadFontFitsTheHeight) {
  // 16.4 comes out as 16, so both sizes must give the same height.
  for (double size : {16.0, 16.4}) {
    int32 f = func__loadfont(str(mono), size, nothingstring, 0);
    ASSERT_GE(f, 32) << size;
    EXPECT_EQ(func__fontheight(f, 1), 16);
    EXPECT_NEAR(TTF_FontHeight(font_slot[f]), 18, 1);  // the renderer's line height fitted to 16 + 2
    // Without the MONOSPACE option the width reads 0, even though this face has a fixed pitch.
    EXPECT_EQ(func__fontwidth(f, 1), 0);
    sub__freefont(f);
  }
  int32 f = func__loadfont(str(mono), 16, str("monospace"), 1);
  ASSERT_GE(f, 32);
  int32 w = func__fontwidth(f, 1);
  EXPECT_GT(w, 5);
  EXPECT_LT(w, 16);
  image_record *im = dest_new(200, 40, 32);
  sub__font(f, 0, 0);
  EXPECT_EQ(func__printwidth(str("abcd"), 0, 0), 4 * w);
  print("ab", 0);
  EXPECT_EQ(im->cursor_column, 3);
  bool inked = false;
  // Searches the two printed cells, 2 * w by 16 pixels, for anything that is not opaque black.
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 2 * w; x++) inked |= px32(im, x, y) != 0xFF000000u;
  EXPECT_TRUE(inked);
  // A font can be freed only after the destination has moved to another one; the refused call
  // leaves it loaded, and the later one empties its slot.
  sub__freefont(f);
  EXPECT_EQ(take_error(), 5);  // still the destination's font
  sub__font(16, 0, 0);
  sub__freefont(f);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(font_slot[f], nullptr);
}

TEST_F(FontsTest, LoadFontSizesAndOptions) {
  EXPECT_EQ(func__loadfont(str(mono), 0.0005, nothingstring, 0), 0);
  EXPECT_EQ(take_error(), 5);
  // Too large a size returns 0 without raising an error, unlike the tiny size above, which raises
  // 5.
  EXPECT_EQ(func__loadfont(str(mono), 2000, nothingstring, 0), 0);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(func__loadfont(str("/nonexistent.ttf"), 12, nothingstring, 0), -1);
  // A zero byte inside names no file: "Bad file name", never the font before it.
  EXPECT_EQ(func__loadfont(str(std::string(mono) + std::string(1, '\0') + "x"), 12, nothingstring, 0), 0);
  EXPECT_EQ(take_error(), 64);
  // A repeated, missing or unknown option is refused with error 5, but an empty option string
  // counts as no options and loads the font.
  for (const char *bad : {"BOLD,BOLD", "BOLD,", "HEAVY", ""}) {
    int32 r = func__loadfont(str(mono), 12, str(bad), 1);
    if (*bad) {
      EXPECT_EQ(r, 0) << bad;
      EXPECT_EQ(take_error(), 5) << bad;
    } else {
      EXPECT_GE(r, 32);
      sub__freefont(r);
    }
  }
  // Case and the spaces around each option do not matter.
  int32 f = func__loadfont(str(sans), 12, str(" bold , italic "), 1);
  ASSERT_GE(f, 32);
  EXPECT_EQ(font_flags[f], FONT_BOLD | FONT_ITALIC);
  sub__freefont(f);
  // Remembers the first empty slot from 32 up, to check that the refused load below leaves it
  // empty.
  int32 slot = 32;
  while (font_slot[slot]) slot++;
  EXPECT_EQ(func__loadfont(str(sans), 12, str("MONOSPACE"), 1), -1);  // a proportional face
  EXPECT_EQ(font_slot[slot], nullptr);
  int32 small = func__loadfont(str(mono), 0.05, nothingstring, 0);
  ASSERT_GE(small, 32);
  // 0.05 is not taken as a height in pixels: the font comes out more than 40 high.
  EXPECT_GT(func__fontheight(small, 1), 40);
  sub__freefont(small);
}

TEST_F(FontsTest, ProportionalFontMeasuresAndPrints) {
  int32 f = func__loadfont(str(sans), 16, nothingstring, 0);
  ASSERT_GE(f, 32);
  image_record *im = dest_new(300, 60, 32);
  sub__font(f, 0, 0);
  int32 wi = func__printwidth(str("i"), 0, 0), ww = func__printwidth(str("W"), 0, 0);
  EXPECT_LT(wi, ww);
  // Widths simply add up, with no kerning between the letters.
  EXPECT_EQ(func__printwidth(str("iW"), 0, 0), wi + ww);
  print("iW");
  EXPECT_EQ(im->cursor_column, 1 + wi + ww);
  // With a proportional font columns count pixels: tab() lands 112 pixels from the left edge, and
  // the tab character then moves on to 128.
  tab();
  EXPECT_EQ(im->cursor_column, 113);
  print("\t");
  EXPECT_EQ(im->cursor_column, 129);
  im->cursor_column = 1;
  int32 space = func__printwidth(singlespace_string, 0, 0);
  // The target is also a pixel column, so a gap of 3 * space pixels is filled by 3 spaces.
  EXPECT_EQ(vxs_text(func_tab(1 + 3 * space)).size(), 3u);
  sub__dest(0);
  sub__font(f, 0, 0);  // a text page takes only monospace fonts
  EXPECT_EQ(take_error(), 5);
  // Moves the destination to a fresh image, so the refusal below comes from an image that is no
  // longer the destination.
  sub__dest(func__newimage(8, 8, 32, 1));
  sub__freefont(f);
  EXPECT_EQ(take_error(), 5);  // the 300 x 60 image still uses it
}

TEST_F(FontsTest, MapUnicode) {
  EXPECT_EQ(func__mapunicode(0), 32);
  EXPECT_EQ(func__mapunicode(255), 32);
  EXPECT_EQ(func__mapunicode(128), 0xC7);
  EXPECT_EQ(func__mapunicode(254), 0x25A0);
  EXPECT_EQ(func__mapunicode(1), 0x263A);
  EXPECT_EQ(func__mapunicode(127), 0x2302);
  sub__mapunicode(9472, 196);
  EXPECT_EQ(func__mapunicode(196), 9472);
  // The limits are exclusive: 65536 is one past the largest 16-bit code point, and 256 one past
  // the largest character code.
  sub__mapunicode(65536, 1);
  EXPECT_EQ(take_error(), 5);
  sub__mapunicode(32, 256);
  EXPECT_EQ(take_error(), 5);
  sub__mapunicode(0x2500, 196);
}

TEST_F(FontsTest, FontOfTheTextScreenGoesToEveryPage) {
  image_record *p0 = dest_image.rec;
  image_record *p1 = image_at(image_handle_resolve(1));
  // Unlike on a graphics page, the cursor must survive the font change here.
  p0->cursor_row = 3, p0->cursor_column = 4;
  sub__font(8, 0, 0);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(p0->font_number, 8);
  EXPECT_EQ(p1->font_number, 8);
  EXPECT_EQ(p0->cursor_row, 3);
  EXPECT_EQ(p0->cursor_column, 4);
  sub__font(16, 0, 0);
}

TEST_F(FontsTest, UnicodeFontTakesFourByteCharacters) {
  int32 f = func__loadfont(str(mono), 16, str("UNICODE, MONOSPACE"), 1);
  ASSERT_GE(f, 32);
  image_record *im = dest_new(200, 40, 32);
  sub__font(f, 0, 0);
  // The explicit length 11 keeps the zero bytes. Characters are little-endian, so 3A 26 00 00 is
  // U+263A.
  std::string text("\x41\x00\x00\x00\x3A\x26\x00\x00\x42\x00\x00", 11);  // A, U+263A, 3 stray bytes
  print(text);
  // Two whole characters move the cursor from column 1 to 3; the stray bytes print nothing.
  EXPECT_EQ(im->cursor_column, 3);
  sub__font(16, 0, 0);
  sub__freefont(f);
}

TEST_F(FontsTest, TrueTypeGlyphsSolidOrAntiAliased) {
  // Counts the pixels of a rendered "W" that are neither the ink nor the paper colour.
  auto mixed = [&](const char *options, bool dontblend_page) {
    int32 f = func__loadfont(str(sans), 24, str(options), 1);
    EXPECT_GE(f, 32);
    image_record *im = dest_new(40, 40, 32);
    if (dontblend_page) sub__dontblend(0, 0);
    sub__font(f, 0, 0);
    im->fore_color = 0xFFFFFFFF, im->back_color = 0xFF000000;
    print("W");
    int n = 0, ink = 0;
    for (int y = 0; y < 24; y++)
      for (int x = 0; x < 30; x++) {
        uint32 p = px32(im, x, y);
        n += p != 0xFFFFFFFF && p != 0xFF000000 && p != 0;  // 0: outside the cell
        ink += p == 0xFFFFFFFF;
      }
    // Makes sure the letter was drawn, since a blank cell would also give a mixed count of 0.
    EXPECT_GT(ink, 10) << options;
    // The font must leave the destination before it can be freed, and each call of the lambda
    // loads its own.
    sub__font(16, 0, 0);
    sub__freefont(f);
    return n;
  };
  // Blended edges leave in-between colours; either the font option or switching off blending on
  // the page is enough to remove them.
  EXPECT_GT(mixed("", false), 10);
  EXPECT_EQ(mixed("DONTBLEND", false), 0);
  EXPECT_EQ(mixed("", true), 0);
}
