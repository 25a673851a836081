// Change All over the buffer, the Change dialog's exits and storing, the
// confirmation panel's answers, and the order in which Find and Verify visits
// the occurrences.
#include "editor/harness/dialog_test.h"

namespace {

using namespace keys;

class ChangeTest : public DialogTest {
 protected:
  std::vector<std::string> lines() {
    std::vector<std::string> v;
    for (int32 n = 1; n <= ed.text.linecount; n++) v.push_back(buffergetline(ed, n));
    return v;
  }
  void settings(const std::string &find, const std::string &change, int16 matchcase, int16 wholeword) {
    ed.search.findtext = find, ed.search.changetext = change, ed.search.matchcase = matchcase,
    ed.search.wholeword = wholeword;
  }
};

TEST_F(ChangeTest, ChangeAll) {
  struct Case {
    std::vector<std::string> before;
    std::string find, change;
    int16 matchcase, wholeword;
    std::vector<std::string> after;
    bool changed;
  };
  const Case cases[] = {
      {{"banana"}, "a", "aa", 0, 0, {"baanaanaa"}, true},  // inserted text is not searched again
      {{"aaaa"}, "aa", "b", 0, 0, {"bb"}, true},           // no overlap
      {{"Print x", "PRINT x"}, "print", "PRINT", 0, 0, {"PRINT x", "PRINT x"}, true},
      {{"PRINT x", "PRINT y"},
       "print",
       "PRINT",
       0,
       0,
       {"PRINT x", "PRINT y"},
       false},  // identical text changes nothing
      {{"Print x"}, "print", "PRINT", 1, 0, {"Print x"}, false},
      {{"ab a", "xa", "a_b", "a\x82"}, "a", "X", 0, 1, {"ab X", "xa", "X_b", "X\x82"}, true},
      {{"a bc", "q"}, "bc", "  ", 0, 0, {"a", "q"}, true},  // trailing spaces are stripped
      {{"abc", ""}, "", "x", 0, 0, {"abc", ""}, false},     // an empty find text ends at once
  };
  for (const Case &c : cases) {
    setlines(c.before);
    settings(c.find, c.change, c.matchcase, c.wholeword);
    ed.view.cursorx = 2, ed.view.cursory = 1;
    EXPECT_EQ(changeall(ed), c.changed) << c.before[0] << " " << c.find;
    EXPECT_EQ(lines(), c.after) << c.before[0] << " " << c.find;
    EXPECT_EQ(ed.view.cursorx, 2);
    EXPECT_EQ(ed.text.linecount, (int32)c.before.size());
  }
}

TEST_F(ChangeTest, ChangeAllFromTheDialog) {
  struct Case {
    std::string find;
    std::string box;
    int16 textchanged;
  };
  const Case cases[] = {{"a", "Change Complete", 1}, {"z", "Match not found", 0}, {"", "Match not found", 0}};
  for (const Case &c : cases) {
    setlines({"banana"});
    settings(c.find, "aa", 0, 0);
    ed.program.textchanged = 0;
    ed.view.cursorx = ed.view.cursory = 1;
    dialogtextreset();
    host.flags = 8;  // Alt held: Alt+C presses Change All
    script({alt('C'), ENTER});
    host.flags = 8;
    DialogEnd result = changedialog(ed);
    host.flags = 0;
    EXPECT_EQ(result, DIALOG_DONE);
    EXPECT_EQ(ed.program.textchanged, c.textchanged) << c.find;
    EXPECT_EQ(shown(12, 34, 48), c.box);
    EXPECT_TRUE(host.keys.empty());
  }
  EXPECT_EQ(buffergetline(ed, 1), "banana");
}

TEST_F(ChangeTest, DialogExits) {
  struct Case {
    std::vector<std::string> keys;
    DialogEnd result;
    std::string line;
  };
  // The new find text "an", the replacement "-" and Match Upper/Lowercase set.
  const std::vector<std::string> edit = {BACKSPACE, "a", "n", TAB, "-", TAB, SPACE};
  auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> k = edit;
    k.insert(k.end(), tail.begin(), tail.end());
    return k;
  };
  const Case cases[] = {
      {with({ESC}), DIALOG_CANCELLED, "bAnana"},
      {with({TAB, TAB, TAB, TAB, ENTER}), DIALOG_CANCELLED, "bAnana"},  // Enter on Cancel
      {with({ENTER}), DIALOG_VERIFY, "bAnana"},                         // Enter on a check box
      {with({TAB, TAB, ENTER}), DIALOG_VERIFY, "bAnana"},               // Enter on Find and Verify
      {with({TAB, TAB, TAB, ENTER, ENTER}), DIALOG_DONE, "bAnold-a"},   // Enter on Change All, then the box
      {{"x", ENTER}, DIALOG_VERIFY, "bAnana"},                          // Enter in the text box
  };
  for (const Case &c : cases) {
    setlines({"bAnana"});
    settings("a", "old", 0, 0);
    ed.view.cursorx = ed.view.cursory = 1;
    dialogtextreset();
    script(c.keys);
    EXPECT_EQ(changedialog(ed), c.result) << c.keys.size() << " keys";
    EXPECT_TRUE(host.keys.empty());
    EXPECT_EQ(buffergetline(ed, 1), c.line);
    if (c.result == DIALOG_CANCELLED) {
      EXPECT_EQ(ed.search.findtext, "a");
      EXPECT_EQ(ed.search.changetext, "old");
      EXPECT_EQ(ed.search.matchcase, 0);
    } else if (c.keys.size() > 2) {
      EXPECT_EQ(ed.search.findtext, "an");
      EXPECT_EQ(ed.search.changetext, "old-");
      EXPECT_EQ(ed.search.matchcase, 1);
      EXPECT_EQ(ed.search.wholeword, 0);
    } else {
      EXPECT_EQ(ed.search.findtext, "ax");
    }
  }
}

