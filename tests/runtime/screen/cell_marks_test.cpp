// Cells marked for code page 437: what PRINT, CLS, scrolling, PCOPY and
// _COPYIMAGE do with the marks, and how the ZELV_SCREEN writer and the refresh
// with a TrueType font show a marked cell under another code page.
#include <SDL/SDL.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include "screen_fixture.h"
#include "tests/support/file_text.h"

namespace {

const char *const mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Prints text at (row, column) with the line-drawing mark on or off.
void put(int32 row, int32 column, const std::string &text, bool marked) {
  print_line_drawing = marked ? 1 : 0;
  vxg_sub_locate(row, column, 0, 0, 0, 3);
  print(text);
  print_line_drawing = 0;
}

// The marks of a row's columns from..to as "1" and "0", read as SCREEN reads.
std::string marks(int32 row, int32 from, int32 to) {
  std::string s;
  for (int32 c = from; c <= to; c++) s += cell_mark_at(row, c) ? '1' : '0';
  return s;
}

// Marks two cells of the bottom row and scrolls the page up by one.
void scroll_marked_bottom_row() {
  put(25, 1, "\xc4\xc4", true);
  vxg_sub_view_print(1, 25, 3);
  vxg_sub_locate(25, 1, 0, 0, 0, 3);
  vxs_print(str(""), 1);
}

// The code page's upper half as a Windows page shows the frame codes.
void map_latin() {
  for (int32 c = 128; c <= 255; c++) sub__mapunicode(c, c);
}

}  // namespace

class CellMarksTest : public ScreenTest {
 protected:
  void TearDown() override {
    print_line_drawing = 0;
    memcpy(code_point_map, cp437_code_points, sizeof code_point_map);
  }
};

TEST_F(CellMarksTest, ProgramsNeverMarkACell) {
  put(1, 1, "\xc4\xb3\xb0 text", false);
  vxs_print(str(""), 1);
  sub_cls(0, 0, 0);
  sub_pcopy(0, 1);
  EXPECT_EQ(dest_image->cell_marks, nullptr);
  EXPECT_EQ(image_at(page_table[1])->cell_marks, nullptr);
}

TEST_F(CellMarksTest, MarksFollowTheirCells) {
  struct Case {
    const char *what;
    std::function<void()> act;
    int32 row;
    const char *want;  // columns 1 to 6 of the row
  } cases[] = {
      {"marked print", [] { put(3, 2, "\xda\xc4\xbf", true); }, 3, "011100"},
      {"text over a marked cell", [] { put(3, 2, "\xda\xc4\xbf", true), put(3, 3, "x", false); }, 3, "010100"},
      {"marked over text", [] { put(3, 1, "abc", false), put(3, 2, "\xb3", true); }, 3, "010000"},
      {"CLS", [] { put(3, 2, "\xc4\xc4", true), sub_cls(0, 0, 0); }, 3, "000000"},
      {"a scroll moves the row up", scroll_marked_bottom_row, 24, "110000"},
      {"a scroll clears the new row", scroll_marked_bottom_row, 25, "000000"},
      {"PCOPY of a marked page",
       [] {
         vxg_screen(0, 0, 1, 0, 0, 4 | 8);
         put(2, 3, "\xc4", true);
         vxg_screen(0, 0, 0, 0, 0, 4 | 8);
         sub_pcopy(1, 0);
       },
       2, "001000"},
      {"PCOPY of an unmarked page",
       [] {
         put(2, 3, "\xc4", true);
         sub_pcopy(1, 0);
       },
       2, "000000"},
  };
  for (auto &c : cases) {
    fresh_text_screen();
    c.act();
    EXPECT_EQ(take_error(), 0) << c.what;
    vxg_screen(0, 0, 0, 0, 0, 4 | 8);
    EXPECT_EQ(marks(c.row, 1, 6), c.want) << c.what;
  }
}

TEST_F(CellMarksTest, CopiedImagesKeepTheirOwnMarks) {
  put(1, 1, "\xc4", true);
  int32 copy = func__copyimage(0, 0);
  ASSERT_LT(copy, -1);
  put(1, 1, "x", false);
  ASSERT_NE(rec(copy)->cell_marks, nullptr);
  EXPECT_EQ(rec(copy)->cell_marks[0], 1);
  sub__freeimage(copy, 1);
  EXPECT_EQ(take_error(), 0);
}

TEST_F(CellMarksTest, ScreenWriterShowsMarkedCellsThroughCodePage437) {
  map_latin();
  put(1, 1, "\xda\xc4", true);
  put(1, 3, "\xc4\xb3", false);
  std::string name = testing::TempDir() + "zelv_cell_marks";
  screen_page_write(name.c_str());
  std::string text = read_file(name);
  std::remove(name.c_str());
  EXPECT_EQ(text.substr(0, text.find('\n')), "\u250c\u2500\u00c4\u00b3");
}

TEST_F(CellMarksTest, TrueTypeRefreshDrawsMarkedCellsAsLineDrawing) {
  if (access(mono, R_OK) != 0) GTEST_SKIP() << mono << " is not installed (fonts-dejavu-core)";
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  int32 f = func__loadfont(str(mono), 16, str("monospace"), 1);
  ASSERT_GE(f, 32);
  sub__font(f, 0, 0);
  ASSERT_EQ(take_error(), 0);
  map_latin();
  put(1, 1, "\xc4", true);
  put(1, 2, "\xc4", false);
  auto_refresh = 0;
  window_drawn = 0;
  display_refresh();
  auto_refresh = 1;
  ASSERT_TRUE(video_surface);
  int32 fw = font_width[f], fh = font_height[f];
  // Ink of a cell in the window against the glyph of a code point.
  auto ink_of_cell = [&](int32 column) {
    std::string s;
    SDL_Surface *v = video_surface;
    for (int32 y = 0; y < fh; y++)
      for (int32 x = 0; x < fw; x++) {
        uint32 p = *(const uint32 *)((const uint8 *)v->pixels + y * v->pitch + (column * fw + x) * 4);
        uint8 r, g, b;
        SDL_GetRGB(p, v->format, &r, &g, &b);
        s += r | g | b ? '#' : '.';
      }
    return s;
  };
  auto ink_of_glyph = [&](uint32 code_point) {
    std::string s;
    SDL_Surface *g = ttf_code_point_render(f, code_point);
    for (int32 y = 0; y < fh; y++)
      for (int32 x = 0; x < fw; x++) {
        bool ink = g && y + 1 < g->h && x < g->w && ((const uint8 *)g->pixels)[(y + 1) * g->pitch + x];
        s += ink ? '#' : '.';
      }
    if (g) ttf_glyph_free(g);
    return s;
  };
  EXPECT_EQ(ink_of_cell(0), ink_of_glyph(0x2500)) << "the marked cell is a line";
  EXPECT_EQ(ink_of_cell(1), ink_of_glyph(0xC4)) << "the text cell keeps the code page";
  EXPECT_NE(ink_of_glyph(0x2500), ink_of_glyph(0xC4));
  sub__font(16, 0, 0);
  sub__freefont(f);
}
