// The question boxes: the answers to letters, Tab, Enter, Esc and presses,
// their layout, and the titled Yes/No box.
#include "editor/harness/dialog_test.h"

namespace {

using namespace keys;

class QuestionBoxTest : public DialogTest {};

using Box = BoxAnswer (*)(Editor &);

TEST_F(QuestionBoxTest, Answers) {
  struct Case {
    const char *name;
    Box box;
    std::vector<std::string> keys;
    BoxAnswer answer;
  };
  const Case cases[] = {
      {"savenow", savenowbox, {ENTER}, ANSWER_YES},
      {"savenow", savenowbox, {TAB, ENTER}, ANSWER_NO},
      {"savenow", savenowbox, {TAB, TAB, ENTER}, ANSWER_CANCEL},
      {"savenow", savenowbox, {TAB, TAB, TAB, ENTER}, ANSWER_YES},  // Tab from Cancel wraps to Yes
      {"savenow", savenowbox, {SHIFTTAB, ENTER}, ANSWER_CANCEL},
      {"savenow", savenowbox, {"y"}, ANSWER_YES},
      {"savenow", savenowbox, {"N"}, ANSWER_NO},
      {"savenow", savenowbox, {"c"}, ANSWER_CANCEL},
      {"savenow", savenowbox, {alt('C')}, ANSWER_CANCEL},
      {"savenow", savenowbox, {ESC}, ANSWER_CANCEL},
      {"savenow", savenowbox, {"x", UP, alt('Q'), "n"}, ANSWER_NO},  // keys that answer nothing
      {"overwrite", overwritebox, {ENTER}, ANSWER_YES},
      {"overwrite", overwritebox, {SHIFTTAB, ENTER}, ANSWER_NO},
      {"overwrite", overwritebox, {ESC}, ANSWER_NO},
      {"overwrite", overwritebox, {"c", alt('C'), alt('Y')}, ANSWER_YES},
      {"recover", recoverbox, {ESC, ESC, "c", "n"}, ANSWER_NO},  // Esc keeps it open
      {"recover", recoverbox, {TAB, TAB, ENTER}, ANSWER_YES},
      {"recover", recoverbox, {alt('N')}, ANSWER_NO},
  };
  for (const Case &c : cases) {
    script(c.keys);
    EXPECT_EQ(c.box(ed), c.answer) << c.name << " after " << c.keys.size() << " keys";
    EXPECT_TRUE(host.keys.empty()) << c.name;
  }
}

TEST_F(QuestionBoxTest, RecoverBoxStaysOpenOnEsc) {
  script({ESC});
  EXPECT_THROW(recoverbox(ed), WaitedTooLong);
}

// A window close while a box waits is its cancel answer; the recovery question,
// which has none, ends with no answer. The close stays for the editor loop.
TEST_F(QuestionBoxTest, AWindowCloseIsTheCancelAnswer) {
  struct Case {
    const char *name;
    Box box;
    BoxAnswer answer;
  };
  const Case cases[] = {{"savenow", savenowbox, ANSWER_CANCEL},
                        {"overwrite", overwritebox, ANSWER_NO},
                        {"recover", recoverbox, ANSWER_NONE}};
  for (const Case &c : cases) {
    ed.closepending = 0;
    host.waits = 0;
    host.closeafterwaits = 1;
    EXPECT_EQ(c.box(ed), c.answer) << c.name;
    EXPECT_EQ(ed.closepending, 1) << c.name;
  }
  ed.closepending = 0;
  host.waits = 0;
  EXPECT_EQ(yesnobox(ed, "Undo", "Undo through previous program content?"), ANSWER_NO);
  ed.closepending = 0;
  host.waits = 0;
  okbox(ed, "File not found");
  EXPECT_EQ(ed.closepending, 1);
}

TEST_F(QuestionBoxTest, Layout) {
  struct Case {
    Box box;
    int32 left, right, messagecolumn;
    std::string message;
  };
  const Case cases[] = {
      {overwritebox, 23, 59, 26, "File already exists. Overwrite?"},
      {recoverbox, 19, 63, 22, "Recover program from auto-saved backup?"},
      {savenowbox, 20, 61, 24, "Program is not saved. Save it now?"},
  };
  for (const Case &c : cases) {
    script({"y"});
    c.box(ed);
    EXPECT_EQ(cellchar(0, 10, c.left), 0xda) << c.message;
    EXPECT_EQ(cellchar(0, 15, c.right), 0xd9) << c.message;
    EXPECT_EQ(shown(12, c.messagecolumn, c.messagecolumn + (int32)c.message.size() - 1), c.message);
    EXPECT_EQ(shown(12, c.messagecolumn - 2, c.messagecolumn - 1), "  ");
  }
  // The save-now row: 40 - 2 = 38 cells, 3 buttons of 11 visible characters,
  // gaps (38 - 11 - 12) \ 4 = 3, from column 22.
  script({"y"});
  savenowbox(ed);
  EXPECT_EQ(shown(14, 22, 53), "   < Yes >   < No >   < Cancel >");
  EXPECT_EQ(shownattr(14, 27), 15 + 16 * 7) << "Y bright: the box takes Alt as held";
  EXPECT_EQ(shownattr(14, 37), 15 + 16 * 7) << "N bright";
  EXPECT_EQ(shownattr(14, 38), 0 + 16 * 7);
}

TEST_F(QuestionBoxTest, PressesAndEscInOnePass) {
  // Row 14. Save-now: Yes 25-31, No 35-40, Cancel 44-53; overwrite: Yes 31-37;
  // recover: Yes 30-36.
  struct Case {
    Box box;
    std::vector<std::string> keys;
    int32 column;
    BoxAnswer answer;
  };
  const Case cases[] = {
      {savenowbox, {}, 35, ANSWER_NO},        {savenowbox, {}, 53, ANSWER_CANCEL}, {savenowbox, {}, 25, ANSWER_YES},
      {savenowbox, {ESC}, 25, ANSWER_CANCEL},  // Esc wins over the press of the same pass
      {overwritebox, {ESC}, 31, ANSWER_NO},   {recoverbox, {ESC}, 30, ANSWER_YES},  // no Esc test: the button decides
  };
  for (const Case &c : cases) {
    script(c.keys);
    host.mouse = {{(float)c.column, 14, 1, 0, 0}, {(float)c.column, 14, 0, 0, 0}};
    EXPECT_EQ(c.box(ed), c.answer) << c.column;
    restorescreen(ed);
  }
  // A press off the buttons answers nothing.
  script({});
  host.mouse = {{33, 14, 1, 0, 0}, {33, 14, 0, 0, 0}, {54, 14, 1, 0, 0},
                {54, 14, 0, 0, 0}, {5, 5, 1, 0, 0},   {5, 5, 0, 0, 0}};
  EXPECT_THROW(savenowbox(ed), WaitedTooLong);
}

TEST_F(QuestionBoxTest, YesNoBox) {
  const std::pair<std::vector<std::string>, BoxAnswer> cases[] = {{{ENTER}, ANSWER_YES}, {{TAB, ENTER}, ANSWER_NO},
                                                                  {{ESC}, ANSWER_NO},    {{"y"}, ANSWER_YES},
                                                                  {{"N"}, ANSWER_NO},    {{"c", ENTER}, ANSWER_YES}};
  for (const auto &[k, answer] : cases) {
    script(k);
    EXPECT_EQ(yesnobox(ed, "Undo", "Undo through previous program content?"), answer);
  }
  // Width 40: x = 20; the text from x + 2, the title centred on the window.
  EXPECT_EQ(shown(12, 22, 59), "Undo through previous program content?");
  EXPECT_EQ(shown(10, 38, 43), " Undo ");

  // Width 19: the frame covers 31 to 51; the title starts at 40 - 16 \ 2 = 32,
  // so one column of line before it and two after.
  script({ESC});
  EXPECT_EQ(yesnobox(ed, "Download Failed", "Retry?"), ANSWER_NO);
  EXPECT_EQ(shown(10, 31, 51), "\xda Download Failed \xc4\xc4\xbf");
  EXPECT_EQ(shown(12, 33, 38), "Retry?");
}

}  // namespace
