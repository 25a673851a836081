// SCREEN and WIDTH: the page each mode makes, text sizes and fonts, page
// switches, palette sharing, and a mode change that cannot get its memory.
#include <sys/wait.h>
#include <unistd.h>
#include "screen_fixture.h"
#include "tests/support/subprocess.h"

using ScreenModeTest = ScreenTest;

// Page n's record, or null if the page has not been made. The count is tested first so that the
// table is not read past its end. Table entries are positive indices, the negated form of image
// handles.
static image_record *page(int32 n) { return n < page_count && page_table[n] ? image_at(page_table[n]) : nullptr; }

// The rows run in order and each starts from the mode before it. That matters for the last one:
// SCREEN 13 shows 320 / 8 = 40 columns and 200 / 8 = 25 rows, and SCREEN 0 takes that size over.
// Text sizes are in cells of 16 bits, graphics sizes in pixels.
TEST_F(ScreenModeTest, EveryModeGivesItsPageSizeDepthFontAndPalette) {
  struct row {
    int32 mode, width, height, bits, font, fore;
    uint32 palette0, palette1;
  } rows[] = {
      {1, 320, 200, 2, 8, 3, default_palette[0], default_palette[3]},
      {2, 640, 200, 1, 8, 1, 0x00000000, 0x00FFFFFF},
      {7, 320, 200, 4, 8, 15, default_palette[0], default_palette[1]},
      {8, 640, 200, 4, 8, 15, default_palette[0], default_palette[1]},
      {9, 640, 350, 4, 14, 15, ega_palette[0], ega_palette[1]},
      {10, 640, 350, 2, 14, 3, 0, 0},
      {11, 640, 480, 1, 16, 1, 0x00000000, 0x00FFFFFF},
      {12, 640, 480, 4, 16, 15, default_palette[0], default_palette[1]},
      {13, 320, 200, 8, 8, 15, default_palette[0], default_palette[1]},
      {0, 40, 25, 16, 17, 7, default_palette[0], default_palette[1]},  // SCREEN 13 showed 40 x 25
  };
  for (auto &r : rows) {
    SCOPED_TRACE(r.mode);
    vxg_screen(r.mode, 0, 0, 0, 0, 1);
    ASSERT_EQ(take_error(), 0);
    image_record *p0 = page(0);
    ASSERT_TRUE(p0);
    EXPECT_EQ(display_image.index, page_table[0]);
    EXPECT_EQ(dest_image.index, page_table[0]);
    EXPECT_EQ(source_image.index, page_table[0]);
    EXPECT_EQ(p0->screen_mode, r.mode);
    EXPECT_EQ(p0->image_width, r.width);
    EXPECT_EQ(p0->image_height, r.height);
    EXPECT_EQ(p0->pixel_bits, r.bits);
    EXPECT_EQ(p0->font_number, r.font);
    EXPECT_EQ(p0->fore_color, (uint32)r.fore);
    // Mode 10 is checked through entries 5 and 7 instead; the two zeros in its table row are not
    // compared.
    if (r.mode != 10) {
      EXPECT_EQ(p0->image_palette[0], r.palette0);
      EXPECT_EQ(p0->image_palette[1], r.palette1);
    } else {
      EXPECT_EQ(p0->image_palette[5], 4u);  // pseudo-colours of attributes 0 to 3
      EXPECT_EQ(p0->image_palette[7], 8u);
    }
    EXPECT_TRUE(p0->image_flags & IMAGE_IS_PAGE);
  }
  // SCREEN 13 draws straight into emulated video memory at segment A000. Its 200 lines give 25
  // text rows, and the text viewport leaves out the last.
  vxg_screen(13, 0, 0, 0, 0, 1);
  EXPECT_EQ(page(0)->image_data, cmem + 0xA0000);
  EXPECT_EQ(page(0)->print_bottom_row, 24);
}

