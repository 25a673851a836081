// PRINT on text pages: cells, pending new line, wrapping, control codes, tab
// stops, comma zones, TAB, SPC and scrolling of the text viewport.
#include "screen_fixture.h"

using PrintTest = ScreenTest;

// A cell holds the character in its low byte and the attribute in its high byte. Colour 20 is 16 +
// 4: the 16 becomes bit 7, the 4 stays in the low bits and background 3 goes to bits 4 to 6,
// giving 0x80 | 0x30 | 0x04 = 0xB4.
TEST_F(PrintTest, CellsCarryCharacterAndAttribute) {
  image_record *im = dest_image.rec;
  im->fore_color = 20;  // blinking red
  im->back_color = 3;
  print("Hi", 1);
  EXPECT_EQ(cell(im, 1, 1), 'H' | 0xB4 << 8);
  EXPECT_EQ(cell(im, 1, 2), 'i' | 0xB4 << 8);
  EXPECT_EQ(im->cursor_row, 2);
  EXPECT_EQ(im->cursor_column, 1);
}

TEST_F(PrintTest, PendingNewLineAtTheLastColumn) {
  image_record *im = dest_image.rec;
  // Six characters fill columns 75 to 80 exactly. The cursor stays at 80 and only newline_pending
  // records the move, so the row changes when more output comes.
  im->cursor_column = 75;
  print("ABCDEF");
  EXPECT_EQ(im->cursor_row, 1);
  EXPECT_EQ(im->cursor_column, 80);
  EXPECT_TRUE(im->newline_pending);
  EXPECT_EQ(row_text(im, 1).substr(74), "ABCDEF");
  print("X");
  EXPECT_EQ(row_text(im, 2), "X");
  EXPECT_FALSE(im->newline_pending);

  im->cursor_row = 5, im->cursor_column = 80;
  print("Z");    // pending again
  print("", 1);  // an empty PRINT ends the line once
  EXPECT_EQ(im->cursor_row, 6);
  EXPECT_EQ(im->cursor_column, 1);

  // L and O take columns 79 and 80, NG lands on row 8, and the requested new line gives row 9.
  im->cursor_row = 7, im->cursor_column = 79;
  print("LONG", 1);  // wraps inside the string
  EXPECT_EQ(row_text(im, 8), "NG");
  EXPECT_EQ(im->cursor_row, 9);
}

TEST_F(PrintTest, CarriageReturnEndsOneOrTwoLines) {
  image_record *im = dest_image.rec;
  // The carriage return moves to row 2 and the newline argument to row 3; neither absorbs the
  // other.
  print("a\r", 1);
  EXPECT_EQ(im->cursor_row, 3);
  print("b\r", 0);
  EXPECT_EQ(im->cursor_row, 4);
  print("\n", 0);
  EXPECT_EQ(im->cursor_row, 5);
}

TEST_F(PrintTest, CursorControlCodes) {
  image_record *im = dest_image.rec;
  // Start position, code, expected position. Codes 28 to 31 move right, left, up and down, and 11
  // goes home. Left and right wrap between rows (10,80 to 11,1), but nothing leaves row 1 upwards
  // or row 24 downwards, and from 25,1 code 29 does not move.
  struct {
    int32 row, col;
    char code;
    int32 want_row, want_col;
  } cases[] = {
      {24, 80, 28, 24, 80}, {10, 80, 28, 11, 1}, {3, 5, 28, 3, 6}, {1, 1, 29, 1, 1},
      {4, 1, 29, 3, 80},    {25, 1, 29, 25, 1},  {1, 5, 30, 1, 5}, {5, 5, 30, 4, 5},
      {24, 5, 31, 24, 5},   {5, 5, 31, 6, 5},    {9, 9, 11, 1, 1},
  };
  for (auto &c : cases) {
    im->cursor_row = (int16)c.row, im->cursor_column = (int16)c.col;
    print(std::string(1, c.code));
    EXPECT_EQ(im->cursor_row, c.want_row) << int(c.code) << " at " << c.row << "," << c.col;
    EXPECT_EQ(im->cursor_column, c.want_col) << int(c.code) << " at " << c.row << "," << c.col;
  }
  print_controls_as_glyphs = 1;
  im->cursor_row = 2, im->cursor_column = 1;
  print("\r\x1c");
  print_controls_as_glyphs = 0;
  EXPECT_EQ(cell(im, 2, 1) & 255, 13);
  EXPECT_EQ(cell(im, 2, 2) & 255, 28);
  EXPECT_EQ(im->cursor_column, 3);
}

TEST_F(PrintTest, TabStopsAndCommaZones) {
  image_record *im = dest_image.rec;
  struct {
    int32 from;
    int32 want;
  } tabs[] = {{1, 9}, {9, 17}, {12, 17}};
  for (auto &t : tabs) {
    im->cursor_row = 1, im->cursor_column = (int16)t.from;
    print("\t");
    EXPECT_EQ(im->cursor_column, t.want) << t.from;
  }
  // Zones start every 14 columns: 1, 15, 29, 43, 57. The next would be 71, with only 10 of its 14
  // columns on the page, so from 57 on the comma goes to column 80 instead.
  struct {
    int32 from;
    int32 want;
  } zones[] = {{1, 15}, {15, 29}, {44, 57}, {56, 57}, {57, 80}, {70, 80}, {79, 80}};
  for (auto &z : zones) {
    im->cursor_row = 3, im->cursor_column = (int16)z.from, im->newline_pending = 0;
    tab();
    EXPECT_EQ(im->cursor_row, 3) << z.from;
    EXPECT_EQ(im->cursor_column, z.want) << z.from;
  }
  im->newline_pending = 1;
  tab();
  EXPECT_EQ(im->cursor_row, 4);
  EXPECT_FALSE(im->newline_pending);
  // A page one column wider than a tab stop multiple never loops.
  dest_new(9, 3, 0);
  // The next stop after column 9 is 17, which this page does not have, so the cursor must stay
  // put.
  dest_image->cursor_column = 9;
  print("\t");
  EXPECT_EQ(dest_image->cursor_column, 9);
}

