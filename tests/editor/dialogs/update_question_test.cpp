// The update question: its answers and its panel on the displayed page.
#include "editor/harness/dialog_test.h"

namespace {

using namespace keys;

class UpdateQuestionTest : public DialogTest {};

TEST_F(UpdateQuestionTest, AnswersAndPanel) {
  struct Case {
    std::vector<std::string> keys;
    BoxAnswer answer;
  } cases[] = {{{TAB, ENTER}, ANSWER_NO}, {{"y"}, ANSWER_YES}};
  for (const Case &c : cases) {
    dialogtextreset();
    script(c.keys);
    EXPECT_EQ(yesnobox(ed, "Update Available", "Download and apply new update?"), c.answer);
  }
  // The rows are searched for instead of fixed, on the page that the last case left displayed; 0
  // means not found.
  int32 title = 0, buttons = 0;
  for (int32 r = 1; r <= 25; r++) {
    std::string row = shown(r, 1, 80);
    if (row.find(" Update Available ") != std::string::npos) title = r;
    if (row.find("< Yes >") != std::string::npos && row.find("< No >") != std::string::npos) buttons = r;
  }
  ASSERT_GT(title, 0);
  // Title and buttons must be found in this order before their rows are used to measure the panel.
  ASSERT_GT(buttons, title);
  // The panel's corners on the title row: 32 columns inside.
  std::string top = shown(title, 1, 80);
  size_t left = top.find('\xda'), right = top.find('\xbf');
  ASSERT_NE(left, std::string::npos);
  // The 32 columns are two more than the message's 30 characters.
  EXPECT_EQ(right - left - 1, 32u);
  // The string index left counts from 0 and screen columns from 1, hence the + 1. The panel's
  // lower left corner must come directly under the buttons.
  EXPECT_EQ((uint8)cellchar(0, buttons + 1, (int32)left + 1), 0xc0) << "the buttons on the last inner row";
}

}  // namespace
