// CLS, LOCATE, VIEW PRINT, CSRLIN, POS and SCREEN() on text and graphics pages.
#include "screen_fixture.h"

using CursorTest = ScreenTest;

TEST_F(CursorTest, LocateSwitchesTheStartUpScreenTo50RowsOnce) {
  image_record *im = dest_image.rec;
  print("top line");
  vxg_sub_locate(25, 1, 0, 0, 0, 3);  // the page's last row is always allowed
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(im->cursor_row, 25);
  EXPECT_EQ(dest_image->image_height, 25);

  vxg_sub_locate(26, 1, 0, 0, 0, 3);
  ASSERT_EQ(take_error(), 0);
  im = dest_image.rec;
  EXPECT_EQ(im->image_height, 50);
  EXPECT_EQ(im->font_number, 8);
  EXPECT_EQ(im->cursor_row, 26);
  EXPECT_EQ(row_text(im, 1), "top line");  // the first 25 rows keep their text
  EXPECT_EQ(locate_auto_width, 0);

  vxg_sub_view_print(1, 10, 1);
  vxg_sub_locate(20, 1, 0, 0, 0, 1);  // below the viewport, not the last row: refused now
  EXPECT_EQ(take_error(), 5);
}

TEST_F(CursorTest, LocateSwitchIsUsedUpByFailuresAndByTheProgramsOwnMode) {
  vxg_sub_locate(51, 1, 0, 0, 0, 1);
  EXPECT_EQ(take_error(), 5);
  EXPECT_EQ(locate_auto_width, 0);
  EXPECT_EQ(dest_image->image_height, 25);
  vxg_sub_locate(30, 1, 0, 0, 0, 1);
  EXPECT_EQ(take_error(), 5);

  locate_auto_width = 1;
  vxsub_width(0, 40, 0, 1);
  vxg_sub_locate(26, 1, 0, 0, 0, 1);
  EXPECT_EQ(take_error(), 5);
}

TEST_F(CursorTest, LocateChecksEverythingBeforeItChangesAnything) {
  image_record *im = dest_image.rec;
  struct row {
    int32 row, column, cursor, start, stop, mask;
  } bad[] = {{5, 0, 0, 0, 0, 3}, {5, 81, 0, 0, 0, 3}, {0, 0, 2, 0, 0, 4}, {0, 0, 0, 32, 0, 8}, {0, 0, 0, 0, -1, 8}};
  for (auto &r : bad) {
    vxg_sub_locate(r.row, r.column, r.cursor, r.start, r.stop, r.mask);
    EXPECT_EQ(take_error(), 5);
    EXPECT_EQ(im->cursor_row, 1);
  }
  vxg_sub_view_print(5, 10, 1);
  vxg_sub_locate(4, 1, 0, 0, 0, 1);  // above the viewport's top
  EXPECT_EQ(take_error(), 5);

  vxg_sub_locate(7, 9, 1, 0, 7, 15);
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(im->cursor_row, 7);
  EXPECT_EQ(im->cursor_column, 9);
  for (int32 p = 0; p < 8; p++) {  // the cursor shape goes to every screen page
    image_record *pg = image_at(page_table[p]);
    EXPECT_EQ(pg->cursor_visible, 1);
    EXPECT_EQ(pg->cursor_start_line, 0);
    EXPECT_EQ(pg->cursor_stop_line, 7);
  }
}

TEST_F(CursorTest, ViewPrintCsrlinAndPos) {
  image_record *im = dest_image.rec;
  vxg_sub_view_print(5, 4, 1);
  EXPECT_EQ(take_error(), 5);
  vxg_sub_view_print(0, 0, 0);  // every row printable, the last one included
  EXPECT_EQ(im->print_bottom_row, 25);
  vxg_sub_view_print(3, 12, 1);
  EXPECT_EQ(im->cursor_row, 3);
  EXPECT_EQ(func_csrlin(), 3);

  vxg_sub_locate(12, 75, 0, 0, 0, 3);
  print("ABCDEF");  // fills the last column: a new line is owed
  ASSERT_TRUE(im->newline_pending);
  EXPECT_EQ(func_csrlin(), 12);  // the viewport's last row
  EXPECT_EQ(func_pos(0), 1);
  vxg_sub_locate(5, 10, 0, 0, 0, 3);
  EXPECT_EQ(func_csrlin(), 5);
  EXPECT_EQ(func_pos(0), 10);
  im->newline_pending = 1;
  EXPECT_EQ(func_csrlin(), 6);
  vxg_sub_locate(0, 40, 0, 0, 0, 2);  // a column alone: on the row the new line goes to
  EXPECT_EQ(im->cursor_row, 6);
  EXPECT_EQ(im->cursor_column, 40);
  EXPECT_FALSE(im->newline_pending);
  vxg_sub_locate(12, 75, 0, 0, 0, 3);
  print("ABCDEF");
  vxg_sub_locate(0, 40, 0, 0, 0, 2);  // on the viewport's last row it stays there
  EXPECT_EQ(im->cursor_row, 12);
  vxg_sub_locate(5, 75, 0, 0, 0, 3);
  print("ABCDEF");
  vxg_sub_locate(0, 0, 1, 0, 0, 4);  // no position given: the new line stays owed
  EXPECT_TRUE(im->newline_pending);
  vxg_sub_locate(9, 0, 0, 0, 0, 1);  // a row alone: at the start of that row
  EXPECT_EQ(im->cursor_row, 9);
  EXPECT_EQ(im->cursor_column, 1);
  EXPECT_FALSE(im->newline_pending);
}

