// The Go To Line dialog: what typing leaves in the line field, where accepting
// moves the cursor, and the ways out that leave it where it was.
#include "editor/harness/dialog_test.h"

namespace {

using namespace keys;

class GoToLineTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    setlines(std::vector<std::string>(40, "x"));
    ed.view.cursory = 7;
    ed.view.cursorx = 3;
  }
};

TEST_F(GoToLineTest, TypedLinesAndTheCursor) {
  struct Case {
    std::vector<std::string> keys;
    int32 cursory;
    int32 flags = 0;  // 8: Alt held
  } cases[] = {
      {{ENTER}, 1},  // empty text: line 1
      {{"1", "2", ENTER}, 12},
      {{"0", "5", ENTER}, 1},  // a leading zero leaves "0"
      {{"4", "0", ENTER}, 40},
      {{"9", "9", "9", "9", "9", "9", "9", "9", ENTER}, 40},  // clamped to the last line
      {{"1", "2", LEFT, "x", ENTER}, 1},                      // a non-digit cuts from itself on
      {{"3", "a", "5", ENTER}, 35},                           // the cut text takes new digits
      {{"2", TAB, ENTER}, 2},                                 // OK pressed by Enter
      {{"2", ESC}, 7},
      {{"2", alt('C')}, 7, 8},
      {{"2", TAB, TAB, ENTER}, 7},  // Enter on Cancel
      {{"2", SHIFTTAB, ENTER}, 7},
  };
  for (const Case &c : cases) {
    dialogtextreset();
    ed.view.cursory = 7;
    host.flags = c.flags;
    script(c.keys);
    try {
      gotolinedialog(ed);
    } catch (...) {
      ADD_FAILURE() << "no exit after " << c.keys.size() << " keys";
    }
    EXPECT_EQ(ed.view.cursory, c.cursory) << c.keys.size() << " keys";
    EXPECT_EQ(ed.view.cursorx, 3);
  }
}

TEST_F(GoToLineTest, FieldTextAfterEachPass) {
  // What the box shows, read from page 0 after the keys and before the exit.
  struct Case {
    std::vector<std::string> keys;
    std::string field;
  } cases[] = {
      {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "12345678"},  // a ninth digit is cut at once
      {{"0", "7"}, "0"},
      {{"1", "2", LEFT, "x"}, "1"},
      {{TAB}, "1"},  // empty becomes "1" once the focus leaves
      {{"0", TAB}, "1"},
      {{"0"}, "0"},
  };
  for (const Case &c : cases) {
    dialogtextreset();
    std::vector<std::string> k = c.keys;
    k.push_back(ESC);  // Esc changes no text: the pool keeps what the last check left
    script(k);
    gotolinedialog(ed);
    EXPECT_EQ(dialogtext(3), c.field) << dialogtext(1) << dialogtext(2);
    EXPECT_EQ(ed.view.cursory, 7);
  }
}

TEST_F(GoToLineTest, PanelPlace) {
  script({ESC});
  gotolinedialog(ed);
  // 80 by 25: the panel's corner at column 25, row 10, the title on its top row.
  EXPECT_NE(shown(10, 25, 55).find("Go To Line"), std::string::npos);
  EXPECT_NE(shown(15, 25, 55).find("< OK >"), std::string::npos);
}

}  // namespace
