// updatecontrol on each kind: keys on the focused control, presses on the one
// under the pointer, access letters, and the list's scroll-bar presses.
#include "editor/harness/dialog_test.h"

namespace {

using namespace keys;

// The panel of every case: corner (10, 5), interior 40 x 12.
// Text box: cy 2, the text line on row 7 from column 14, the frame on columns
// 12 to 49 and rows 6 to 8. List: cy 1, cw 20, ch 4: frame columns 12 to 33,
// rows 6 to 11, items on rows 7 to 10, the scroll bar in column 33. Buttons:
// cy 10 on row 15; "< Yes >" on columns 20 to 26, "< No >" on 35 to 40. Check
// box: cy 3 on row 8, "[ ] " from column 12 and the label "Match Case" to 25.
struct Case {
  const char *name;
  int32 kind;
  std::string text;  // the text, items or buttons
  std::string label;
  int32 selected;  // list and check box: selected; text box: scroll (before the draw)
  int32 focusoffset;
  std::string key, altletter;
  int32 pressed, held, column, row;
  // Expected: selected (text box: scroll), focus as an offset from the
  // control's first stop (99: unchanged), info, the text (text box: its text;
  // list: searchtext; "*": not checked) and the key afterwards ("": unchanged).
  int32 value, focus, info;
  std::string after, keyafter;
};

const std::string TEN = std::string("one\0two\0three\0four\0five\0six\0seven\0eight\0nine\0ten", 48);
const std::string LETTERS = std::string("..\0A:\0Banana\0beta\0Cherry", 24);
const std::string YESNO = std::string("#Yes\0#No", 8);

const Case cases[] = {
    // Text box holding ABC.
    {"backspace", 1, "ABC", "", 3, 0, BACKSPACE, "", 0, 0, 0, 0, 2, 99, 0, "AB", ""},
    {"home", 1, "AB", "", 2, 0, HOME, "", 0, 0, 0, 0, 0, 99, 0, "AB", ""},
    {"del", 1, "AB", "", 0, 0, DEL, "", 0, 0, 0, 0, 0, 99, 0, "B", ""},
    {"del at end", 1, "AB", "", 2, 0, DEL, "", 0, 0, 0, 0, 2, 99, 0, "AB", ""},
    {"left at 0", 1, "B", "", 0, 0, LEFT, "", 0, 0, 0, 0, 0, 99, 0, "B", ""},
    {"right at end", 1, "B", "", 1, 0, RIGHT, "", 0, 0, 0, 0, 1, 99, 0, "B", ""},
    {"end", 1, "B", "", 0, 0, END, "", 0, 0, 0, 0, 1, 99, 0, "B", ""},
    {"code above 126", 1, "B", "", 1, 0, std::string(1, (char)200), "", 0, 0, 0, 0, 1, 99, 0, "B", ""},
    {"insert", 1, "ABC", "", 1, 0, "x", "", 0, 0, 0, 0, 2, 99, 0, "AxBC", ""},
    {"unfocused", 1, "ABC", "", 1, 1, "x", "", 0, 0, 0, 0, 1, 99, 0, "ABC", ""},
    {"press on border", 1, "ABC", "", 1, 1, "x", "", 1, 1, 20, 6, 1, 0, 0, "ABC", ""},
    {"press past the text", 1, "ABC", "", 1, 1, "x", "", 1, 1, 24, 7, 3, 0, 0, "ABC", ""},
    {"press on the text", 1, "ABC", "", 3, 0, "\xff", "", 1, 1, 15, 7, 1, 0, 0, "ABC", ""},
    {"press outside", 1, "ABC", "", 1, 1, "x", "", 1, 1, 51, 7, 1, 99, 0, "ABC", ""},
    {"access letter", 1, "ABC", "Find #What", 1, 2, "\xff", "W", 0, 0, 0, 0, 1, 0, 0, "ABC", ""},
    // List of ten items, ch 4.
    {"down unhides", 2, TEN, "", -3, 0, DOWN, "", 0, 0, 0, 0, 3, 99, 0, "three", ""},
    {"down", 2, TEN, "", 3, 0, DOWN, "", 0, 0, 0, 0, 4, 99, 0, "four", ""},
    {"up unhides", 2, TEN, "", -3, 0, UP, "", 0, 0, 0, 0, 3, 99, 0, "three", ""},
    {"up at 1", 2, TEN, "", 1, 0, UP, "", 0, 0, 0, 0, 1, 99, 0, "one", ""},
    {"down at end", 2, TEN, "", 10, 0, DOWN, "", 0, 0, 0, 0, 10, 99, 0, "ten", ""},
    {"page down", 2, TEN, "", 9, 0, PGDN, "", 0, 0, 0, 0, 10, 99, 0, "ten", ""},
    {"page up", 2, TEN, "", 3, 0, PGUP, "", 0, 0, 0, 0, 1, 99, 0, "one", ""},
    {"page up unhides and moves", 2, TEN, "", -8, 0, PGUP, "", 0, 0, 0, 0, 5, 99, 0, "five", ""},
    {"ctrl end", 2, TEN, "", 5, 0, CTRLEND, "", 0, 0, 0, 0, 10, 99, 0, "ten", ""},
    {"ctrl home", 2, TEN, "", 5, 0, CTRLHOME, "", 0, 0, 0, 0, 1, 99, 0, "one", ""},
    {"unfocused keys", 2, TEN, "", 5, 1, DOWN, "", 0, 0, 0, 0, -5, 99, 0, "", ""},
    {"hidden, no key", 2, TEN, "", -5, 0, "\xff", "", 0, 0, 0, 0, -5, 99, 0, "", ""},
    // First letters: the first item not below the letter.
    {"letter b", 2, LETTERS, "", 1, 0, "b", "", 0, 0, 0, 0, 3, 99, 0, "Banana", ""},
    {"letter b again", 2, LETTERS, "", 3, 0, "b", "", 0, 0, 0, 0, 3, 99, 0, "Banana", ""},
    {"letter z", 2, LETTERS, "", 3, 0, "z", "", 0, 0, 0, 0, 3, 99, 0, "Banana", ""},
    {"letter a", 2, LETTERS, "", 5, 0, "a", "", 0, 0, 0, 0, 2, 99, 0, "A:", ""},
    {"letter c", 2, LETTERS, "", 1, 0, "C", "", 0, 0, 0, 0, 5, 99, 0, "Cherry", ""},
    // Presses.
    {"press on the highlighted item", 2, TEN, "", 2, 0, "\xff", "", 1, 1, 20, 8, 2, 0, 1, "two", ""},
    {"press on a hidden item", 2, TEN, "", -2, 0, "\xff", "", 1, 1, 20, 8, 2, 0, 0, "two", ""},
    {"press on another item", 2, TEN, "", 2, 1, "\xff", "", 1, 1, 20, 10, 4, 0, 0, "", ""},
    {"press below the last item", 2, std::string("A\0B", 3), "", 1, 0, "\xff", "", 1, 1, 20, 10, 2, 0, 0, "B", ""},
    {"press on the border", 2, TEN, "", 2, 1, "\xff", "", 1, 1, 12, 8, -2, 0, 0, "", ""},
    // The scroll bar: arrows and the track, only while focused.
    {"up arrow", 2, TEN, "", 5, 0, "\xff", "", 1, 1, 33, 7, 4, 0, 0, "four", UP},
    {"up arrow unfocused", 2, TEN, "", 5, 1, "\xff", "", 1, 1, 33, 7, -5, 0, 0, "", ""},
    {"down arrow held", 2, TEN, "", 5, 0, "\xff", "", 0, 1, 33, 10, 6, 99, 0, "six", DOWN},
    {"track below the thumb", 2, TEN, "", 1, 0, "\xff", "", 0, 1, 33, 9, 4, 99, 0, "four", PGDN},
    {"track above the thumb", 2, TEN, "", 10, 0, "\xff", "", 0, 1, 33, 8, 7, 99, 0, "seven", PGUP},
    {"on the thumb", 2, TEN, "", 10, 0, "\xff", "", 0, 1, 33, 9, 10, 99, 0, "ten", ""},
    {"held over the items", 2, TEN, "", 5, 0, "\xff", "", 0, 1, 20, 8, 5, 99, 0, "five", ""},
    // Button row.
    {"letter N", 3, YESNO, "", 0, -1, "\xff", "N", 0, 0, 0, 0, 0, 1, 2, "*", ""},
    {"enter on the first button", 3, YESNO, "", 0, 0, ENTER, "", 0, 0, 0, 0, 0, 99, 1, "*", ""},
    {"enter on the second button", 3, YESNO, "", 0, 1, ENTER, "", 0, 0, 0, 0, 0, 99, 2, "*", ""},
    {"enter elsewhere", 3, YESNO, "", 0, -1, ENTER, "", 0, 0, 0, 0, 0, 99, 0, "*", ""},
    {"space on a focused button", 3, YESNO, "", 0, 0, SPACE, "", 0, 0, 0, 0, 0, 99, 0, "*", ""},
    {"press on <", 3, YESNO, "", 0, 1, "\xff", "", 1, 1, 20, 15, 0, 0, 1, "*", ""},
    {"press on >", 3, YESNO, "", 0, 0, "\xff", "", 1, 1, 40, 15, 0, 1, 2, "*", ""},
    {"press after the row", 3, YESNO, "", 0, 0, "\xff", "", 1, 1, 41, 15, 0, 99, 0, "*", ""},
    {"press in a gap", 3, YESNO, "", 0, 0, "\xff", "", 1, 1, 27, 15, 0, 99, 0, "*", ""},
    {"press on another row", 3, YESNO, "", 0, 0, "\xff", "", 1, 1, 20, 14, 0, 99, 0, "*", ""},
    {"later label wins", 3, std::string("#Ab\0#ac", 7), "", 0, 0, "\xff", "A", 0, 0, 0, 0, 0, 1, 2, "*", ""},
    // Check box.
    {"press on the label", 4, "", "#Match Case", 0, 1, "\xff", "", 1, 1, 25, 8, 1, 0, 0, "*", ""},
    {"press past the label", 4, "", "#Match Case", 0, 1, "\xff", "", 1, 1, 26, 8, 0, 99, 0, "*", ""},
    {"up on a set box", 4, "", "#Match Case", 1, 0, UP, "", 0, 0, 0, 0, 1, 99, 0, "*", ""},
    {"down", 4, "", "#Match Case", 1, 0, DOWN, "", 0, 0, 0, 0, 0, 99, 0, "*", ""},
    {"space on 2", 4, "", "#Match Case", 2, 0, SPACE, "", 0, 0, 0, 0, 0, 99, 0, "*", ""},
    {"space", 4, "", "#Match Case", 0, 0, SPACE, "", 0, 0, 0, 0, 1, 99, 0, "*", ""},
    {"space unfocused", 4, "", "#Match Case", 0, 1, SPACE, "", 0, 0, 0, 0, 0, 99, 0, "*", ""},
    {"letter M", 4, "", "#Match Case", 0, 1, "\xff", "M", 0, 0, 0, 0, 0, 0, 0, "*", ""},
};

class ControlInputTest : public DialogTest {};

TEST_F(ControlInputTest, Table) {
  host.timerstep = 0.03;  // the scroll-bar presses wait for two TIMER changes
  const int32 first = 5;  // the control's first focus stop
  for (const Case &t : cases) {
    dialogtextreset();
    DialogControl c;
    c.x = 10, c.y = 5, c.w = 40, c.h = 12;
    c.kind = t.kind;
    c.cy = t.kind == 1 ? 2 : t.kind == 2 ? 1 : t.kind == 3 ? 10 : 3;
    if (t.kind == 2) c.cw = 20, c.ch = 4;
    if (t.kind != 4) c.text = dialogtextadd(t.text);
    if (!t.label.empty()) c.label = dialogtextadd(t.label);
    if (t.kind == 1) c.scroll = t.selected;
    else c.selected = t.selected;
    c.focusoffset = t.focusoffset;
    int32 focusnumber = first;
    drawcontrol(ed, c, focusnumber);
    int32 focus = first + t.focusoffset, info = 0;
    std::string key = t.key;
    DialogInput in{focus, key, t.altletter, t.held, t.pressed, 0, t.column, t.row, info};
    focusnumber = first;
    updatecontrol(ed, c, focusnumber, t.focusoffset, in);
    EXPECT_EQ(focusnumber, first + (t.kind == 3 ? 2 : 1)) << t.name;
    EXPECT_EQ(t.kind == 1 ? c.scroll : c.selected, t.value) << t.name;
    EXPECT_EQ(focus - first, t.focus == 99 ? t.focusoffset : t.focus) << t.name;
    EXPECT_EQ(info, t.info) << t.name;
    if (t.after != "*") {
      EXPECT_EQ(dialogtext(t.kind == 1 ? c.text : c.searchtext), t.after) << t.name;
    }
    EXPECT_EQ(key, t.keyafter.empty() ? t.key : t.keyafter) << t.name;
  }
}

TEST_F(ControlInputTest, OtherKindsDoNothing) {
  for (int32 kind : {0, 5, -1}) {
    DialogControl c;
    c.kind = kind;
    int32 focusnumber = 3, focus = 3, info = 0;
    std::string key = ENTER;
    DialogInput in{focus, key, "A", 1, 1, 0, 1, 1, info};
    drawcontrol(ed, c, focusnumber);
    updatecontrol(ed, c, focusnumber, 0, in);
    EXPECT_EQ(focusnumber, 3);
    EXPECT_EQ(info, 0);
  }
}

}  // namespace
