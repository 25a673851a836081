// Check boxes: "[X] " or "[ ] " and a label; a press, Space, Up and Down set
// or clear them.
#include "editor/toolkit/toolkit.h"

// The state is kept in selected as 0 or 1. Drawing sets the default cx that the hit test in
// updatecheckbox then uses, and places the cursor between the brackets when focused.
void drawcheckbox(Editor &ed, DialogControl &c) {
  if (c.cx == 0) c.cx = 2;
  int32 X = c.x + c.cx, Y = c.y + c.cy;
  ed.host->color(0, 7);
  printat(ed, Y, X, c.selected ? "[X] " : "[ ] ");
  if (c.label) printlabel(ed, dialogtext(c.label));
  ed.host->color(0, 7);
  if (c.focusoffset == 0) {
    c.cursorx = X + 1;
    c.cursory = Y;
  }
}

void updatecheckbox(Editor &ed, DialogControl &c, int32 focusnumber, int32 focusoffset, DialogInput &in) {
  auto toggle = [&] {
    if (++c.selected > 1) c.selected = 0;
  };
  int32 X1 = c.x + c.cx;
  // The last column is inclusive: X1 = 10 with a five-character label gives 10 to 18.
  int32 X2 = c.label ? X1 + 3 + labellength(dialogtext(c.label)) : X1 + 2;
  if (in.mousepressed && in.mouserow == c.y + c.cy && in.mousecolumn >= X1 && in.mousecolumn <= X2) {
    in.focus = focusnumber;
    toggle();
  }
  if (focusoffset == 0) {
    if (in.key == std::string("\0\x48", 2)) c.selected = 1;
    else if (in.key == std::string("\0\x50", 2)) c.selected = 0;
    else if (in.key == " ") toggle();
  }
  // The access letter only moves the focus; the state stays as it was.
  if (!in.altletter.empty() && c.label && accessletter(dialogtext(c.label)) == in.altletter[0]) in.focus = focusnumber;
}
