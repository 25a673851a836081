// The soft-key bar on the last row of page 0 and KEY LIST.
#include <gtest/gtest.h>
#include <string>
#include "runtime/base/base.h"
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"

namespace {

class SoftKeyBar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    key_bar_redraw = key_bar_redraw_all;
    screen_init();
    strings_init();
  }
  void SetUp() override {
    new_error = 0;
    soft_key_texts_clear();
    key_bar_on = key_bar_shown = key_bar_dirty = 0;
    vxg_screen(0, 0, 0, 0, 0, 1);
    sub_cls(0, 0, 0);
  }
  static void assign(int32 n, const std::string &text) {
    key_assign(n, vxs_new_txt_len(text.data(), (uint32)text.size()));
    vxs_cleanup(1, 0);
  }
  // Character and attribute of a cell of page 0.
  static uint16 cell(int32 column, int32 row) {
    image_record *im = dest_image.rec;
    return ((uint16 *)im->image_data)[(row - 1) * im->image_width + column - 1];
  }
  static std::string row_text(int32 row) {
    std::string s;
    for (int32 c = 1; c <= dest_image->image_width; c++) s += (char)(cell(c, row) & 255);
    return s;
  }
};

TEST_F(SoftKeyBar, NumbersOnTheLastRow) {
  key_on();
  std::string row = row_text(25);
  for (int32 i = 1; i <= 10; i++) {
    std::string n = std::to_string(i);
    EXPECT_EQ(row.substr((i - 1) * 8, n.size()), n) << i;
  }
  EXPECT_EQ(dest_image->cursor_row, 1);  // the cursor is left where it was
  key_off();
  EXPECT_EQ(row_text(25), std::string(80, ' '));
}

TEST_F(SoftKeyBar, TextsInInverseVideo) {
  assign(1, "abcd");
  assign(2, "");
  assign(4, std::string("x\ry"));
  key_on();
  uint16 inverse = 0x7000, plain = 0x0700;
  EXPECT_EQ(cell(1, 25), plain | '1');
  for (int32 c = 2; c <= 5; c++) EXPECT_EQ(cell(c, 25), inverse | (uint16) "abcd"[c - 2]) << c;
  EXPECT_EQ(cell(6, 25), inverse | ' ');
  EXPECT_EQ(cell(7, 25), inverse | ' ');
  EXPECT_EQ(cell(8, 25), plain | ' ');
  EXPECT_EQ(cell(10, 25), inverse | ' ');  // key 2: an empty text shows its field
  EXPECT_EQ(cell(18, 25), plain | ' ');    // key 3: its number only
  EXPECT_EQ(cell(26, 25) & 255, 'x');
  EXPECT_EQ(cell(27, 25) & 255, 27);  // CR shows as its symbol

  assign(1, "zz");  // a new text while the bar is on redraws it
  EXPECT_EQ(cell(2, 25) & 255, 'z');
  EXPECT_EQ(cell(4, 25), inverse | ' ');
}

TEST_F(SoftKeyBar, FortyColumnsHoldFiveKeys) {
  vxg_screen(0, 0, 0, 0, 0, 1);
  dest_image->image_width = 40;  // a 40-column page of the same cells
  key_on();
  std::string row = row_text(25);
  EXPECT_EQ(row.substr(32, 1), "5");
  EXPECT_EQ(row.find('6'), std::string::npos);
  key_off();
  dest_image->image_width = 80;
}

TEST_F(SoftKeyBar, KeyOffWhenOffDrawsNothing) {
  ((uint16 *)dest_image->image_data)[24 * 80] = 0x0741;
  key_off();
  EXPECT_EQ(cell(1, 25), 0x0741);
}

TEST_F(SoftKeyBar, GraphicsPage) {
  vxg_screen(13, 0, 0, 0, 0, 1);
  image_record *im = dest_image.rec;
  auto ink = [im](int32 x1, int32 x2) {
    int32 n = 0;
    for (int32 y = 192; y < 200; y++)
      for (int32 x = x1; x <= x2; x++) n += im->image_data[y * 320 + x] != 0;
    return n;
  };
  key_on();
  EXPECT_GT(ink(0, 7), 0);      // "1"
  EXPECT_EQ(ink(8, 63), 0);     // key 1 has no text
  EXPECT_GT(ink(256, 263), 0);  // "5", the last of five keys on 40 columns
  key_off();
  EXPECT_EQ(ink(0, 319), 0);
  vxg_screen(0, 0, 0, 0, 0, 1);
}

TEST_F(SoftKeyBar, KeyList) {
  assign(1, std::string("ab\rc"));
  key_list();
  EXPECT_EQ(row_text(1).substr(0, 9), "F1  ab c ");
  EXPECT_EQ(row_text(2).substr(0, 5), "F2   ");
  EXPECT_EQ(row_text(10).substr(0, 4), "F10 ");
  EXPECT_EQ(row_text(12).substr(0, 4), "F12 ");
}

}  // namespace