TEST_F(CursorTest, ClsMethodsOnTextPages) {
  image_record *im = dest_image.rec;
  vxg_sub_view_print(2, 24, 1);
  for (int32 r = 1; r <= 25; r++) {
    vxg_sub_view_print(0, 0, 0);
    vxg_sub_locate(r, 1, 0, 0, 0, 3);
    print("x");
  }
  vxg_sub_view_print(2, 24, 1);
  sub_cls(2, 0, 1);  // viewport rows only
  EXPECT_EQ(row_text(im, 1), "x");
  EXPECT_EQ(row_text(im, 2), "");
  EXPECT_EQ(row_text(im, 25), "x");
  sub_cls(0, 0, 0);  // viewport rows and the page's last row
  EXPECT_EQ(row_text(im, 1), "x");
  EXPECT_EQ(row_text(im, 25), "");
  im->cursor_row = 9;
  sub_cls(1, 0, 1);  // only homes the cursor
  EXPECT_EQ(row_text(im, 1), "x");
  EXPECT_EQ(im->cursor_row, 2);
  im->fore_color = 20;
  sub_cls(0, 3, 3);
  EXPECT_EQ(row_text(im, 1), "");
  EXPECT_EQ(cell(im, 1, 1), 32 | (4 + 16 * 3 + 8 * 16) << 8);
  sub_cls(3, 0, 1);
  EXPECT_EQ(take_error(), 5);
  sub_cls(0, 0x10000, 2);  // above a text page's mask
  EXPECT_EQ(take_error(), 5);

  im->fore_color = 7;
  vxg_sub_locate(10, 80, 0, 0, 0, 3);
  print("Z");
  ASSERT_TRUE(im->newline_pending);
  sub_cls(0, 0, 0);
  print("first");
  EXPECT_EQ(row_text(im, 2), "first");  // the viewport's first row
}

TEST_F(CursorTest, ClsOnGraphicsPages) {
  vxg_screen(13, 0, 0, 0, 0, 1);
  image_record *im = dest_image.rec;
  memset(im->image_data, 5, 64000);
  sub_cls(0, 300, 2);
  EXPECT_EQ(take_error(), 5);
  vxg_sub_view(10, 10, 19, 19, 0, 0, 1);
  sub_cls(1, 9, 3);  // the graphics viewport only
  EXPECT_EQ(px8(im, 10, 10), 9);
  EXPECT_EQ(px8(im, 9, 10), 5);
  EXPECT_EQ(im->pen_x, 5.0f);
  EXPECT_EQ(im->pen_y, 5.0f);
  vxg_sub_view_print(2, 3, 1);
  sub_cls(2, 1, 3);  // pixel rows 8 to 23 across the width
  EXPECT_EQ(px8(im, 0, 7), 5);
  EXPECT_EQ(px8(im, 0, 8), 1);
  EXPECT_EQ(px8(im, 319, 23), 1);
  EXPECT_EQ(px8(im, 0, 24), 5);
  sub_cls(0, 0, 1);
  EXPECT_EQ(px8(im, 0, 0), 0);

  image_record *big = dest_new(4, 4, 32);
  big->blend_off = 0;
  sub_cls(0, 0x80FF0000, 3);  // every colour accepted; written without blending
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(px32(big, 3, 3), 0x80FF0000u);
  EXPECT_EQ(big->blend_off, 0);
}

TEST_F(CursorTest, ScreenFunctionReadsCellsAndGlyphs) {
  image_record *im = dest_image.rec;
  im->fore_color = 14, im->back_color = 1;
  print("Q");
  EXPECT_EQ(func_screen(1, 1, 0, 0), 'Q');
  EXPECT_EQ(func_screen(1, 1, 1, 1), 0x1E);
  EXPECT_EQ(func_screen(26, 1, 0, 0), 0);
  EXPECT_EQ(take_error(), 5);

  for (int32 mode : {13, 9, 12}) {  // fonts 8, 14 and 16
    SCOPED_TRACE(mode);
    vxg_screen(mode, 0, 0, 0, 0, 1);
    vxg_sub_color(3, 0, 0, 1);
    vxg_sub_locate(2, 3, 0, 0, 0, 3);
    print("k");
    EXPECT_EQ(func_screen(2, 3, 0, 0), 'k');
    EXPECT_EQ(func_screen(2, 3, 1, 1), 3);
    EXPECT_EQ(func_screen(1, 1, 0, 0), 32);  // an empty cell
    EXPECT_EQ(func_screen(1, 1, 1, 1), 1);
    EXPECT_EQ(take_error(), 0);
  }
  // Text on a background colour reads back: the background is no ink.
  vxg_sub_color(14, 1, 0, 3);
  vxg_sub_locate(2, 3, 0, 0, 0, 3);
  print("k");
  EXPECT_EQ(func_screen(2, 3, 0, 0), 'k');
  EXPECT_EQ(func_screen(2, 3, 1, 1), 14);
  EXPECT_EQ(func_screen(2, 4, 0, 0), 32);
  dest_new(64, 64, 32);
  sub__source(func__dest());
  print("k");  // white on opaque black
  EXPECT_EQ(func_screen(1, 1, 0, 0), 'k');
  EXPECT_EQ(func_screen(1, 1, 1, 1), (int32)0xFFFFFFFF);
  EXPECT_EQ(take_error(), 0);
  image_record *g = dest_new(64, 64, 256);
  sub__source(func__dest());
  image_set_font(9, g);
  EXPECT_EQ(func_screen(1, 1, 0, 0), 0);
  EXPECT_EQ(take_error(), 5);
  image_set_font(8, g);
  EXPECT_EQ(func_screen(9, 1, 0, 0), 0);  // 64 / 8 = 8 rows
  EXPECT_EQ(take_error(), 5);
}