TEST_F(PrintTest, TabAndSpcFunctions) {
  image_record *im = dest_image.rec;
  // Targets beyond the width are reduced by it: 100 becomes 20, so 19 spaces from column 1.
  // Targets below 1 count as column 1. A target left of the cursor needs a new line first, hence
  // the "\r" for 30 to 10.
  struct {
    int32 column, n;
    std::string want;
  } tabs[] = {
      {1, 0, ""}, {1, -4, ""}, {1, 100, std::string(19, ' ')}, {5, 10, "     "}, {30, 10, "\r" + std::string(9, ' ')},
  };
  for (auto &t : tabs) {
    im->cursor_column = (int16)t.column;
    EXPECT_EQ(vxs_text(func_tab(t.n)), t.want) << t.column << " TAB " << t.n;
  }
  EXPECT_EQ(vxs_text(func_tab(40000)), "");
  EXPECT_EQ(take_error(), 7);
  // SPC also reduces its count by the width: 85 becomes 5. From column 78 three spaces fit, so the
  // other two follow a "\r".
  struct {
    int32 column, n;
    std::string want;
  } spcs[] = {
      {1, -3, ""},
      {1, 85, "     "},
      {78, 5, "\r  "},
      {10, 3, "   "},
  };
  for (auto &s : spcs) {
    im->cursor_column = (int16)s.column;
    EXPECT_EQ(vxs_text(func_spc(s.n)), s.want) << s.column << " SPC " << s.n;
  }
  EXPECT_EQ(vxs_text(func_spc(-40000)), "");
  EXPECT_EQ(take_error(), 7);
  tab_spc_cr_size = 2;
  tab_fileno = 3;  // not open: column 1
  EXPECT_EQ(vxs_text(func_tab(4)), "   ");
  // For a file the screen's column and width play no part: 90 stays 90 instead of becoming 10.
  im->cursor_column = 70;
  EXPECT_EQ(vxs_text(func_spc(90)), std::string(90, ' '));
  tab_spc_cr_size = 1;
}

TEST_F(PrintTest, MakefitStartsANewLine) {
  image_record *im = dest_image.rec;
  // Columns 75 to 80 hold six characters, so six fit and seven do not. makefit prints nothing, so
  // the second call still starts from column 75.
  im->cursor_column = 75;
  makefit(str("ABCDEF"));
  EXPECT_EQ(im->cursor_row, 1);
  makefit(str("ABCDEFG"));
  EXPECT_EQ(im->cursor_row, 2);
  makefit(str(std::string(100, 'x')));  // column 1: nothing
  EXPECT_EQ(im->cursor_row, 2);
}

TEST_F(PrintTest, ViewportScrollsWithItsFillAttribute) {
  image_record *im = dest_image.rec;
  for (int r = 1; r <= 25; r++) {
    im->cursor_row = (int16)r, im->cursor_column = 1;
    print("row" + std::to_string(r));
  }
  // Only rows 5 to 10 may move; rows 4 and 11 are checked as the untouched neighbours.
  im->print_top_row = 5, im->print_bottom_row = 10;
  im->fore_color = 7, im->back_color = 9;
  im->cursor_row = 10, im->cursor_column = 1;
  print("", 1);
  EXPECT_EQ(im->cursor_row, 10);
  EXPECT_EQ(row_text(im, 4), "row4");
  EXPECT_EQ(row_text(im, 5), "row6");
  EXPECT_EQ(row_text(im, 9), "row10");
  EXPECT_EQ(row_text(im, 10), "");
  EXPECT_EQ(row_text(im, 11), "row11");
  EXPECT_EQ(cell(im, 10, 1), 32 | 0x17 << 8);  // the scroll attribute keeps the background in 3 bits
  print("x");
  EXPECT_EQ(cell(im, 10, 1), 'x' | 0x97 << 8);  // PRINT's attribute takes background bit 3 into bit 7
}

TEST_F(PrintTest, LprintPageAndLpos) {
  // While this is set, tab() and func_tab work from the printer page's column. It must be cleared
  // again before anything is meant for the screen.
  tab_LPRINT = 1;
  vxs_lprint(str("hello"), 0);
  EXPECT_EQ(func_lpos(0), 6);
  vxs_lprint(nothingstring, 1);
  EXPECT_EQ(func_lpos(1), 1);
  vxs_lprint(str(std::string(85, 'x')), 1);
  EXPECT_EQ(func_lpos(0), 1);
  vxs_lprint(str("a"), 0);
  tab();  // the comma moves on the printer page, not on the screen
  EXPECT_EQ(func_lpos(0), 15);
  EXPECT_EQ(dest_image->cursor_column, 1);
  EXPECT_EQ(vxs_text(func_tab(20)).size(), 5u);
  vxs_lprint(nothingstring, 1);
  tab_LPRINT = 0;
  func_lpos(4);
  EXPECT_EQ(take_error(), 5);
  EXPECT_LT(lprint_image, -1);
  image_record *page = image_at(-lprint_image);
  EXPECT_EQ(page->print_bottom_row, 60);
  EXPECT_EQ(page->cursor_row, 5);  // hello, 80 x's, 5 x's, a
  EXPECT_EQ(func__dest(), -page_table[0]);
  EXPECT_TRUE(lprint_page_dirty);
  lprint_shutdown();
  EXPECT_FALSE(lprint_page_dirty);
}
