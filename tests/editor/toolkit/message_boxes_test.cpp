// The one-button boxes: their place on the screen, what closes them and what
// only redraws them, and the editor's error box.
#include "editor/harness/dialog_test.h"
#include "runtime/runtime.h"

namespace {

using namespace keys;

class MessageBoxTest : public DialogTest {};

TEST_F(MessageBoxTest, NotFoundBoxLayout) {
  // Page 3 holds the editor's screen; the box stands over it, not over page 0.
  host.pages(0, 0);
  host.color(7, 0);
  printat(ed, 12, 1, std::string(80, 'z'));
  host.pages(3, 0);
  int32 cursorrow = 0, cursorcolumn = 0;
  script({TAB, ENTER});
  notfoundbox(ed);
  EXPECT_EQ(shown(10, 31, 51), "\xda" + std::string(19, '\xc4') + "\xbf");
  EXPECT_EQ(shown(12, 34, 48), "Match not found");
  EXPECT_EQ(shown(12, 32, 33), "  ");
  EXPECT_EQ(shown(14, 38, 43), "< OK >");
  EXPECT_EQ(shownattr(14, 38), 15 + 16 * 7) << "the focused button's brackets are bright";
  EXPECT_EQ(shownattr(14, 40), 0 + 16 * 7);
  EXPECT_EQ(shownattr(11, 52), 8) << "shadow";
  EXPECT_EQ(shown(12, 1, 10), rowtext(12, 1, 10)) << "page 3 under the box";
  host.pages(0, 0);
  cursorrow = func_csrlin();
  cursorcolumn = func_pos(0);
  host.pages(3, 0);
  EXPECT_EQ(cursorrow, 14);
  EXPECT_EQ(cursorcolumn, 40);
}

TEST_F(MessageBoxTest, OkBoxWidths) {
  struct Case {
    std::string message;
    int32 left, right, button;
  };
  const Case cases[] = {
      {"IDE module error", 30, 51, 38},   // width 20
      {"File access error", 30, 52, 38},  // width 21: (21 - 8) \ 2 = 6 blanks before the button
      {"Match not found", 31, 51, 38},
  };
  for (const Case &c : cases) {
    script({ENTER});
    okbox(ed, c.message);
    EXPECT_EQ(cellchar(0, 10, c.left), 0xda) << c.message;
    EXPECT_EQ(cellchar(0, 10, c.right), 0xbf) << c.message;
    EXPECT_EQ(shown(12, c.left + 3, c.left + 2 + (int32)c.message.size()), c.message);
    EXPECT_EQ(shown(14, c.button, c.button + 5), "< OK >") << c.message;
  }
}

TEST_F(MessageBoxTest, WhatClosesTheBox) {
  struct Case {
    std::vector<std::string> keys;
    int32 keysleft;  // keys not read when the box closed
  };
  const Case cases[] = {
      {{ESC, "x"}, 1},
      {{ENTER, "x"}, 1},
      {{TAB, SHIFTTAB, "n", "y", alt('O'), UP, ENTER, "x"}, 1},  // all but Enter only redraw
  };
  for (const Case &c : cases) {
    script(c.keys);
    okbox(ed, "Change Complete");
    EXPECT_EQ((int32)host.keys.size(), c.keysleft);
  }
  // A press on the button closes at the press; one on the panel does not.
  script({});
  host.mouse = {{45, 13, 1, 0, 0}, {45, 13, 0, 0, 0}, {41, 14, 1, 0, 0}};
  changedonebox(ed);
  EXPECT_TRUE(host.mouse.empty());
  host.mouse = {{41, 14, 0, 0, 0}, {44, 14, 1, 0, 0}, {44, 14, 0, 0, 0}};
  EXPECT_THROW(changedonebox(ed), WaitedTooLong) << "column 44 is past the button";
}

TEST_F(MessageBoxTest, TheBoxRedrawsOnceAtOnceWithBrightLetters) {
  // The Alt state counts as held from the first wait, so the box is drawn
  // twice before it waits, and the box leaves page 1 active.
  script({});
  host.idlelimit = 1;
  ed.menus.showaccessletters = 0;
  EXPECT_THROW(okbox(ed, "Match not found"), WaitedTooLong);
  EXPECT_EQ(ed.menus.showaccessletters, 1);
  script({ENTER});
  okbox(ed, "Match not found");
  EXPECT_EQ(cellchar(1, 12, 34), 'M') << "page 1 stays active";
}

TEST_F(MessageBoxTest, EditorErrorBoxRestoresTheEditorsScreen) {
  ed.program.textchanged = 0;
  ed.link.editorerrorcode = 3;
  ed.link.editorrequest = editorrequestof(REQUEST_EDITORERROR);
  script({ENTER});
  host.idlelimit = 0;
  host.closeafterwaits = 0;
  EXPECT_THROW(editormain(ed), ProgramEnded);
  EXPECT_TRUE(host.keys.empty()) << "the box took the Enter";
  EXPECT_EQ(dialogtextcount(), 0);
  EXPECT_EQ(shown(12, 33, 49), rowtext(12, 33, 49)) << "page 3 back on display";
  EXPECT_EQ(ed.link.editorerrorcode, 1);
  // The drawing step after a request empties the pool whatever a failed dialog left.
  for (int32 k = 0; k < 900; k++) dialogtextadd("left over");
  ed.link.editorerrorcode = 0;
  ed.link.editorrequest = editorrequestof(REQUEST_CHECKPASSED);
  host.waits = 0;
  EXPECT_THROW(editormain(ed), ProgramEnded);
  EXPECT_EQ(dialogtextcount(), 0);
}

TEST_F(MessageBoxTest, MessageBoxWithTitle) {
  host.pages(0, 0);
  printat(ed, 1, 1, "under");
  host.pages(3, 0);
  script({ENTER});
  messagebox(ed, "Update", "No new updates available.");
  // Width 27: x = 40 - 13 = 27; the text from x + 2; the title centred on the window.
  EXPECT_EQ(shown(12, 29, 53), "No new updates available.");
  EXPECT_EQ(shown(10, 37, 44), " Update ") << "from column 40 - (8 - 1) \\ 2";
  EXPECT_EQ(shown(1, 1, 5), "under") << "no PCOPY 3, 0 first";
  // A title longer than the text widens the box to 18 + 4: x = 40 - 11.
  script({ESC});
  messagebox(ed, "About this system!", "ZELV");
  EXPECT_EQ(cellchar(0, 10, 29), 0xda);
  EXPECT_EQ(cellchar(0, 10, 52), 0xbf);
}

}  // namespace
