// The New SUB/FUNCTION dialog's skeleton, view and cursor, and the SUBs list:
// which lines it lists, the item layout, and where Edit puts the cursor.
#include "editor/harness/dialog_test.h"

namespace {

using namespace keys;

class RoutinesTest : public DialogTest {
 protected:
  // Reads the whole program back, line numbers counting from 1, so one comparison also catches
  // lines added or lost.
  std::vector<std::string> lines() {
    std::vector<std::string> v;
    for (int32 n = 1; n <= ed.text.linecount; n++) v.push_back(buffergetline(ed, n));
    return v;
  }
  // Builds the expected text of one list row: a 2-byte branch, the name filled to 20, a space, a
  // 5-character kind and the arguments filled to 39, 67 in all. "Foo" gets 17 spaces. A name over
  // 20 or arguments over 39 must not be passed: the unsigned subtraction would wrap and the string
  // constructor throw, so cut texts are given already cut.
  static std::string item(const std::string &branch, const std::string &name, const std::string &kind,
                          const std::string &args) {
    return branch + name + std::string(20 - name.size(), ' ') + " " + kind + args + std::string(39 - args.size(), ' ');
  }
};

TEST_F(RoutinesTest, NewRoutine) {
  struct Case {
    std::vector<std::string> program;
    int32 selecting, ax, x;  // a selection on line 1
    std::string kind;
    std::vector<std::string> keys;
    std::vector<std::string> after;
  };
  // Selected text is the name the field starts with. In "CALL Foo", anchor 6 and cursor 9 select
  // columns 6 to 8, "Foo". In "ab", columns 1 to 4 reach past the line's end and count as "ab" and
  // two spaces, so Backspace and "C" leave "ab C".
  const Case cases[] = {
      {{""}, 0, 0, 1, "SUB", {"x", ENTER}, {"", "", "SUB x", "", "END SUB"}},
      {{"CALL Foo"}, 1, 6, 9, "SUB", {TAB, ENTER}, {"CALL Foo", "", "SUB Foo", "", "END SUB"}},  // Enter on OK
      {{"ab"}, 1, 1, 5, "FUNCTION", {BACKSPACE, "C", ENTER}, {"ab", "", "FUNCTION ab C", "", "END FUNCTION"}},
      {{"a", ""},
       0,
       0,
       1,
       "FUNCTION",
       {" ", " ", "C", "a", "l", "c", ENTER},
       {"a", "", "", "FUNCTION   Calc", "", "END FUNCTION"}},  // leading spaces stay
      {{"a"}, 0, 0, 1, "SUB", {ENTER}, {"a", "", "SUB", "", "END SUB"}},
  };
  for (const Case &c : cases) {
    setlines(c.program);
    ed.view.selecting = c.selecting, ed.view.selectx = c.ax, ed.view.selecty = 1, ed.view.cursorx = c.x,
    ed.view.cursory = 1;
    // The view starts off column 1 and the change flag at 0, so the checks below see that the
    // dialog itself set them.
    ed.view.viewx = 5, ed.view.viewy = 1, ed.program.textchanged = 0;
    dialogtextreset();
    script(c.keys);
    newsubdialog(ed, c.kind);
    // A key left over would mean that the dialog closed earlier than the case intends.
    EXPECT_TRUE(host.keys.empty());
    EXPECT_EQ(lines(), c.after) << c.after[c.after.size() - 3];
    int32 n = (int32)c.program.size();
    EXPECT_EQ(ed.view.viewy, n + 2);
    EXPECT_EQ(ed.view.cursory, n + 3);
    EXPECT_EQ(ed.view.cursorx, 1);
    EXPECT_EQ(ed.view.viewx, 1);
    EXPECT_EQ(ed.program.textchanged, 1);
    EXPECT_EQ(dialogtext(1), "New " + c.kind);
  }
}

TEST_F(RoutinesTest, NewRoutineCancelled) {
  // Three ways out: Esc, Enter on Cancel after two Tabs, and Cancel's Alt+C.
  const std::vector<std::string> exits[] = {{"x", ESC}, {TAB, TAB, ENTER}, {"x", alt('C')}};
  for (const auto &keys : exits) {
    setlines({"a"});
    ed.view.cursorx = 2, ed.view.cursory = 1, ed.view.viewx = ed.view.viewy = 1, ed.program.textchanged = 0;
    dialogtextreset();
    // Alt+C needs both its key code and the Alt bit, 8, in the keyboard flags. The flags go back
    // to 0 after the dialog so that Alt does not stay held.
    host.flags = keys.back() == alt('C') ? 8 : 0;
    script(keys);
    newsubdialog(ed, "SUB");
    host.flags = 0;
    EXPECT_TRUE(host.keys.empty());
    EXPECT_EQ(ed.text.linecount, 1);
    EXPECT_EQ(ed.view.cursorx, 2);
    EXPECT_EQ(ed.program.textchanged, 0);
  }
}

TEST_F(RoutinesTest, SubsList) {
  setlines({"DECLARE SUB Foo (a AS INTEGER)", "  sub Foo (a AS INTEGER) static", "END SUB", "SUBROUTINE x",
            "FUNCTION Area! (r) STATIC", "10 SUB Later", "' SUB comment", "SUB", "sub " + std::string(21, 'n'),
            "Function " + std::string(20, 'm') + "(" + std::string(38, 'q') + ") ' note", "SUB Foo", "END SUB"});
  ed.program.programname = "prog.bas";
  SubsList list = subslist(ed);
  // The line numbers run parallel to the items: the leading 1 belongs to the program's own item,
  // not to the DECLARE on that line.
  EXPECT_EQ(list.lines, (std::vector<int32>{1, 2, 5, 9, 10, 11}));
  std::vector<std::string> items = dialogitems(list.text);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0], "prog.bas");
  // The STATIC after the arguments is not shown.
  EXPECT_EQ(items[1], item("\xc3\xc4", "Foo", "SUB  ", "(a AS INTEGER)"));
  EXPECT_EQ(items[2], item("\xc3\xc4", "Area!", "FUNC ", "(r)"));
  // A name of 21 characters is cut to 17 and three \xfa marks, which fills the 20 columns exactly.
  EXPECT_EQ(items[3], item("\xc3\xc4", std::string(17, 'n') + "\xfa\xfa\xfa", "SUB  ", ""));
  // The name of exactly 20 stays whole. The arguments have 40 characters with their brackets, one
  // too many, so 36 of them and three marks make 39; the comment after them is dropped.
  EXPECT_EQ(items[4], "\xc3\xc4" + std::string(20, 'm') + " FUNC (" + std::string(35, 'q') + "\xfa\xfa\xfa");
  // A second Foo keeps an item of its own, and the last routine gets the corner \xc0 in place of
  // the tee \xc3.
  EXPECT_EQ(items[5], item("\xc0\xc4", "Foo", "SUB  ", ""));
  for (size_t k = 1; k < items.size(); k++) EXPECT_EQ(items[k].size(), 67u) << k;

  // No routines: one item, no corner; an unsaved program of a later instance.
  setlines({"PRINT 1", "END"});
  ed.program.programname = "";
  ed.link.instancesuffix = "(3)";
  list = subslist(ed);
  EXPECT_EQ(list.text, "Untitled(3)");
  EXPECT_EQ(list.lines, std::vector<int32>{1});
}