TEST_F(ChangeTest, ConfirmAnswers) {
  struct Case {
    std::vector<std::string> keys;
    BoxAnswer answer;
  };
  const Case cases[] = {
      {{"c"}, ANSWER_YES},
      {{"C"}, ANSWER_YES},
      {{"s"}, ANSWER_NO},
      {{"S"}, ANSWER_NO},
      {{ESC}, ANSWER_CANCEL},
      {{ENTER}, ANSWER_YES},
      {{TAB, ENTER}, ANSWER_NO},
      {{TAB, TAB, ENTER}, ANSWER_CANCEL},
      {{SHIFTTAB, ENTER}, ANSWER_CANCEL},
      {{"y", "n", alt('S')}, ANSWER_NO},
  };
  for (const Case &c : cases) {
    dialogtextreset();
    script(c.keys);
    EXPECT_EQ(changeconfirm(ed), c.answer) << c.keys.back();
    EXPECT_TRUE(host.keys.empty());
  }
  // The panel's frame: columns 18 to 64, rows 21 to 24.
  EXPECT_EQ(shown(21, 18, 18), "\xda");
  EXPECT_EQ(shown(24, 64, 64), "\xd9");
}

// A ten-line program searched for "ab" from line 5, column 3: the k-th offered
// occurrence is found by changing it alone to "#" and cancelling after it.
TEST_F(ChangeTest, VerifyOrder) {
  const std::vector<std::string> program = {"ab", "x", "ab ab", "", "abXab", "nothing", "cAb", "", "ab", "zab"};
  // Down from the cursor, wrapped to line 1, and the cursor line again from
  // column 1 (column 4 comes twice: the stop is tested before each search).
  const std::vector<std::pair<int32, int32>> order = {{4, 5}, {2, 7}, {1, 9}, {2, 10}, {1, 1},
                                                      {1, 3}, {4, 3}, {1, 5}, {4, 5}};
  auto start = [&] {
    setlines(program);
    settings("ab", "#", 0, 0);
    ed.view.cursorx = 3, ed.view.cursory = 5, ed.view.viewx = ed.view.viewy = 1;
    ed.program.textchanged = 0;
    dialogtextreset();
  };
  for (size_t k = 0; k < order.size(); k++) {
    start();
    std::vector<std::string> keys(k, "s");
    keys.push_back("c");
    keys.push_back(ESC);
    script(keys);
    changeverify(ed);
    EXPECT_TRUE(host.keys.empty()) << k;
    EXPECT_EQ(ed.view.cursorx, 3);
    EXPECT_EQ(ed.view.cursory, 5);
    EXPECT_EQ(ed.program.textchanged, 1);
    std::vector<std::string> expected = program;
    auto [x, y] = order[k];
    expected[(size_t)y - 1].replace((size_t)x - 1, 2, "#");
    EXPECT_EQ(lines(), expected) << "offer " << k + 1;
  }
  // Skipping every offer ends with "Change Complete"; all accepted, the
  // search goes on after each inserted text.
  start();
  std::vector<std::string> keys(order.size(), "s");
  keys.push_back(ENTER);
  script(keys);
  changeverify(ed);
  EXPECT_TRUE(host.keys.empty());
  EXPECT_EQ(ed.program.textchanged, 0);
  EXPECT_EQ(ed.view.selecting, 0);
  start();
  script({"c", "c", "c", "c", "c", "c", "c", "c", ENTER});
  changeverify(ed);
  EXPECT_TRUE(host.keys.empty());
  EXPECT_EQ(lines(), (std::vector<std::string>{"#", "x", "# #", "", "#X#", "nothing", "c#", "", "#", "z#"}));
}

TEST_F(ChangeTest, VerifyNothingFound) {
  setlines({"abc", "def"});
  settings("zz", "#", 0, 0);
  ed.view.cursorx = 2, ed.view.cursory = 1, ed.view.viewx = ed.view.viewy = 1;
  script({ENTER});
  changeverify(ed);
  EXPECT_TRUE(host.keys.empty());
  EXPECT_EQ(ed.view.cursorx, 2);
}

}  // namespace
