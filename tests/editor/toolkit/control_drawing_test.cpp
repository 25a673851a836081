// drawcontrol: the completed defaults, what each kind shows, where it puts the
// cursor and how many focus stops it counts.
#include "editor/harness/dialog_test.h"

namespace {

class ControlDrawingTest : public DialogTest {
 protected:
  // A control on the panel with corner (10, 5) and interior 40 x 12.
  DialogControl control(int32 kind, int32 cy) {
    DialogControl c;
    c.x = 10, c.y = 5, c.w = 40, c.h = 12;
    c.kind = kind;
    c.cy = cy;
    return c;
  }
  int32 draw(DialogControl &c, int32 focusoffset) {
    c.focusoffset = focusoffset;
    c.cursorx = c.cursory = 0;
    int32 focusnumber = 4;
    drawcontrol(ed, c, focusnumber);
    return focusnumber - 4;
  }
};

TEST_F(ControlDrawingTest, EmptyList) {
  DialogControl c = control(CONTROL_LIST, 1);
  EXPECT_EQ(draw(c, 0), 1);
  EXPECT_EQ(std::vector<int32>({c.cx, c.cw, c.ch, c.selected, c.scroll, c.lastitem}),
            std::vector<int32>({2, 36, 10, -1, 1, 0}));
  EXPECT_NE(c.text, 0);
  EXPECT_NE(c.searchtext, 0);
  EXPECT_EQ(c.cursorx, 0) << "no item, no cursor";
  // Frame columns 12 to 49, rows 6 to 17; the bar on column 49.
  EXPECT_EQ(host.screenchar(6, 12), 0xda);
  EXPECT_EQ(host.screenchar(17, 49), 0xd9);
  EXPECT_EQ(host.screenchar(7, 49), 24);
  EXPECT_EQ(host.screenchar(16, 49), 25);
  EXPECT_EQ(host.screenchar(8, 49), 176);
}

TEST_F(ControlDrawingTest, ListViewFollowsTheSelection) {
  std::string items;
  for (int32 k = 1; k <= 30; k++) items += "item" + std::to_string(k) + std::string(1, '\0');
  DialogControl c = control(CONTROL_LIST, 1);
  c.text = dialogtextadd(items);
  c.label = dialogtextadd("#Files");
  c.selected = 25;
  c.scroll = 1;
  draw(c, 0);
  EXPECT_EQ(c.lastitem, 30) << "a final CHR$(0) adds no item";
  EXPECT_EQ(c.scroll, 16);
  EXPECT_EQ(rowtext(16, 13, 20), " item25 ") << "item 25 on the bottom row";
  EXPECT_EQ(host.screenattr(16, 13), 7) << "highlighted";
  EXPECT_EQ(host.screenattr(15, 13), 0 + 16 * 7);
  EXPECT_EQ(std::vector<int32>({c.cursorx, c.cursory}), std::vector<int32>({14, 16}));
  // The label centred on the top border: H = 19, L = 5, from 12 + 19 - 3 - 1.
  EXPECT_EQ(rowtext(6, 27, 33), " Files ");
  c.selected = 3;
  draw(c, 0);
  EXPECT_EQ(c.scroll, 3);
  EXPECT_EQ(rowtext(7, 13, 19), " item3 ");
  // Unfocused: the item is kept but not highlighted; the bar still shows it.
  c.selected = 4;
  draw(c, 1);
  EXPECT_EQ(c.selected, -4);
  EXPECT_EQ(c.cursorx, 0);
  for (int32 row = 7; row <= 16; row++) EXPECT_EQ(host.screenattr(row, 13), 0 + 16 * 7) << row;
  EXPECT_EQ(host.screenchar(9, 49), 219) << "thumb for position 4 of 30: 7 + 2 + INT(3 / 29 * 6)";
}

TEST_F(ControlDrawingTest, ItemsAreCutToTheWidth) {
  DialogControl c = control(CONTROL_LIST, 1);
  c.cw = 6;
  c.ch = 2;
  c.text = dialogtextadd(std::string("abcdefgh\0\0", 10));
  draw(c, 0);
  EXPECT_EQ(c.lastitem, 2) << "two CHR$(0) at the end: an empty last item";
  EXPECT_EQ(rowtext(7, 13, 19), " abcde\x18") << "the bar stands on the right border";
}

TEST_F(ControlDrawingTest, TextBoxViewFollowsTheCursor) {
  std::string text = "abcdefghijklmnopqrstuvwxy";  // 25 characters
  struct Case {
    int32 scroll, focusoffset;
    std::string shown;
    int32 cursor;  // column, 0: none
  };
  // cx 2, cw 10: the frame on columns 12 to 25, the text from column 14.
  const Case cases[] = {
      {25, 0, "pqrstuvwxy", 24},  // characters 16 to 25, the cursor after them
      {4, 0, "abcdefghij", 18},   // before the fifth
      {25, 1, "abcdefghij", 0},
      {40, 0, "pqrstuvwxy", 24},  // clamped to the length
  };
  for (const Case &t : cases) {
    DialogControl c = control(CONTROL_TEXT, 2);
    c.cw = 10;
    c.text = dialogtextadd(text);
    c.scroll = t.scroll;
    EXPECT_EQ(draw(c, t.focusoffset), 1);
    EXPECT_EQ(rowtext(7, 14, 23), t.shown) << t.scroll;
    EXPECT_EQ(c.cursorx, t.cursor) << t.scroll;
    EXPECT_LE(c.scroll, 25);
  }
  // With a label: "Find What:" from column 12, the frame one blank after it,
  // and the default width ends the frame on column x + w - 1 = 49.
  host.cls();
  DialogControl c = control(CONTROL_TEXT, 2);
  c.label = dialogtextadd("Find #What");
  draw(c, 0);
  EXPECT_EQ(rowtext(7, 12, 22), "Find What: ");
  EXPECT_EQ(host.screenchar(6, 23), 0xda);
  EXPECT_EQ(host.screenchar(6, 49), 0xbf);
  EXPECT_EQ(c.cw, 23);
  EXPECT_EQ(std::vector<int32>({c.cursorx, c.cursory}), std::vector<int32>({25, 7}));
}

TEST_F(ControlDrawingTest, ButtonRow) {
  DialogControl c = control(CONTROL_BUTTONS, 10);
  c.cw = 40;
  c.text = dialogtextadd(std::string("#OK\0#Cancel", 11));
  c.defaultbutton = 1;
  // G = (40 - 8 - 8) \ 3 = 8: the first button on 20 to 25, the second's "<" on 34.
  EXPECT_EQ(draw(c, 1), 2);
  EXPECT_EQ(rowtext(15, 12, 43), std::string(8, ' ') + "< OK >" + std::string(8, ' ') + "< Cancel >");
  EXPECT_EQ(std::vector<int32>({c.cursorx, c.cursory}), std::vector<int32>({36, 15}));
  EXPECT_EQ(host.screenattr(15, 34), 15 + 16 * 7);
  EXPECT_EQ(host.screenattr(15, 20), 0 + 16 * 7);
  // Focus elsewhere: the default button is highlighted, no cursor.
  draw(c, -2);
  EXPECT_EQ(host.screenattr(15, 20), 15 + 16 * 7);
  EXPECT_EQ(host.screenattr(15, 25), 15 + 16 * 7);
  EXPECT_EQ(host.screenattr(15, 34), 0 + 16 * 7);
  EXPECT_EQ(c.cursorx, 0);
  c.defaultbutton = 0;
  draw(c, 5);
  EXPECT_EQ(host.screenattr(15, 20), 0 + 16 * 7);
  // A row without text gets "OK"; cx 0 and cw 0 take the panel's width.
  DialogControl ok = control(CONTROL_BUTTONS, 4);
  EXPECT_EQ(draw(ok, 0), 1);
  EXPECT_EQ(dialogtext(ok.text), "OK");
  EXPECT_EQ(std::vector<int32>({ok.cx, ok.cw}), std::vector<int32>({2, 38}));
}

TEST_F(ControlDrawingTest, CheckBoxAndOtherKinds) {
  DialogControl c = control(CONTROL_CHECK, 3);
  c.selected = 2;
  c.label = dialogtextadd("#Match Case");
  EXPECT_EQ(draw(c, 0), 1);
  EXPECT_EQ(rowtext(8, 12, 25), "[X] Match Case");
  EXPECT_EQ(std::vector<int32>({c.cursorx, c.cursory}), std::vector<int32>({13, 8}));
  c.selected = 0;
  draw(c, 1);
  EXPECT_EQ(rowtext(8, 12, 15), "[ ] ");
  EXPECT_EQ(c.cursorx, 0);
  for (int32 kind : {0, 5}) {
    DialogControl other = control(kind, 3);
    host.cls();
    EXPECT_EQ(draw(other, 0), 0);
    EXPECT_EQ(rowtext(8, 1, 80), std::string(80, ' '));
  }
}

}  // namespace
