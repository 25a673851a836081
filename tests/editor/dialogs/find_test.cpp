// The search from the cursor (scan order, masking of the cursor line, whole
// word, case folding) and the Find dialog's initial text, exits and storing.
#include "editor/harness/dialog_test.h"

namespace {

using namespace keys;

class FindTest : public DialogTest {
 protected:
  void cursor(int32 x, int32 y) { ed.view.cursorx = x, ed.view.cursory = y, ed.view.selecting = 0; }
  void select(int32 ax, int32 ay, int32 x, int32 y) {
    ed.view.selecting = 1, ed.view.selectx = ax, ed.view.selecty = ay, ed.view.cursorx = x, ed.view.cursory = y;
  }
};

// Repeated searches from a start: each found column and line, or 0, 0 where
// nothing is found (the cursor then stays).
TEST_F(FindTest, RepeatedSearches) {
  struct Case {
    std::vector<std::string> lines;
    int32 x, y;
    std::string find;
    int16 matchcase, wholeword;
    std::vector<std::pair<int32, int32>> found;
  };
  const std::vector<std::string> words = {"", "_PRINT", "PRINT_X", "PRINTX", "XPRINT", "PRINT2"};
  const Case cases[] = {
      {{"aaaa"}, 1, 1, "aa", 0, 0, {{2, 1}, {3, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {words, 1, 1, "PRINT", 0, 1, {{2, 2}, {1, 3}, {2, 2}}},
      {words, 1, 1, "print", 0, 0, {{2, 2}, {1, 3}, {1, 4}, {2, 5}, {1, 6}, {2, 2}}},
      {{"", "\x80PRINT\xe9", "print"}, 1, 1, "PRINT", 1, 1, {{2, 2}, {0, 0}}},  // high bytes are no word characters
      {{"XPRINT"}, 1, 1, "PRINT", 0, 1, {{2, 1}, {0, 0}}},                      // left side masked on the first visit
      {{"Print x", "PRINT y"}, 1, 2, "print", 0, 0, {{1, 1}, {1, 2}}},
      {{"Print x", "PRINT y"}, 1, 2, "print", 1, 0, {{0, 0}}},
      {{"", "\xe9t\xc9t"},
       1,
       1,
       "\xc9T",
       0,
       0,
       {{3, 2}, {0, 0}}},                                     // only a-z are folded          // only a-z are folded
      {{"x foo y", "bar"}, 3, 1, "foo", 0, 0, {{0, 0}}},      // the only occurrence, at the cursor
      {{"x f y", "bar"}, 3, 1, "f", 0, 0, {{3, 1}, {3, 1}}},  // one character: found on the wrapped visit
      {{"xab", "q"}, 2, 1, "ab", 0, 0, {{0, 0}}},             // spans the cursor column
      {{"abc", "q"}, 10, 1, "abc", 0, 0, {{1, 1}}},           // cursor past the end: searched whole after the wrap
      {{"x ab abc"}, 4, 1, "ab", 0, 1, {{3, 1}, {0, 0}}},     // ends at the cursor column on the wrapped visit
      {{"a"}, 1, 1, "longer than every line", 0, 0, {{0, 0}}},
      {{"ab", "", "cd"}, 2, 1, "", 0, 0, {{1, 3}, {1, 3}}},  // the empty text: the first non-empty searched text
  };
  for (const Case &c : cases) {
    setlines(c.lines);
    ed.text.linecount = (int32)c.lines.size();
    cursor(c.x, c.y);
    ed.search.findtext = c.find, ed.search.matchcase = c.matchcase, ed.search.wholeword = c.wholeword;
    int32 n = 0;
    for (auto [x, y] : c.found) {
      int32 beforex = ed.view.cursorx, beforey = ed.view.cursory, beforesel = ed.view.selecting;
      bool found = searchfromcursor(ed);
      std::string where = c.find + " search " + std::to_string(++n);
      if (!x) {
        EXPECT_FALSE(found) << where;
        EXPECT_EQ(ed.view.cursorx, beforex) << where;
        EXPECT_EQ(ed.view.cursory, beforey) << where;
        EXPECT_EQ(ed.view.selecting, beforesel) << where;
        continue;
      }
      EXPECT_TRUE(found) << where;
      EXPECT_EQ(ed.view.cursorx, x) << where;
      EXPECT_EQ(ed.view.cursory, y) << where;
      EXPECT_EQ(ed.view.selecting, 1) << where;
      EXPECT_EQ(ed.view.selectx, x + (int32)c.find.size()) << where;
      EXPECT_EQ(ed.view.selecty, y) << where;
    }
  }
}

TEST_F(FindTest, NotFoundShowsBox) {
  setlines({"abc"});
  cursor(1, 1);
  ed.search.findtext = "zz";
  ed.view.viewx = ed.view.viewy = 1;
  script({ENTER});
  findnext(ed);
  EXPECT_EQ(shown(12, 34, 48), "Match not found");
  EXPECT_EQ(ed.view.cursorx, 1);
  EXPECT_TRUE(host.keys.empty());
}

TEST_F(FindTest, InitialText) {
  setlines({"0123456789", "abc"});
  struct Case {
    int32 selecting, ax, ay, x, y;
    std::string text;
  };
  const Case cases[] = {
      {1, 5, 1, 9, 1, "4567"}, {1, 9, 1, 5, 1, "4567"}, {1, 2, 2, 6, 2, "bc  "},  // past the end of the line: spaces
      {1, 5, 1, 9, 2, "last"},                                                    // over two lines
      {1, 5, 1, 5, 1, "last"},                                                    // empty
      {0, 5, 1, 9, 1, "last"},                                                    // no selection
  };
  for (const Case &c : cases) {
    ed.view.selecting = c.selecting, ed.view.selectx = c.ax, ed.view.selecty = c.ay, ed.view.cursorx = c.x,
    ed.view.cursory = c.y;
    ed.search.findtext = "last";
    script({ESC});
    dialogtextreset();
    EXPECT_EQ(finddialog(ed), DIALOG_CANCELLED);
    EXPECT_EQ(dialogtext(3), c.text) << c.ax << "," << c.ay << " to " << c.x << "," << c.y;
    EXPECT_EQ(ed.view.selecting, c.selecting) << "the selection is kept";
  }
}

TEST_F(FindTest, DialogExits) {
  struct Case {
    std::vector<std::string> keys;
    DialogEnd result;
  };
  // Typing "b" after the initial "a", toggling both boxes, then closing.
  const std::vector<std::string> edit = {"b", TAB, SPACE, TAB, SPACE};
  auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> k = edit;
    k.insert(k.end(), tail.begin(), tail.end());
    return k;
  };
  const Case cases[] = {
      {with({ESC}), DIALOG_CANCELLED},   {with({TAB, TAB, ENTER}), DIALOG_CANCELLED},  // Enter on Cancel
      {with({TAB, ENTER}), DIALOG_DONE},                                               // Enter on OK
      {with({ENTER}), DIALOG_DONE},                                                    // Enter on a check box
      {{"b", ENTER}, DIALOG_DONE},                                                     // Enter in the text box
  };
  for (const Case &c : cases) {
    setlines({"xx AB ab"});
    cursor(1, 1);
    ed.search.findtext = "a", ed.search.matchcase = 0, ed.search.wholeword = 0;
    dialogtextreset();
    script(c.keys);
    EXPECT_EQ(finddialog(ed), c.result) << c.keys.size() << " keys";
    EXPECT_TRUE(host.keys.empty());
    bool toggled = c.keys.size() > 2;
    if (c.result == DIALOG_CANCELLED) {
      EXPECT_EQ(ed.search.findtext, "a");
      EXPECT_EQ(ed.search.matchcase, 0);
      EXPECT_EQ(ed.search.wholeword, 0);
      EXPECT_EQ(ed.view.cursorx, 1);
    } else {
      EXPECT_EQ(ed.search.findtext, "ab");
      EXPECT_EQ(ed.search.matchcase, toggled ? 1 : 0);
      EXPECT_EQ(ed.search.wholeword, toggled ? 1 : 0);
      EXPECT_EQ(ed.view.cursorx, toggled ? 7 : 4) << "the search ran";
    }
  }
}

TEST_F(FindTest, OkStoresUntrimmedText) {
  setlines({"a  b"});
  cursor(1, 1);
  ed.search.findtext = "old";
  script({BACKSPACE, BACKSPACE, BACKSPACE, " ", " ", ENTER});
  EXPECT_EQ(finddialog(ed), DIALOG_DONE);
  EXPECT_EQ(ed.search.findtext, "  ");
  EXPECT_EQ(ed.view.cursorx, 2);
}

}  // namespace
