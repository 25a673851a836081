// The dialog loop in its full form: focus order and wrapping, the Alt key
// read from the keyboard flags, one event's key and press in one pass, the
// mouse history, and a list dialog that refills its texts on every pass.
#include "editor/harness/dialog_test.h"

namespace {

using namespace keys;

// A full dialog: text box (stop 1), list (2), check box (3), OK (4), Cancel (5).
struct TestDialog {
  Dialog d;
  std::string result = "?";
  std::vector<int32> focuses, letters;
  explicit TestDialog(Editor &ed, const std::string &items = std::string("alpha\0beta\0gamma", 16)) : d(ed) {
    d.open();
    centerpanel(ed, d.panel, 50, 14, "Test");
    DialogControl *c = d.controls;
    c[1].kind = CONTROL_TEXT, c[1].cy = 2, c[1].label = dialogtextadd("#Name"), c[1].text = dialogtextadd("");
    c[2].kind = CONTROL_LIST, c[2].cy = 4, c[2].cw = 20, c[2].ch = 5, c[2].text = dialogtextadd(items);
    c[3].kind = CONTROL_CHECK, c[3].cy = 11, c[3].label = dialogtextadd("#Whole");
    c[4].kind = CONTROL_BUTTONS, c[4].cy = 13, c[4].text = dialogtextadd(std::string("#OK\0#Cancel", 11));
    c[4].defaultbutton = 1;
    d.passcheck = [this](Dialog &dd) {
      focuses.push_back(dd.focus);
      letters.push_back(dd.ed.menus.showaccessletters);
    };
    d.exittest = [this](Dialog &dd) {
      if (dd.key == ESC || (dd.info && dd.focus == 5)) return result = "C", true;
      if (dd.key == ENTER || (dd.info && dd.focus == 4)) return result = "", true;
      return false;
    };
  }
  std::string run() {
    d.run();
    return result;
  }
};

class DialogLoopTest : public DialogTest {};

TEST_F(DialogLoopTest, FocusOrderWrapsBothWays) {
  script({TAB, TAB, TAB, TAB, TAB, SHIFTTAB, SHIFTTAB, ESC});
  TestDialog t(ed);
  EXPECT_EQ(t.run(), "C");
  EXPECT_EQ(t.focuses, (std::vector<int32>{2, 3, 4, 5, 1, 5, 4, 4}));
  EXPECT_EQ(t.d.lastfocus, 5);
  EXPECT_EQ(t.d.controls[1].x, t.d.panel.x) << "every record holds the panel";
  EXPECT_EQ(t.d.controls[100].w, 50);
}

TEST_F(DialogLoopTest, EnterOnCancelCancelsAndElsewhereAccepts) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{ENTER}, ""},                      // in the text box
      {{SHIFTTAB, ENTER}, "C"},           // on Cancel
      {{SHIFTTAB, SHIFTTAB, ENTER}, ""},  // on OK
      {{TAB, TAB, ENTER}, ""},            // on the check box
  };
  for (const auto &[k, answer] : cases) {
    script(k);
    TestDialog t(ed);
    EXPECT_EQ(t.run(), answer) << k.size();
  }
}

TEST_F(DialogLoopTest, AltFromTheKeyboardFlags) {
  // Alt pressed and released alone: one redraw each, letters bright, then not.
  script({"\xff"});
  TestDialog t(ed);
  int32 passes = 0;
  t.d.passcheck = [&](Dialog &dd) {
    t.letters.push_back(dd.ed.menus.showaccessletters);
    host.flags = ++passes == 1 ? 8 : 0;
  };
  EXPECT_THROW(t.run(), WaitedTooLong);
  EXPECT_EQ(t.letters, (std::vector<int32>{0, 1, 0}));
  EXPECT_EQ(t.d.passes, 4);
  // Alt+C presses Cancel while Alt is held; without Alt the key names no letter.
  host.flags = 8;
  script({alt('C')});
  TestDialog held(ed);
  EXPECT_EQ(held.run(), "C");
  EXPECT_EQ(held.d.focus, 5);
  host.flags = 0;
  script({alt('C'), "y", ESC});
  TestDialog plain(ed);
  EXPECT_EQ(plain.run(), "C");
  EXPECT_EQ(plain.focuses, (std::vector<int32>{1, 1, 1})) << "plain letters are no access letters";
  EXPECT_EQ(dialogtext(plain.d.controls[1].text), "y");
  // Alt up again before the dialog reads the key, but down at its press.
  host.pressflags = 8;
  script({alt('C')});
  TestDialog quick(ed);
  EXPECT_EQ(quick.run(), "C");
  host.pressflags = -1;
  // Alt+W focuses the check box without toggling it.
  host.flags = 8;
  script({alt('W'), ESC});
  TestDialog word(ed);
  word.run();
  EXPECT_EQ(word.focuses[0], 3);
  EXPECT_EQ(word.d.controls[3].selected, 0);
  host.flags = 0;
}

