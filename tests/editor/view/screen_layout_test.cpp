// The editor's screen after set-up: menu bar, frames, status edge and line, the
// " Status " title for odd widths, and the title row with the program's name.
#include "editor/harness/scripted_host.h"

namespace {

class ScreenLayoutTest : public EditorTest {};

// Nothing is drawn here: the checks read the 80 by 25 screen as the fixture leaves it, so H is 25
// in the messages below.
TEST_F(ScreenLayoutTest, SmallestScreen) {
  EXPECT_EQ(rowtext(1), "   File  Edit  View  Search  Run  Options" + std::string(39, ' '));
  EXPECT_EQ(host.screenattr(1, 1), 0 + 16 * 7);
  EXPECT_EQ(host.screenchar(2, 1), 218);
  EXPECT_EQ(host.screenchar(2, 80), 191);
  EXPECT_EQ(host.screenchar(19, 1), 179);
  EXPECT_EQ(host.screenchar(20, 1), 179) << "left edge down to row H - 5";
  EXPECT_EQ(host.screenchar(20, 80), 179) << "right edge beside the horizontal bar";
  EXPECT_EQ(host.screenchar(19, 80), 25) << "the text's bar ends at row H - 6";
  EXPECT_EQ(rowtext(21, 1, 1) + rowtext(21, 36, 43) + rowtext(21, 80, 80), "\xc3 Status \xb4");
  EXPECT_EQ(host.screenchar(22, 80), 24);
  // Rows 22 to 24 hold two ends and a single track cell, too short a bar for a thumb.
  EXPECT_EQ(host.screenchar(23, 80), 176) << "the status bar has no thumb";
  EXPECT_EQ(host.screenchar(24, 80), 25);
  EXPECT_EQ(host.screenattr(25, 1), 0 + 16 * 3);
  EXPECT_EQ(host.screenattr(22, 2), 7 + 16 * 1);
  // Column 4 holds the F of File on page 3, so a blank here shows that the menu bar did not reach
  // page 0.
  EXPECT_EQ(cellchar(0, 1, 4), ' ') << "the set-up draws on page 3 only";
}

TEST_F(ScreenLayoutTest, StatusTitleOnOddWidths) {
  // The columns fit width / 2 - 4 with halves rounded to the even neighbour: 81 gives 36.5, so 36,
  // and 83 gives 37.5, so 38.
  for (auto [width, column] : {std::pair<int32, int32>{81, 36}, {83, 38}, {100, 46}}) {
    ed.settings.editorwidth = width;
    host.width(width, 25);
    setupscreen(ed);
    EXPECT_EQ(rowtext(21, column, column + 7), " Status ") << width;
  }
  // An odd width puts the title half a column further: 40.5 - 1 - 4 rounds to 36.
  ed.program.programname = "prog.bas";
  // This draws on the 100-column screen left by the loop's last pass: 50 - 1 - 4 = 45.
  drawtitlerow(ed);
  EXPECT_EQ(rowtext(2, 45, 54), " prog.bas ") << "width 100";
  ed.settings.editorwidth = 81;
  host.width(81, 25);
  setupscreen(ed);
  drawtitlerow(ed);
  EXPECT_EQ(rowtext(2, 36, 45), " prog.bas ");
}

TEST_F(ScreenLayoutTest, TitleRow) {
  struct Case {
    std::string name, suffix, shown;
    int32 column;
  };
  const Case cases[] = {
      {"", "", " Untitled ", 35},  // 80 / 2 - 1 - 9 \ 2
      {"", "(3)", " Untitled(3) ", 33},
      {"prog.bas", "", " prog.bas ", 35},
      {"ab.bas", "", " ab.bas ", 36},                              // 40 - 1 - (8 - 1) \ 2
      {std::string(100, 'n'), "", " " + std::string(77, 'n'), 2},  // too long: cut, from column 2
  };
  for (const Case &c : cases) {
    ed.program.programname = c.name;
    ed.link.instancesuffix = c.suffix;
    // The screen is not set up again between cases, so each call must also wipe the title before
    // it: column 34 holds the U of " Untitled(3) " and has to be frame line again beside "
    // prog.bas ".
    drawtitlerow(ed);
    EXPECT_EQ(rowtext(2, c.column, c.column + (int32)c.shown.size() - 1), c.shown) << c.name;
    EXPECT_EQ(host.screenattr(2, c.column), 1 + 16 * 7);
    // A title at column 2 has the frame's corner before it, not a piece of line.
    if (c.column > 2) {
      EXPECT_EQ(host.screenchar(2, c.column - 1), 196);
    }
  }
}

}  // namespace