TEST_F(ScreenModeTest, RefusedModesAndHandles) {
  for (int32 mode : {3, 4, 5, 6, 14, 256}) {
    vxg_screen(mode, 0, 0, 0, 0, 1);
    EXPECT_EQ(take_error(), 5) << mode;
  }
  // A negative mode is taken as an image handle, so a bad one gives 258 instead of 5.
  vxg_screen(-1, 0, 0, 0, 0, 1);
  EXPECT_EQ(take_error(), 258);
  // The last argument has one bit per argument given: 1 mode, 2 the second, 4 active page, 8
  // visual page. Here 5 means mode and active page, and page -1 is refused without touching the
  // screen.
  vxg_screen(0, 0, -1, 0, 0, 5);
  EXPECT_EQ(take_error(), 5);
  EXPECT_EQ(page(0)->screen_mode, 0);
}

TEST_F(ScreenModeTest, SameModeAgainChangesNothing) {
  vxg_screen(12, 0, 0, 0, 0, 1);
  // A pixel marks the page: a page cleared or made anew would lose it.
  page(0)->image_data[100] = 9;
  int32 index = page_table[0];
  vxg_screen(12, 0, 0, 0, 0, 1);
  EXPECT_EQ(page_table[0], index);
  EXPECT_EQ(page(0)->image_data[100], 9);
}

TEST_F(ScreenModeTest, TextPagesLieInVideoMemoryAsFarAsTheyFit) {
  // A page takes columns * rows * 2 bytes, with 4000 rounded to 4096 and 2000 to 2048. Eight pages
  // of 8000 bytes (64,000) still fit in video memory; of the 15,840-byte pages four fit (63,360),
  // and a fifth would need 79,200.
  struct row {
    int32 columns, rows, font, page_bytes, in_video;
  } rows[] = {{80, 25, 16, 4096, 8},
              {40, 25, 17, 2048, 8},
              {80, 50, 8, 8000, 8},
              {80, 43, 14, 6880, 8},
              {132, 60, 8, 15840, 4}};
  for (auto &r : rows) {
    SCOPED_TRACE(r.columns * 100 + r.rows);
    vxsub_width(0, r.columns, r.rows, 3);
    ASSERT_EQ(take_error(), 0);
    ASSERT_GE(page_count, 8);
    for (int32 i = 0; i < 8; i++) {
      image_record *p = page(i);
      ASSERT_TRUE(p);
      EXPECT_EQ(p->image_width, r.columns);
      EXPECT_EQ(p->image_height, r.rows);
      EXPECT_EQ(p->font_number, r.font);
      if (i < r.in_video) EXPECT_EQ(p->image_data, cmem + 0xB8000 + i * r.page_bytes);
      else EXPECT_TRUE(p->image_flags & IMAGE_OWNS_DATA);
    }
    EXPECT_NE(page(1)->image_palette, page(0)->image_palette);  // text pages keep their own
    // The first cell of page 0 is a space with attribute 7, character byte first.
    EXPECT_EQ(cmem[0xB8000], 32);
    EXPECT_EQ(cmem[0xB8001], 7);
  }
}