TEST_F(RoutinesTest, SubsDialogEdit) {
  struct Case {
    std::vector<std::string> keys;
    DialogEnd result;
    int32 line;
  };
  const Case cases[] = {
      {{ENTER}, DIALOG_DONE, 1},
      {{DOWN, DOWN, ENTER}, DIALOG_DONE, 5},  // the second routine
      {{DOWN, TAB, ENTER}, DIALOG_DONE, 3},   // Enter on Edit
      {{DOWN, TAB, TAB, ENTER}, DIALOG_CANCELLED, 0},
      {{DOWN, ESC}, DIALOG_CANCELLED, 0},
  };
  for (const Case &c : cases) {
    setlines({"PRINT 1", "", "SUB a", "END SUB", "FUNCTION b (x)", "END FUNCTION"});
    ed.view.cursorx = 4, ed.view.cursory = 2, ed.view.viewx = 2, ed.view.viewy = 2;
    dialogtextreset();
    script(c.keys);
    EXPECT_EQ(subsdialog(ed), c.result);
    EXPECT_TRUE(host.keys.empty());
    int32 y = c.line ? c.line : 2;
    EXPECT_EQ(ed.view.cursory, y);
    EXPECT_EQ(ed.view.viewy, y);
    EXPECT_EQ(ed.view.cursorx, c.line ? 1 : 4);
    EXPECT_EQ(ed.view.viewx, c.line ? 1 : 2);
  }
  // The panel spans columns 4 to 77 and rows 3 to 23; the list's frame
  // columns 6 to 75.
  EXPECT_EQ(shown(3, 4, 4), "\xda");
  EXPECT_EQ(shown(23, 77, 77), "\xd9");
}

// The tree's branches before each routine are line drawing, whatever code page
// the text shows in; the program's name and the routines' names are text.
TEST_F(RoutinesTest, SubsListBranchesAreLineDrawing) {
  // The literal is split because "\xc4a" would be read as one longer hex escape. The byte \xc4 in
  // the names is also the branches' line character, so only the line-drawing mark can tell the two
  // apart.
  setlines({"SUB \xc4"
            "a",
            "END SUB", "FUNCTION b", "END FUNCTION"});
  ed.program.programname = "\xc4\xc4.bas";
  script({ESC});
  EXPECT_EQ(subsdialog(ed), DIALOG_CANCELLED);
  // Reads the mark on page 0, the displayed one, then makes page 3 active again.
  auto mark = [&](int32 row, int32 column) {
    host.pages(0, 0);
    int32 m = host.screenlinedrawing(row, column);
    host.pages(3, 0);
    return m;
  };
  // The list's items stand from column 8, the first on row 5.
  ASSERT_EQ(shown(5, 8, 9), "\xc4\xc4");
  ASSERT_EQ(shown(6, 8, 10), "\xc3\xc4\xc4");
  ASSERT_EQ(shown(7, 8, 10), "\xc0\xc4"
                             "b");
  EXPECT_EQ(mark(5, 8) + mark(5, 9), 0) << "the program's name";
  // With a mark of 0 or 1 for each cell, 2 means that both branch cells are marked.
  EXPECT_EQ(mark(6, 8) + mark(6, 9), 2) << "a branch";
  EXPECT_EQ(mark(6, 10), 0) << "a routine's name";
  EXPECT_EQ(mark(7, 8) + mark(7, 9), 2) << "the last branch";
  EXPECT_EQ(mark(4, 6), 1) << "the list's frame";
}

}  // namespace
