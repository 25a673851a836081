// Cut, copy and paste: the selection's text by the one-line and several-line
// rules, line breaks of every kind in a paste, the cursor kept, a selection
// replaced, and a copy then paste that gives the text back.
#include "editor/harness/scripted_host.h"

namespace {

std::string board;
bool boardwritten;
struct Board : EditorServices {
  void setclipboard(const std::string &t) override { board = t, boardwritten = true; }
  std::string getclipboard() override { return board; }
};

const std::string DEL = std::string(1, '\0') + (char)83, INS = std::string(1, '\0') + (char)82;

class ClipboardTest : public EditorTest {
 protected:
  Board services;
  void SetUp() override {
    EditorTest::SetUp();
    ed.services = &services;
    board = "<old>";
    boardwritten = false;
  }
  std::vector<std::string> lines() {
    std::vector<std::string> v;
    for (int32 n = 1; n <= ed.text.linecount; n++) v.push_back(buffergetline(ed, n));
    return v;
  }
  void select(int32 ax, int32 ay, int32 cx, int32 cy) {
    ed.view.selecting = 1;
    ed.view.selectx = ax, ed.view.selecty = ay, ed.view.cursorx = cx, ed.view.cursory = cy;
  }
  void press(const std::string &k, int32 flags) {
    ed.call.passkey = k;
    ed.keys.keyflags = flags;
    ed.mouse.mousewheel = 0;
    editingkeys(ed);
  }
};

TEST_F(ClipboardTest, CopyFollowsTheSelectionRules) {
  struct Case {
    int32 ax, ay, cx, cy;
    std::string text;
  };
  const Case cases[] = {
      {2, 1, 4, 1, "ne"},                    // one line: columns left to right - 1
      {3, 1, 6, 1, "e  "},                   // past the end: spaces
      {3, 2, 1, 4, "two\r\nthree\r\n"},      // cursor below in column 1: its line is left out
      {1, 4, 3, 2, "two\r\nthree\r\nfour"},  // cursor above: whole lines to the anchor
      {5, 2, 2, 3, "two\r\nthree"},          // columns of several lines do not matter
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    setlines({"one", "two", "three", "four"});
    select(c.ax, c.ay, c.cx, c.cy);
    press("\x03", 4);
    EXPECT_EQ(board, c.text);
    EXPECT_EQ(ed.view.selecting, 1) << "a copy keeps the selection";
    EXPECT_EQ(lines(), (std::vector<std::string>{"one", "two", "three", "four"}));
  }
}

TEST_F(ClipboardTest, EmptySelectionLeavesTheClipboard) {
  setlines({"abc"});
  select(2, 1, 2, 1);
  press("\x03", 4);
  EXPECT_FALSE(boardwritten);
  EXPECT_EQ(ed.view.selecting, 1);
  ed.program.textchanged = 0;
  press(DEL, 1);  // Shift+Del: a cut
  EXPECT_FALSE(boardwritten);
  EXPECT_EQ(ed.view.selecting, 0);
  EXPECT_EQ(ed.program.textchanged, 1);
  EXPECT_EQ(lines(), std::vector<std::string>{"abc"});
}

TEST_F(ClipboardTest, PasteBreaksAndCursor) {
  struct Case {
    const char *name;
    std::string text;
    int32 x, y;
    std::vector<std::string> expect;
    int32 guard;
  };
  const Case cases[] = {
      {"three lines at line 2, cursor kept", "x\r\n\r\ny", 3, 2, {"one", "x", "", "y", "two"}, 2},
      {"a break at the end adds no line", "x\r\n", 1, 1, {"x", "one", "two"}, 2},
      {"a break at the start adds an empty line", "\r\nx", 1, 1, {"", "x", "one", "two"}, 2},
      {"CR CR is two breaks, LF CR one", "a\r\rb\n\rc", 1, 1, {"a", "", "b", "c", "one", "two"}, 2},
      {"lone LF", "a\nb", 1, 2, {"one", "a", "b", "two"}, 2},
      {"one line pads to the cursor", "xy", 7, 1, {"one   xy", "two"}, 0},
      {"one line inserts before the cursor", "xy", 2, 2, {"one", "txywo"}, 0},
      {"TAB expands, CHR$(26) goes", "a\tb\x1a", 1, 1, {"a   bone", "two"}, 0},
      {"past the last line", "p\r\nq", 1, 4, {"one", "two", "", "p", "q"}, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    setlines({"one", "two"});
    ed.view.selecting = 0;
    ed.view.cursorx = c.x, ed.view.cursory = c.y;
    ed.program.pendingguard = 0;
    board = c.text;
    press("\x16", 4);
    EXPECT_EQ(lines(), c.expect);
    EXPECT_EQ(ed.view.cursorx, c.x);
    EXPECT_EQ(ed.view.cursory, c.y);
    EXPECT_EQ(ed.program.pendingguard, c.guard);
    EXPECT_EQ(ed.program.textchanged, 1);
  }
}

TEST_F(ClipboardTest, PasteReplacesTheSelectionAndEmptyDoesNothing) {
  setlines({"abcdef"});
  select(2, 1, 5, 1);
  board = "XY";
  press(INS, 1);  // Shift+Ins
  EXPECT_EQ(lines(), std::vector<std::string>{"aXYef"});
  EXPECT_EQ(ed.view.selecting, 0);
  board = "";
  ed.program.textchanged = 0;
  press("\x16", 4);
  EXPECT_EQ(lines(), std::vector<std::string>{"aXYef"});
  EXPECT_EQ(ed.program.textchanged, 0);
}

// Cut then paste where the cursor lands, and copy then paste of a one-line
// selection, give the text back in every selection shape.
TEST_F(ClipboardTest, CutThenPasteGivesTheTextBack) {
  const std::vector<std::string> text{"", "alpha", "beta", "", "gamma"};
  struct Case {
    int32 ax, ay, cx, cy;
  };
  const Case cases[] = {{1, 1, 1, 3}, {3, 2, 1, 5}, {1, 5, 2, 2}, {2, 3, 4, 3}, {1, 2, 9, 2}, {2, 4, 3, 5}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.ay) + "-" + std::to_string(c.cy));
    setlines(text);
    select(c.ax, c.ay, c.cx, c.cy);
    press("\x18", 4);
    EXPECT_EQ(ed.view.selecting, 0);
    press("\x16", 4);
    EXPECT_EQ(lines(), text);
  }
}

// What the text window highlights is what a copy takes and what a cut removes,
// in every selection shape: the drawn cells read back as text against the
// clipboard, and the lines a cut leaves against the lines drawn unhighlighted.
TEST_F(ClipboardTest, DrawnSelectionIsWhatCopyAndCutTake) {
  const std::vector<std::string> text{"first", "second line", "", "fourth", "fifth one"};
  const int32 selected = 1 + 16 * 7;
  struct Case {
    const char *name;
    int32 ax, ay, cx, cy;
  };
  const Case cases[] = {
      {"one line, inside", 2, 2, 6, 2},
      {"one line, right to left", 6, 2, 2, 2},
      {"one line, past the end", 4, 1, 9, 1},
      {"down to column 1: the cursor's line is out", 3, 1, 1, 4},
      {"down to column 3: whole lines", 3, 1, 3, 4},
      {"up to column 1: the cursor's line is in", 4, 5, 1, 2},
      {"anchor in column 1 below the cursor", 1, 5, 5, 3},
      {"over an empty line", 2, 2, 2, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    setlines(text);
    select(c.ax, c.ay, c.cx, c.cy);
    ed.view.viewx = ed.view.viewy = 1;
    drawtextwindow(ed);
    // The drawn selection as text: highlighted cells of each program line.
    std::vector<std::string> drawn;
    std::vector<std::string> unmarked;
    int32 oneline = -1;
    for (int32 line = 1; line <= (int32)text.size(); line++) {
      std::string cells, plain;
      bool all = true;
      for (int32 col = 1; col <= 60; col++) {
        bool on = host.screenattr(2 + line, 1 + col) == selected;
        char ch = (char)host.screenchar(2 + line, 1 + col);
        all = all && on;
        if (on) cells += ch;
        else plain += ch;
      }
      if (cells.empty()) {
        unmarked.push_back(text[(size_t)line - 1]);
        continue;
      }
      if (all) {
        drawn.push_back(text[(size_t)line - 1]);
        continue;
      }
      oneline = line;
      drawn.push_back(cells);
      while (!plain.empty() && plain.back() == ' ') plain.pop_back();
      unmarked.push_back(plain);
    }
    ASSERT_FALSE(drawn.empty());
    std::string joined;
    for (size_t i = 0; i < drawn.size(); i++) joined += (i ? "\r\n" : "") + drawn[i];
    press("\x03", 4);
    std::string copy = board;
    // The selection ending in column 1 below copies a break in place of its line.
    if (copy.size() >= 2 && copy.compare(copy.size() - 2, 2, "\r\n") == 0 && oneline < 0) copy.resize(copy.size() - 2);
    EXPECT_EQ(copy, joined);
    press("\x18", 4);
    std::vector<std::string> left = lines();
    EXPECT_EQ(left, unmarked);
    press("\x16", 4);
    EXPECT_EQ(lines(), text) << "the cut's text pasted back";
  }
}

TEST_F(ClipboardTest, ManyLinesInOneSplice) {
  std::vector<std::string> program;
  std::string paste;
  for (int i = 0; i < 2000; i++) {
    program.push_back("p" + std::to_string(i));
    paste += "q" + std::to_string(i) + "\r\n";
  }
  setlines(program);
  ed.view.cursorx = 1, ed.view.cursory = 1001;
  board = paste;
  press("\x16", 4);
  ASSERT_EQ(ed.text.linecount, 4000);
  EXPECT_EQ(buffergetline(ed, 1000), "p999");
  EXPECT_EQ(buffergetline(ed, 1001), "q0");
  EXPECT_EQ(buffergetline(ed, 3000), "q1999");
  EXPECT_EQ(buffergetline(ed, 3001), "p1000");
  EXPECT_EQ(buffergetline(ed, 4000), "p1999");
  // The buffer's records still walk both ways.
  EXPECT_EQ(buffergetline(ed, 1), "p0");
}

}  // namespace
