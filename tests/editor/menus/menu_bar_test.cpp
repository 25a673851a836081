// The menu mode: the bar after an Alt tap, the drop-down lists and their
// drawing, the keys of both modes, Alt, and the mouse on titles and items.
#include "editor/harness/menu_host.h"

namespace {

using namespace keys;

std::vector<std::string> chosen;
struct RecordedChoice : EditorServices {
  void runmenuitem(Editor &, const std::string &item) override { chosen.push_back(item); }
};

class MenuBarTest : public MenuTest {
 protected:
  RecordedChoice services;
  void SetUp() override {
    MenuTest::SetUp();
    ed.services = &services;
    chosen.clear();
  }
  // The item chosen from the bar with these keys ("" when none was).
  std::string frombar(const std::vector<std::string> &k) {
    chosen.clear();
    script(k);
    menubarmode(ed);
    return chosen.empty() ? "" : chosen[0];
  }
  std::string fromlist(int32 menu, const std::vector<std::string> &k) {
    chosen.clear();
    script(k);
    menulistmode(ed, menu);
    return chosen.empty() ? "" : chosen[0];
  }
};

TEST_F(MenuBarTest, AltTapLightsTheFirstTitleOnPageZero) {
  mhost.flagpasses = {8, 0};
  script({"", ""});
  mhost.idlelimit = 3;
  EXPECT_THROW(call(), WaitedTooLong);
  EXPECT_EQ(shown(1, 3, 8), " File ");
  EXPECT_EQ(shownattr(1, 3), 15);  // 15 on 0
  EXPECT_EQ(shownattr(1, 4), 15);
  for (int32 c = 5; c <= 8; c++) EXPECT_EQ(shownattr(1, c), 7) << c;  // 7 on 0
  // The other titles: the first letter 15 on 7, the rest 0 on 7.
  EXPECT_EQ(shown(1, 9, 14), " Edit ");
  EXPECT_EQ(shownattr(1, 10), 15 + 7 * 16);
  EXPECT_EQ(shownattr(1, 11), 7 * 16);
}

TEST_F(MenuBarTest, EscAndASecondAltLeaveTheBarPlain) {
  // The plain bar goes onto the editor's page; the pass end shows it.
  EXPECT_EQ(frombar({ESC}), "");
  EXPECT_EQ(rowtext(1), ed.menus.menubarline);
  for (int32 c = 1; c <= 80; c++) ASSERT_EQ(cellattr(3, 1, c), 7 * 16) << c;
  // A new Alt press, acted on once Alt is up.
  mhost.flagreads = {0, 8, 8, 0};
  EXPECT_EQ(frombar({"", "", ENTER}), "");
  EXPECT_EQ(mhost.keys.size(), 1u);
  EXPECT_EQ(cellattr(3, 1, 4), 7 * 16);
}

TEST_F(MenuBarTest, BarKeysOpenTheRightList) {
  struct Case {
    std::vector<std::string> keys;
    std::string item;
  } cases[] = {
      {{"s", ENTER}, "#Find..."},
      {{"S", ENTER}, "#Find..."},
      {{alt('S'), ENTER}, "#Find..."},
      {{LEFT, ENTER, ENTER}, "#Display..."},        // Left on the first title wraps to the last
      {{LEFT, RIGHT, ENTER, ENTER}, "#New"},        // and Right on the last to the first
      {{RIGHT, RIGHT, UP, ENTER}, "#SUBs...  F2"},  // Up opens with the first item lit
      {{RIGHT, DOWN, ENTER}, "Cu#t  Shift+Del or CTRL+X"},
      {{RIGHT, ext('p'), ENTER}, "Cu#t  Shift+Del or CTRL+X"},  // CHR$(0)+"p" is upper-cased to Down
      {{HOME, TAB, "7", ext(59), "r", ENTER}, "#Start  F5"},    // keys without a binding only redraw
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) EXPECT_EQ(frombar(cases[i].keys), cases[i].item) << i;
}

TEST_F(MenuBarTest, ListKeysMoveAndChoose) {
  struct Case {
    int32 menu;
    std::vector<std::string> keys;
    std::string item;
  } cases[] = {
      {2, {DOWN, DOWN, DOWN, DOWN, DOWN, ENTER}, "#Undo  CTRL+Z"},  // over the separator
      {2, {UP, ENTER}, "New #FUNCTION..."},                         // Up on the first goes to the last
      {2, {UP, DOWN, ENTER}, "Cu#t  Shift+Del or CTRL+X"},          // Down on the last to the first
      {5, {DOWN, ENTER}, "Start (#Detached)  Ctrl+F5"},
      {5, {DOWN, UP, ENTER}, "#Start  F5"},
      {2, {"f"}, "New #FUNCTION..."},  // a letter chooses at once
      {2, {"A"}, "Select #All  CTRL+A"},
      {1, {alt('X')}, "E#xit"},  // Alt and a letter too
      {1, {"a"}, "Save #As..."},
      {1, {RIGHT, ENTER}, "Cu#t  Shift+Del or CTRL+X"},  // the neighbour's list, item 1
      {1, {LEFT, DOWN, ENTER}, "#Language..."},
      {3, {HOME, "9", TAB, ENTER}, "#SUBs...  F2"},
      {4, {ext('h'), ENTER}, "#Go to line..."},  // CHR$(0)+"h" is upper-cased to Up
  };
  for (const Case &c : cases) EXPECT_EQ(fromlist(c.menu, c.keys), c.item) << c.menu << " " << c.item;
}

TEST_F(MenuBarTest, EscClosesTheListAndAltGoesBackToTheBar) {
  EXPECT_EQ(fromlist(4, {DOWN, ESC}), "");
  EXPECT_EQ(shown(3, 20, 30), rowtext(3, 20, 30)) << "page 3 is shown again";
  // Alt while the Search list is open: the bar with Search lit; Enter opens it again.
  mhost.flagreads = {0, 8, 8, 0};
  EXPECT_EQ(fromlist(4, {DOWN, "", ENTER, DOWN, ENTER}), "#Repeat Last Find  F3");
}

TEST_F(MenuBarTest, AccessLettersStayBrightWhileAltIsHeld) {
  mhost.flags = 8;
  EXPECT_EQ(fromlist(4, {alt('C')}), "#Change...");
  EXPECT_EQ(ed.menus.showaccessletters, 1);
  mhost.flags = 0;
  EXPECT_EQ(fromlist(4, {"c"}), "#Change...");
  EXPECT_EQ(ed.menus.showaccessletters, 0);
}

// The worked example: the View list under the third title.
TEST_F(MenuBarTest, ViewListDrawing) {
  script({});
  mhost.idlelimit = 2;
  EXPECT_THROW(menulistmode(ed, 3), WaitedTooLong);
  EXPECT_EQ(shown(1, 15, 20), " View ");
  for (int32 c = 15; c <= 20; c++) EXPECT_EQ(shownattr(1, c), 7) << c;
  EXPECT_EQ(cellchar(0, 2, 14), 218);
  EXPECT_EQ(cellchar(0, 2, 30), 191);
  EXPECT_EQ(cellchar(0, 4, 14), 192);
  EXPECT_EQ(cellchar(0, 4, 30), 217);
  EXPECT_EQ(shown(3, 15, 29), " SUBs...    F2 ");
  for (int32 c = 15; c <= 29; c++) EXPECT_EQ(shownattr(3, c), c == 16 ? 15 : 7) << c;
  EXPECT_EQ(shownattr(3, 14), 7 * 16) << "the frame in 0 on 7";
}

TEST_F(MenuBarTest, EditListSeparatorsAndShortcuts) {
  script({});
  mhost.idlelimit = 2;
  EXPECT_THROW(menulistmode(ed, 2), WaitedTooLong);
  // Title column 10, width 28: the box spans columns 8 to 39.
  EXPECT_EQ(cellchar(0, 8, 8), 195);
  EXPECT_EQ(cellchar(0, 8, 9), 196);
  EXPECT_EQ(cellchar(0, 8, 38), 196);
  EXPECT_EQ(cellchar(0, 8, 39), 180);
  EXPECT_EQ(shown(5, 10, 37), "Paste    Shift+Ins or CTRL+V");
  EXPECT_EQ(shown(4, 10, 37), "Copy" + std::string(6, ' ') + "Ctrl+Ins or CTRL+C");
  EXPECT_EQ(shownattr(5, 10), 15 + 7 * 16) << "the access letter";
  EXPECT_EQ(shownattr(5, 11), 7 * 16);
  EXPECT_EQ(shown(6, 10, 14), "Clear");
  EXPECT_EQ(shownattr(6, 12), 15 + 7 * 16);
}

TEST_F(MenuBarTest, MouseOnTitlesAndItems) {
  // Messages handed out once INKEY$ has been called n more times.
  auto at = [&](float column, float row, int32 button, int32 n) {
    return ScriptedHost::MouseMessage{column, row, button, 0, mhost.inkeys + n};
  };
  auto heldontitle = [&](int32 column) {
    ed.call.mousedown = ed.mouse.mousebutton = 1;
    ed.mouse.mousex = column, ed.mouse.mousey = 1;
  };
  // Opened by a press on the title in the editor: its release does not close
  // the list; a press on Find, then its release, chooses it.
  heldontitle(23);
  mhost.mouse = {at(23, 1, 0, 1), at(23, 3, 1, 2), at(23, 3, 0, 3)};
  EXPECT_EQ(fromlist(4, {"", "", ""}), "#Find...");
  // Held and moved along the bar: the list follows; released over an item.
  heldontitle(23);
  mhost.mouse = {at(11, 1, 1, 1), at(11, 5, 1, 2), at(11, 5, 0, 3)};
  EXPECT_EQ(fromlist(4, {"", "", ""}), "#Paste  Shift+Ins or CTRL+V");
  // Pressed on an item, moved there with the button held and released.
  struct Case {
    float column, row;
    bool closes;
  } releases[] = {
      {23, 2, false}, {23, 1, false}, {22, 7, false},                 // rows 1 and 2, the bottom frame row
      {2, 1, true},   {47, 1, true},  {60, 3, true},  {23, 9, true},  // left, right and below the box
  };
  for (const Case &r : releases) {
    ed.call.mousedown = ed.mouse.mousebutton = 0;
    mhost.mouse = {at(23, 4, 1, 1), at(r.column, r.row, 1, 2), at(r.column, r.row, 0, 3)};
    EXPECT_EQ(fromlist(4, {"", "", "", r.closes ? "x" : ESC}), "");
    EXPECT_EQ(!mhost.keys.empty(), r.closes) << r.column << "," << r.row;
  }
  // A new press on the open menu's title closes the menus.
  ed.call.mousedown = ed.mouse.mousebutton = 0;
  mhost.mouse = {at(23, 1, 1, 1), at(23, 1, 0, 1)};
  EXPECT_EQ(fromlist(4, {"", "x"}), "");
  EXPECT_EQ(mhost.keys.size(), 1u);
}

TEST_F(MenuBarTest, PressOnATitleInBarModeOpensItsList) {
  auto at = [&](float column, float row, int32 button) {
    return ScriptedHost::MouseMessage{column, row, button, 0, mhost.inkeys + 1};
  };
  mhost.mouse = {at(31, 1, 1), at(31, 1, 0)};
  EXPECT_EQ(frombar({"", ENTER}), "#Start  F5");
  // A press anywhere else is an Esc.
  mhost.mouse = {at(31, 10, 1), at(31, 10, 0)};
  EXPECT_EQ(frombar({"", ENTER}), "");
}

}  // namespace