TEST_F(DialogLoopTest, KeyAndPressInOnePass) {
  // The dialog at x 15, y 5; the check box on row 16 from column 17.
  TestDialog t(ed);
  ASSERT_EQ(t.d.panel.x, 15);
  script({"x", ESC});
  host.mouse = {{18, 16, 1, 0, 0}, {18, 16, 0, 0, 2}};
  EXPECT_EQ(t.run(), "C");
  EXPECT_EQ(dialogtext(t.d.controls[1].text), "x") << "the text box had the focus when its turn came";
  EXPECT_EQ(t.d.controls[3].selected, 1);
  EXPECT_EQ(t.focuses[0], 3);
}

TEST_F(DialogLoopTest, ClickOnEmptySpaceAndTheRangeFix) {
  // Press, two held steps, release: four passes that change nothing.
  script({});
  host.mouse = {{40, 8, 1, 0, 0}, {40, 8, 0, 0, 3}};
  TestDialog t(ed);
  EXPECT_THROW(t.run(), WaitedTooLong);
  EXPECT_EQ(t.focuses, (std::vector<int32>{1, 1, 1, 1}));
  // A focus out of range comes back on the next event of any kind.
  script({"\xff", "\xff", ESC});
  TestDialog r(ed);
  int32 pass = 0;
  r.d.passcheck = [&](Dialog &dd) {
    r.focuses.push_back(dd.focus);
    if (++pass == 1) dd.focus = 9;
    if (pass == 2) dd.focus = 0;
  };
  r.run();
  EXPECT_EQ(r.focuses, (std::vector<int32>{1, 1, 5}));
}

TEST_F(DialogLoopTest, ButtonHeldAtOpeningCountsAsPress) {
  // Cancel on row 18: the row from column 17, 48 cells, G = (48 - 8 - 8) \ 3 = 10,
  // so "< OK >" on 27 to 32 and "< Cancel >" on 43 to 52.
  ed.mouse.mousebutton = 1;
  ed.mouse.mousex = 45;
  ed.mouse.mousey = 18;
  script({});
  TestDialog t(ed);
  EXPECT_EQ(t.run(), "C");
  ed.mouse.mousebutton = 0;
}

TEST_F(DialogLoopTest, ARefilledListKeepsItsPoolEntries) {
  // The list is refilled and the text box follows its item on every pass.
  auto refilling = [&](TestDialog &t) {
    t.d.passcheck = [](Dialog &dd) {
      DialogControl *c = dd.controls;
      dialogtextset(c[2].text, std::string("alpha\0beta\0gamma\0delta", 22));
      if (!dialogtext(c[2].searchtext).empty()) dialogtextset(c[1].text, dialogtext(c[2].searchtext));
    };
  };
  std::vector<std::string> k = {TAB};
  for (int32 n = 0; n < 2000; n++) k.push_back(n % 2 ? UP : DOWN);
  k.push_back(ESC);
  script(k);
  TestDialog t(ed);
  refilling(t);
  int32 before = dialogtextcount();
  t.run();
  EXPECT_EQ(dialogtextcount(), before + 1) << "only the list's searchtext entry was added";
  EXPECT_EQ(dialogtext(t.d.controls[1].text), "alpha") << "the last key was Up";
  // Opened and closed 2,000 times, as the editor does with its pool reset.
  for (int32 n = 0; n < 2000; n++) {
    script({TAB, DOWN, DOWN, ESC});
    TestDialog again(ed);
    refilling(again);
    ASSERT_EQ(again.run(), "C") << n;
    restorescreen(ed);
  }
  EXPECT_EQ(dialogtextcount(), 0);
}

}  // namespace