TEST_F(ScreenModeTest, WidthChoosesTextSizesAndFonts) {
  // Order matters: asking for the current mode again changes nothing, so the second step still has
  // the 43 rows of the first. In graphics modes the screen keeps its pixel size and the font
  // height follows from the rows: 480 / 60 = 8, 480 / 30 = 16, 350 / 43 = 8 and 350 / 25 = 14. If
  // no font fits, as with 200 / 50 = 4, WIDTH changes to a text screen.
  struct step {
    int32 mode;  // -1: stay
    int32 columns, rows, passed;
    int32 want_mode, want_columns, want_rows, want_font;
  } steps[] = {
      {0, 0, 43, 2, 0, 80, 43, 14},                                     // WIDTH , 43 in SCREEN 0
      {0, 40, 0, 1, 0, 40, 43, 15},                                     // keeps 43 rows, doubled font
      {0, 80, 25, 3, 0, 80, 25, 16},    {13, 80, 0, 1, 0, 80, 25, 16},  // WIDTH 80 in SCREEN 13 goes to text
      {13, 40, 25, 3, 13, 320, 200, 8},                                 // font 8 already fits
      {13, 0, 50, 2, 0, 40, 50, 9},                                     // SCREEN 13 showed 40 columns
      {12, 80, 60, 3, 12, 640, 480, 8}, {12, 80, 30, 3, 12, 640, 480, 16},
      {9, 80, 43, 3, 9, 640, 350, 8},   {9, 0, 25, 2, 9, 640, 350, 14},
  };
  for (auto &s : steps) {
    SCOPED_TRACE(s.mode * 10000 + s.columns * 100 + s.rows);
    if (s.mode >= 0) vxg_screen(s.mode, 0, 0, 0, 0, 1);
    vxsub_width(0, s.columns, s.rows, s.passed);
    ASSERT_EQ(take_error(), 0);
    EXPECT_EQ(page(0)->screen_mode, s.want_mode);
    EXPECT_EQ(page(0)->image_width, s.want_columns);
    EXPECT_EQ(page(0)->image_height, s.want_rows);
    EXPECT_EQ(page(0)->font_number, s.want_font);
  }
  // SCREEN 0 after SCREEN 9 with 43 rows of font 8 gives 80 x 43 with font 8.
  vxg_screen(9, 0, 0, 0, 0, 1);
  vxsub_width(0, 80, 43, 3);
  vxg_screen(0, 0, 0, 0, 0, 1);
  EXPECT_EQ(page(0)->image_height, 43);
  EXPECT_EQ(page(0)->font_number, 8);
}

TEST_F(ScreenModeTest, WidthRefusals) {
  // Keyword 2 sets the printer width and 0 the screen. Bits 1 and 2 of passed mark columns and
  // rows as given: a 0 is refused when its bit is set, and so is a call that gives neither.
  struct row {
    int32 keyword, columns, rows, passed;
  } rows[] = {{2, 0, 0, 1}, {1, 80, 0, 1}, {0, 0, 0, 0}, {0, 0, 25, 3}, {0, 80, -1, 3}};
  for (auto &r : rows) {
    vxsub_width(r.keyword, r.columns, r.rows, r.passed);
    EXPECT_EQ(take_error(), 5);
  }
  vxsub_width(2, 132, 0, 1);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(lprint_width, 132);
  lprint_width = 80;
  vxg_screen(13, 0, 0, 0, 0, 1);
  vxsub_width(0, 100, 0, 1);  // no font shows 100 columns, and no text size
  EXPECT_EQ(take_error(), 5);
  EXPECT_EQ(page(0)->screen_mode, 13);
}

TEST_F(ScreenModeTest, WidthResizesAnImageScreenAndDropsOtherPages) {
  int32 handle = func__newimage(320, 200, 32, 1);
  vxg_screen(handle, 0, 0, 0, 0, 1);
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(page_table[0], -handle);
  EXPECT_TRUE(page0_is_image);
  vxg_screen(0, 0, 1, 0, 0, 4);  // page 1 as destination
  EXPECT_NE(dest_image.index, -handle);
  // The image is resized in place under the same handle, to 100 * 8 by 30 * 16 pixels. Page 1 goes
  // away, so the destination must return to page 0.
  vxsub_width(0, 100, 30, 3);
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(dest_image.index, -handle);
  EXPECT_EQ(dest_image->image_width, 800);
  EXPECT_EQ(dest_image->image_height, 480);
  EXPECT_EQ(page_count, 1);
  // The image outlives the mode: a mode change only clears its page flag.
  vxg_screen(12, 0, 0, 0, 0, 1);
  EXPECT_TRUE(image_at(-handle)->image_in_use);
  EXPECT_FALSE(image_at(-handle)->image_flags & IMAGE_IS_PAGE);
  // Leaving the mode did not free the image, so its creator has to.
  sub__freeimage(handle, 1);
}

