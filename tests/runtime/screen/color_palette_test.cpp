// COLOR, PALETTE, PALETTE USING and PCOPY by screen mode.
#include <vector>
#include "screen_fixture.h"

using ColorPaletteTest = ScreenTest;

TEST_F(ColorPaletteTest, ColorRangesPerMode) {
  struct row {
    int32 mode;
    uint32 fore, back;
    // A bit mask of the arguments given: 1 for fore, 2 for back, 4 for the border. A clear bit
    // makes the value beside it a filler.
    int32 passed, error;
  } rows[] = {
      {0, 31, 15, 3, 0},  {0, 32, 0, 1, 5},  {0, 0, 16, 2, 5},  {0, 7, 0, 7, 0},  // border ignored
      {12, 15, 15, 3, 0}, {12, 16, 0, 1, 5}, {12, 1, 1, 4, 5},  {13, 255, 255, 3, 0},     {13, 256, 0, 1, 5},
      {11, 1, 1, 3, 0},   {11, 2, 0, 1, 5},  {10, 3, 8, 3, 0},  {10, 4, 0, 1, 5},         {10, 0, 9, 2, 5},
      {9, 15, 63, 3, 0},  {9, 0, 64, 2, 5},  {7, 15, 15, 3, 0}, {7, 0, 16, 2, 5},         {2, 1, 15, 3, 0},
      {2, 2, 0, 1, 5},    {1, 15, 99, 3, 0}, {1, 16, 0, 1, 5},  {0, 0xFFFFFFFF, 0, 1, 5},  // negative values are out of range
  };
  for (auto &r : rows) {
    SCOPED_TRACE(r.mode * 1000 + (int)r.fore);
    vxg_screen(r.mode, 0, 0, 0, 0, 1);
    image_record *im = dest_image.rec;
    // Read after the mode change, which sets the page up anew, and before COLOR, so that a refused
    // call can be shown to leave both colours as they were.
    uint32 fore = im->fore_color, back = im->back_color;
    vxg_sub_color(r.fore, r.back, 0, r.passed);
    EXPECT_EQ(take_error(), r.error);
    if (r.error) {
      EXPECT_EQ(im->fore_color, fore);
      EXPECT_EQ(im->back_color, back);
    }
  }
}

// SCREEN 0 and 32-bit images keep the background in back_color; modes 1, 8 and 9 put it in palette
// entry 0, and mode 10 in entry 4.
TEST_F(ColorPaletteTest, ColorStoresWhereEachModeKeepsItsBackground) {
  image_record *im = dest_image.rec;
  vxg_sub_color(0, 12, 0, 2);  // COLOR , 12 in SCREEN 0
  // A text background keeps three bits, so 12 becomes 12 - 8 = 4, while the foreground below keeps
  // all of 31.
  EXPECT_EQ(im->back_color, 4u);
  vxg_sub_color(31, 0, 0, 1);
  EXPECT_EQ(im->fore_color, 31u);

  vxg_screen(1, 0, 0, 0, 0, 1);
  im = dest_image.rec;
  vxg_sub_color(1, 2, 0, 3);  // COLOR 1, 2: background blue, palette green, red, brown
  EXPECT_EQ(im->image_palette[0], default_palette[1]);
  EXPECT_EQ(im->image_palette[1], default_palette[2]);
  EXPECT_EQ(im->image_palette[2], default_palette[4]);
  EXPECT_EQ(im->image_palette[3], default_palette[6]);
  // Mask 2 gives the second argument alone: 1 selects the set whose first colour is 3, where 2
  // selected 2, 4 and 6.
  vxg_sub_color(0, 1, 0, 2);
  EXPECT_EQ(im->image_palette[1], default_palette[3]);

  vxg_screen(9, 0, 0, 0, 0, 1);
  vxg_sub_color(2, 20, 0, 3);
  EXPECT_EQ(dest_image->fore_color, 2u);
  EXPECT_EQ(dest_image->image_palette[0], ega_palette[20]);
  vxg_screen(10, 0, 0, 0, 0, 1);
  vxg_sub_color(0, 7, 0, 2);
  // Mode 10 stores the number itself, not an RGB value. Attribute n has its entry at n + 4, so the
  // background, attribute 0, is at 4.
  EXPECT_EQ(dest_image->image_palette[4], 7u);
  vxg_screen(8, 0, 0, 0, 0, 1);
  vxg_sub_color(0, 9, 0, 2);
  EXPECT_EQ(dest_image->image_palette[0], default_palette[9]);
  dest_new(8, 8, 32);
  vxg_sub_color(0x12345678, 0x9ABCDEF0, 0, 3);
  EXPECT_EQ(dest_image->fore_color, 0x12345678u);
  EXPECT_EQ(dest_image->back_color, 0x9ABCDEF0u);
}

TEST_F(ColorPaletteTest, PaletteEntriesPerMode) {
  struct row {
    // The entry is where the colour lands, which can differ from the attribute: 256 wraps to 0 in
    // mode 13, and 3 goes to 7 in mode 10.
    int32 mode, attribute, colour, error, entry;
    uint32 stored;
  } rows[] = {
      {13, 256, 63, 0, 0, 0x00FF0000},  // attribute modulo 256, red the low component
      {12, 15, 0x3F3F3F, 0, 15, 0x00FFFFFF},
      {12, 15, 0x3F3F40, 5, 15, 0},
      {12, 1, 0x000120, 0, 1, 0x00820400},  // green 1 -> 4, red 32 -> 130
      {12, 16, 0, 5, 0, 0},
      {11, 1, 0x3F0000, 0, 1, 0x000000FF},
      {11, 2, 0, 5, 0, 0},
      {0, 1, 63, 0, 1, 0},  // stored from ega_palette below
      {0, 1, 64, 5, 0, 0},
      {9, 15, 20, 0, 15, 0},
      {7, 2, 16, 5, 0, 0},
      {2, 2, 1, 5, 0, 0},
      {10, 3, 8, 0, 7, 8},
      {10, 4, 0, 5, 0, 0},
  };
  for (auto &r : rows) {
    SCOPED_TRACE(r.mode * 1000 + r.attribute);
    vxg_screen(r.mode, 0, 0, 0, 0, 1);
    vxg_palette(r.attribute, r.colour, 1);
    EXPECT_EQ(take_error(), r.error);
    if (r.error) continue;
    // Components of 0 to 63 are scaled to 0 to 255 and rounded: 32 * 255 / 63 = 129.5 gives 130.
    // Red moves from the low byte to the high one.
    uint32 want = r.stored;
    // Here the colour is an index into ega_palette; refused rows, such as colour 64, have already
    // been skipped.
    if (r.mode == 0 || r.mode == 9) want = ega_palette[r.colour];
    EXPECT_EQ(dest_image->image_palette[r.entry], want);
  }
  vxg_screen(12, 0, 0, 0, 0, 1);
  // Blackens attribute 4 first, so that the restored colour can be told from an untouched one.
  vxg_palette(4, 0, 1);
  vxg_palette(0, 0, 0);  // PALETTE alone restores the mode's palette
  EXPECT_EQ(dest_image->image_palette[4], default_palette[4]);
  dest_new(4, 4, 32);
  vxg_palette(1, 1, 1);
  EXPECT_EQ(take_error(), 5);
}

TEST_F(ColorPaletteTest, PaletteUsing) {
  vxg_screen(13, 0, 0, 0, 0, 1);
  std::vector<int16> shorts(256, -1);
  // The length is in bytes: 256 elements of 2 bytes are 512.
  byte_element_struct b{(uint64)(uintptr_t)shorts.data(), 512};
  sub_paletteusing(&b, 16);  // INTEGER arrays cannot hold the 6-bit form
  EXPECT_EQ(take_error(), 5);

  std::vector<int32> longs(256);
  for (int32 i = 0; i < 256; i++) longs[i] = i % 64;
  // An element of -1 leaves its attribute unchanged; other negative values, such as the -2 further
  // down, are error 5.
  longs[7] = -1;
  byte_element_struct l{(uint64)(uintptr_t)longs.data(), 1024};
  uint32 kept = dest_image->image_palette[7];
  sub_paletteusing(&l, 32);
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(dest_image->image_palette[255], 0x00FF0000u);  // 255 % 64 = 63 red
  EXPECT_EQ(dest_image->image_palette[7], kept);
  // 1020 / 4 = 255 elements, but mode 13 needs one for each of its 256 attributes.
  l.length = 1020;  // one element short
  sub_paletteusing(&l, 32);
  EXPECT_EQ(take_error(), 5);

  vxg_screen(0, 0, 0, 0, 0, 1);
  std::vector<int16> text(16, 1);
  text[5] = -2;
  byte_element_struct t{(uint64)(uintptr_t)text.data(), 32};
  sub_paletteusing(&t, 16);
  EXPECT_EQ(take_error(), 5);
  EXPECT_EQ(dest_image->image_palette[4], ega_palette[1]);  // earlier attributes keep theirs
  // Elements are applied in order and not undone on an error: 0 to 4 are already set when element
  // 5 fails.
  EXPECT_EQ(dest_image->image_palette[5], default_palette[5]);
}

TEST_F(ColorPaletteTest, PcopyCopiesPagesOfTheSameShape) {
  vxg_screen(13, 0, 0, 0, 0, 1);
  image_record *p0 = dest_image.rec;
  p0->image_data[1234] = 77;
  sub_pcopy(0, 1);
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(image_at(page_table[1])->image_data[1234], 77);

  int32 same = func__newimage(320, 200, 256, 1), wide = func__newimage(640, 200, 256, 1);
  sub_pcopy(0, same);
  EXPECT_EQ(take_error(), 0);
  // Image handles are negative and image_at takes the positive table index, hence the sign change.
  EXPECT_EQ(image_at(-same)->image_data[1234], 77);
  sub_pcopy(0, wide);
  EXPECT_EQ(take_error(), 5);
  sub_pcopy(-999, 0);  // a handle naming nothing is error 5 here
  EXPECT_EQ(take_error(), 5);
  sub_pcopy(0, 0);
  EXPECT_EQ(take_error(), 0);

  vxg_screen(2, 0, 0, 0, 0, 1);  // 1-bit source onto an 8-bit image of the same size: allowed
  int32 deep = func__newimage(640, 200, 256, 1);
  // The 1-bit source's values 0 and 1 fit the 8-bit mask of 255; the other way round, values up to
  // 255 would not fit a mask of 1.
  sub_pcopy(0, deep);
  EXPECT_EQ(take_error(), 0);
  sub_pcopy(deep, 0);  // the mask of the destination is smaller
  EXPECT_EQ(take_error(), 5);
}
