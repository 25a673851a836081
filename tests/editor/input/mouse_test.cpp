// The mouse step: placing the cursor and dragging a selection, the title hit
// zones, the scroll bars' arrows, tracks and thumbs, and a press on a bar
// dropping the selection.
#include "editor/harness/scripted_host.h"

namespace {

int32 openedmenu;
struct RecordedMenu : EditorServices {
  void openmenu(Editor &, int32 m) override { openedmenu = m; }
};

class MouseTest : public EditorTest {
 protected:
  RecordedMenu services;
  void SetUp() override {
    EditorTest::SetUp();
    ed.services = &services;
    host.timerstep = 0.1;  // the repeat pause waits for TIMER to move
    openedmenu = 0;
    std::vector<std::string> lines;
    for (int i = 1; i <= 40; i++) lines.push_back("line " + std::to_string(i));
    setlines(lines);
    ed.view.viewx = 1, ed.view.viewy = 1, ed.view.cursorx = 1, ed.view.cursory = 1;
  }
  // One pass with the pointer at row, column and the button as given.
  bool pass(int32 row, int32 column, int32 button, const std::string &key = "") {
    ed.call.mousewasdown = ed.call.mousedown;
    ed.call.mousedown = button;
    if (!button) ed.mouse.mousedrag = 0;
    ed.mouse.mousey = row, ed.mouse.mousex = column;
    ed.call.passkey = key;
    return mousestep(ed);
  }
};

TEST_F(MouseTest, DragSelectsWholeLines) {
  pass(5, 10, 1);
  EXPECT_EQ(ed.view.selecting, 1);
  EXPECT_EQ(ed.mouse.mousedrag, 1);
  EXPECT_EQ(ed.view.cursorx, 9);
  EXPECT_EQ(ed.view.cursory, 3);
  pass(7, 3, 1);
  pass(7, 3, 0);
  EXPECT_EQ(ed.view.selectx, 9);
  EXPECT_EQ(ed.view.selecty, 3);
  EXPECT_EQ(ed.view.cursorx, 2);
  EXPECT_EQ(ed.view.cursory, 5);
  EXPECT_EQ(selectiontext(ed), "line 3\r\nline 4\r\nline 5");
  // Held at column W the cursor keeps moving right, past any line end.
  pass(10, 3, 1);
  for (int i = 0; i < 3; i++) pass(10, 80, 1);
  EXPECT_EQ(ed.view.cursorx, 5);
}

TEST_F(MouseTest, PressBelowTheLastLineTakesTheLastLine) {
  setlines({"a", "b"});
  pass(12, 7, 1);
  EXPECT_EQ(ed.view.cursory, 2);
  EXPECT_EQ(ed.view.cursorx, 6);
  EXPECT_EQ(ed.view.selecting, 1);
  EXPECT_EQ(ed.view.selectx, 6);
}

TEST_F(MouseTest, TitleHitZones) {
  const std::pair<int32, int32> cases[] = {{1, 0}, {2, 0}, {3, 1}, {8, 1}, {9, 2}, {21, 4}, {28, 4}, {42, 6}, {43, 0}};
  for (auto [column, menu] : cases) {
    SCOPED_TRACE(column);
    openedmenu = 0;
    ed.call.mousedown = 0;
    EXPECT_EQ(pass(1, column, 1), menu != 0);
    EXPECT_EQ(openedmenu, menu);
  }
  ed.call.mousedown = 0;
  EXPECT_TRUE(pass(20, 20, 0, std::string(1, '\0') + (char)ed.keys.altletterscan['O']));
  EXPECT_EQ(openedmenu, 6);
}

TEST_F(MouseTest, ScrollBars) {
  const int32 W = 80, H = 25;
  // The arrows send Up and Down, the horizontal ones Left and Right; a press
  // on a bar drops the selection.
  ed.view.selecting = 1;
  pass(3, W, 1);
  EXPECT_EQ(ed.call.passkey, std::string(1, '\0') + (char)72);
  EXPECT_EQ(ed.view.selecting, 0);
  pass(H - 6, W, 1);
  EXPECT_EQ(ed.call.passkey, std::string(1, '\0') + (char)80);
  pass(H - 5, 0, 0);
  pass(H - 5, 2, 1);
  EXPECT_EQ(ed.call.passkey, std::string(1, '\0') + (char)75);
  pass(H - 5, W - 1, 1);
  EXPECT_EQ(ed.call.passkey, std::string(1, '\0') + (char)77);
  pass(1, 1, 0);
  // The track pages toward the pointer (the thumb stands at the top for line 1).
  pass(H - 8, W, 1);
  EXPECT_EQ(ed.call.passkey, std::string(1, '\0') + (char)81);
  ed.view.cursory = 40;
  pass(5, W, 1);
  EXPECT_EQ(ed.call.passkey, std::string(1, '\0') + (char)73);
  pass(1, 1, 0);
  // Dragging the vertical thumb: a press on it, then to the rows at the ends.
  ed.view.cursory = 1;
  ed.view.selecting = 1;
  int32 thumb = drawvscrollbar(ed, W, 3, H - 8, 1, 40);
  pass(thumb, W, 1);
  EXPECT_EQ(ed.mouse.mousedrag, 2);
  EXPECT_EQ(ed.view.selecting, 0);
  pass(H - 7, W, 1);
  EXPECT_EQ(ed.view.cursory, 40);
  pass(4, W, 1);
  EXPECT_EQ(ed.view.cursory, 1);
  pass(1, 1, 0);
  // Dragging the horizontal thumb sets the view and the cursor column.
  thumb = drawhscrollbar(ed, 2, H - 5, W - 2, 1, 608);
  pass(H - 5, thumb, 1);
  EXPECT_EQ(ed.mouse.mousedrag, 3);
  pass(H - 5, W - 2, 1);
  EXPECT_EQ(ed.view.viewx, 608);
  EXPECT_EQ(ed.view.cursorx, 608);
  pass(H - 5, 3, 1);
  EXPECT_EQ(ed.view.viewx, 1);
  EXPECT_EQ(ed.view.cursorx, 1);
}

TEST_F(MouseTest, OneLineProgramTrackAndThumbDoNothing) {
  setlines({"only"});
  ed.view.cursory = 1;
  pass(10, 80, 1, "k");
  EXPECT_EQ(ed.call.passkey, "k");
  EXPECT_EQ(ed.mouse.mousedrag, 0);
  pass(3, 80, 1);
  EXPECT_EQ(ed.call.passkey, std::string(1, '\0') + (char)72);
}

}  // namespace