TEST_F(ScreenModeTest, ActiveAndVisualPages) {
  vxg_screen(0, 0, 2, 0, 0, 4);  // SCREEN , , 2 also shows page 2
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(dest_image.index, page_table[2]);
  EXPECT_EQ(source_image.index, page_table[2]);
  EXPECT_EQ(display_image.index, page_table[2]);

  vxg_screen(0, 0, 0, 0, 0, 4);
  dest_image->fore_color = 3;
  dest_image->print_top_row = 5;
  // Only the visual page is given, so the destination stays page 0, yet its colour and text
  // viewport go back to their defaults.
  vxg_screen(0, 0, 0, 1, 0, 8);  // SCREEN , , , 1 resets the destination, not page 1
  EXPECT_EQ(display_image.index, page_table[1]);
  EXPECT_EQ(dest_image.index, page_table[0]);
  EXPECT_EQ(dest_image->fore_color, 7u);
  EXPECT_EQ(dest_image->print_top_row, 1);
  EXPECT_EQ(dest_image->print_bottom_row, 24);
}

TEST_F(ScreenModeTest, ActivePageSwitchCarriesTheGraphicsState) {
  vxg_screen(12, 0, 0, 0, 0, 1);
  vxg_sub_view(10, 20, 100, 200, 0, 0, 1);
  vxg_sub_window(0, 0, 10, 10, 1);
  dest_image->pen_x = 3.5f;
  dest_image->draw_step_scale = 2.5;
  // Bits 4 and 8 give both pages, so page 3 becomes the destination while page 0 stays on display.
  // Viewport, window, pen and DRAW scale must come along from page 0.
  vxg_screen(0, 0, 3, 0, 0, 12);  // SCREEN , , 3, 0
  ASSERT_EQ(take_error(), 0);
  image_record *p3 = page(3), *p0 = page(0);
  EXPECT_EQ(dest_image.rec, p3);
  EXPECT_EQ(display_image.rec, p0);
  EXPECT_EQ(p3->viewport_x1, 10);
  EXPECT_EQ(p3->viewport_y2, 200);
  EXPECT_EQ(p3->coordinate_mode, 2);
  EXPECT_EQ(p3->window_right, 10.0f);
  EXPECT_EQ(p3->pen_x, 3.5f);
  EXPECT_EQ(p3->draw_step_scale, 2.5);
  EXPECT_FALSE(page(1));  // only the page asked for is made
}

TEST_F(ScreenModeTest, GraphicsPagesSharePageZerosPalette) {
  vxg_screen(12, 0, 1, 0, 0, 13);
  ASSERT_EQ(dest_image.index, page_table[1]);
  // Set through page 1 but read through page 0, since both point to one palette. The value has 6
  // bits per component with red lowest: 63 becomes 255 in the red byte of the 32-bit entry.
  vxg_palette(3, 0x3F, 1);
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(page(0)->image_palette[3], 0x00FF0000u);
  EXPECT_EQ(page(1)->image_palette, page(0)->image_palette);
}

TEST_F(ScreenModeTest, LocateAutoWidthIsClearedBySCREENButNotByScreenZeroAlone) {
  vxg_screen(0, 0, 0, 0, 0, 1);
  EXPECT_EQ(locate_auto_width, 1);
  // Giving the second argument clears the flag even though the mode stays the same.
  vxg_screen(0, 0, 0, 0, 0, 3);
  EXPECT_EQ(locate_auto_width, 0);
  locate_auto_width = 1;
  vxsub_width(0, 80, 25, 3);
  EXPECT_EQ(locate_auto_width, 0);
}

#if !defined(__SANITIZE_ADDRESS__)
// A mode whose pages cannot be allocated leaves the old screen as it was.
TEST_F(ScreenModeTest, ModeChangeWithoutMemoryKeepsThePreviousMode) {
  print("KEEP ME");
  // The memory cap would stay with the process, so it is set in a child. Test macros there would
  // not report to the parent, so the exit status carries the result: 0 as expected, 1 a wrong
  // state, 3 no cap. _exit skips the exit handlers and buffers inherited from the parent.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!address_space_cap(64 << 20)) _exit(3);
    int32 index = page_table[0];
    vxsub_width(0, 4000, 4000, 3);  // eight pages of 32 MB each
    // Beyond the error number, the old page must still be in the table, in use, and hold its size
    // and text: the new pages have to be obtained before the old ones are given up.
    bool ok = new_error == 7 && page_table[0] == index && page(0)->image_width == 80 &&
              row_text(page(0), 1) == "KEEP ME" && image_at(index)->image_in_use;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif
