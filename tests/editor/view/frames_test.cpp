// Scroll bars (the thumb in single precision at the boundaries, the short bars),
// boxes and their shadows clipped at the screen's edges.
#include "editor/harness/scripted_host.h"

namespace {

TEST(ScrollThumb, Table) {
  struct Case {
    int32 n, position, maximum, thumb;  // bar from cell 10
  };
  const Case cases[] = {
      {17, 1, 100, 11},                      // first position: first track cell
      {17, 100, 100, 25},                    // last position: last track cell
      {17, 50, 100, 18},                     // 10 + 2 + floor(49 / 99 * 13)
      {17, 0, 100, 11},                      // below 1 counts as 1
      {17, 700, 100, 25},                    // beyond the maximum counts as the maximum
      {17, 5, 1, 14},                        // one position: n \ 4, no thumb
      {17, 5, -3, 14},    {26, 14, 23, 24},  // 13 / 22 * 22 in single precision is just below 13
      {4, 2, 3, 12},                         // f = 0.5 exactly
      {4, 1, 3, 11},      {4, 2, 4, 11},     // f = 1/3
      {4, 5, 1, 11},      {3, 7, 9, 11},      {2, 7, 9, 10},
      {1, 7, 9, 0},       {78, 700, 608, 86},  // a view beyond column 608 stays on the last track cell
  };
  for (const Case &c : cases)
    EXPECT_EQ(scrollthumb(10, c.n, c.position, c.maximum), c.thumb)
        << "n=" << c.n << " position=" << c.position << " maximum=" << c.maximum;
}

class FramesTest : public EditorTest {};

TEST_F(FramesTest, VerticalBarCells) {
  int32 thumb = drawvscrollbar(ed, 5, 3, 6, 2, 3);
  EXPECT_EQ(thumb, 6);  // 3 + 2 + floor(1/2 * 2)
  std::string column;
  for (int32 row = 3; row <= 8; row++) column += (char)host.screenchar(row, 5);
  EXPECT_EQ(column, std::string("\x18\xb0\xb0\xdb\xb0\x19"));
  EXPECT_EQ(host.screenattr(6, 5), 0 + 16 * 7);
  // One cell: the last end is drawn over the first, and no thumb.
  EXPECT_EQ(drawvscrollbar(ed, 7, 3, 1, 1, 5), 0);
  EXPECT_EQ(host.screenchar(3, 7), 25);
  // Three cells never show a thumb.
  EXPECT_EQ(drawhscrollbar(ed, 10, 4, 3, 2, 2), 11);
  EXPECT_EQ(rowtext(4, 10, 12), "\x1b\xb0\x1a");
}

TEST_F(FramesTest, FrameAndShadow) {
  host.color(0, 7);
  drawshadowframe(ed, 3, 5, 6, 4);
  EXPECT_EQ(rowtext(5, 3, 8), "\xda\xc4\xc4\xc4\xc4\xbf");
  EXPECT_EQ(rowtext(6, 3, 8), "\xb3    \xb3");
  EXPECT_EQ(rowtext(8, 3, 8), "\xc0\xc4\xc4\xc4\xc4\xd9");
  EXPECT_EQ(host.screenattr(6, 4), 0 + 16 * 7);
  // Shadow: two columns to the right from the second row, one row below from the
  // third column; the characters stay, the colours become 8 on 0.
  const int32 shadow = 8 + 16 * 0;
  for (int32 row = 6; row <= 9; row++)
    for (int32 column = 9; column <= 10; column++)
      EXPECT_EQ(host.screenattr(row, column), shadow) << row << "," << column;
  for (int32 column = 5; column <= 10; column++) EXPECT_EQ(host.screenattr(9, column), shadow) << column;
  EXPECT_NE(host.screenattr(5, 9), shadow);
  EXPECT_NE(host.screenattr(9, 4), shadow);
}

TEST_F(FramesTest, ShadowStopsAtTheScreenEdges) {
  host.color(0, 7);
  // Touching the right edge: only column 80 gets shadow; touching the bottom: no row 26.
  drawshadowframe(ed, 74, 21, 6, 5);
  const int32 shadow = 8;
  for (int32 row = 22; row <= 25; row++) EXPECT_EQ(host.screenattr(row, 80), shadow) << row;
  EXPECT_EQ(rowtext(25, 74, 79), "\xc0\xc4\xc4\xc4\xc4\xd9");
  EXPECT_EQ(host.screenattr(25, 74), 0 + 16 * 7) << "the box's own bottom row is no shadow";
}

TEST_F(FramesTest, PollMouseStopsAtTheFirstMessageThatMatters) {
  ed.mouse.mousebutton = 0;
  ed.mouse.mousex = ed.mouse.mousey = 1;
  // Moves with the button up are read through; the press stops the poll.
  host.mouse = {{5, 3, 0, 0, 0}, {6, 3, 0, 0, 0}, {7, 4, 1, 0, 0}, {9, 9, 1, 0, 0}};
  pollmouse(ed);
  EXPECT_EQ(std::vector<int32>({ed.mouse.mousex, ed.mouse.mousey, ed.mouse.mousebutton}),
            std::vector<int32>({7, 4, 1}));
  // A move while held stops too; then the wheel; then the queue runs dry.
  pollmouse(ed);
  EXPECT_EQ(std::vector<int32>({ed.mouse.mousex, ed.mouse.mousey, ed.mouse.mousebutton}),
            std::vector<int32>({9, 9, 1}));
  host.mouse = {{9, 9, 1, 2, 0}};
  pollmouse(ed);
  EXPECT_EQ(ed.mouse.mousewheel, 2);
  pollmouse(ed);
  EXPECT_EQ(ed.mouse.mousewheel, 0) << "the wheel counts per poll";
  EXPECT_EQ(ed.mouse.mousex, 9) << "no message keeps the values";
}

TEST_F(FramesTest, AltLetterScanCodes) {
  const std::pair<char, int16> cases[] = {{'Q', 16}, {'P', 25}, {'A', 30}, {'L', 38}, {'Z', 44},
                                          {'M', 50}, {'Y', 21}, {'N', 49}, {'C', 46}};
  for (auto [letter, scan] : cases) EXPECT_EQ(ed.keys.altletterscan[(unsigned char)letter], scan) << letter;
}

}  // namespace

// The editor's own line drawing is marked to show through code page 437, the
// program's text is not, and a shadow keeps the mark of each cell it darkens.
TEST_F(FramesTest, LineDrawingIsMarkedAndTextIsNot) {
  setlines({"PRINT \"\xc4\xb3\""});
  setupscreen(ed);
  drawtitlerow(ed);
  const int32 title = (int32)rowtext(2).find("Untitled") + 1;
  auto marked = [&](int32 row, int32 column) { return host.screenlinedrawing(row, column); };
  struct Cell {
    const char *what;
    int32 row, column, mark;
  } cells[] = {{"top-left corner", 2, 1, 1},  {"top line", 2, 5, 1},
               {"left side", 3, 1, 1},        {"status joint", 21, 1, 1},
               {"scroll bar end", 3, 80, 1},  {"scroll bar track", 5, 80, 1},
               {"horizontal bar", 20, 40, 1}, {"text", 3, 2, 0},
               {"text's line code", 3, 9, 0}, {"title on the frame", 2, title, 0},
               {"menu bar", 1, 5, 0}};
  for (auto &c : cells) EXPECT_EQ(marked(c.row, c.column), c.mark) << c.what;
  ASSERT_EQ(host.screenchar(3, 9), 0xc4);
  // A box whose shadow falls on the text (columns 9 and 10 of rows 3 and 4)
  // and one whose shadow falls on the scroll bar (column 80 of rows 5 and 6).
  host.color(0, 7);
  drawshadowframe(ed, 3, 2, 6, 3);
  drawshadowframe(ed, 74, 4, 5, 3);
  EXPECT_EQ(host.screenattr(3, 9), 8);
  EXPECT_EQ(marked(3, 9), 0);
  EXPECT_EQ(host.screenattr(5, 80), 8);
  EXPECT_EQ(marked(5, 80), 1);
  EXPECT_EQ(marked(5, 79), 0);
  EXPECT_EQ(marked(4, 74), 1) << "the box's own frame";
  // Text printed over a frame cell takes the mark away; line drawing never
  // stays on for later text.
  printat(ed, 2, 1, "x");
  EXPECT_EQ(marked(2, 1), 0);
}
