// Text boxes: a framed line of text after an optional label, whose view follows
// the cursor; typing, Backspace, Del and the cursor keys edit it.
#include "editor/toolkit/toolkit.h"

namespace {

// The frame's left column: after the label, its colon and one blank.
int32 framecolumn(const DialogControl &c) {
  int32 x = c.x + c.cx;
  if (c.label) x += labellength(dialogtext(c.label)) + 2;
  return x;
}

}  // namespace

void drawtextbox(Editor &ed, DialogControl &c) {
  if (c.cx == 0) c.cx = 2;
  int32 X = c.x + c.cx, Y = c.y + c.cy;
  ed.host->color(0, 7);
  if (c.label) {
    ed.host->locate(Y, X);
    printlabel(ed, dialogtext(c.label) + ":");
    X = framecolumn(c);
  }
  // The frame is cw + 4 cells wide: two borders and a blank inside each. With the panel at x 10
  // and w 40, cx 2 and no label, X is 12 and cw 34, so the right border stands at column 49.
  if (c.cw == 0) c.cw = (c.x + c.w - 1) - X - 3;
  drawframe(ed, X, Y - 1, c.cw + 4, 3);
  // Index 0 means no text, so the box gets a pool entry of its own, which updatetextbox then edits
  // in place.
  if (c.text == 0) c.text = dialogtextadd("");
  const std::string T = dialogtext(c.text);
  int32 length = (int32)T.size();
  if (c.scroll > length) c.scroll = length;
  std::string shown;
  int32 offset = -1;
  if (length <= c.cw) {
    shown = T;
    offset = c.scroll;
  } else if (c.focusoffset == 0) {
    // s is the first visible character, counted from 1. With cw 10 and scroll 15 it is 6:
    // characters 6 to 15 show, and offset 10 puts the cursor on the blank after them.
    int32 s = c.scroll - c.cw + 1;
    if (s < 1) s = 1;
    shown = T.substr((size_t)(s - 1), (size_t)c.cw);
    offset = c.scroll + 1 - s;
  } else {
    shown = T.substr(0, (size_t)c.cw);
  }
  ed.host->color(0, 7);
  printat(ed, Y, X + 2, shown);
  if (c.focusoffset == 0 && offset >= 0) {
    c.cursorx = X + 2 + offset;
    c.cursory = Y;
  }
}

void updatetextbox(Editor &ed, DialogControl &c, int32 focusnumber, int32 focusoffset, DialogInput &in) {
  int32 X1 = c.x + c.cx, Y = c.y + c.cy;
  int32 F = framecolumn(c);
  if (in.mousepressed && in.mouserow >= Y - 1 && in.mouserow <= Y + 1 && in.mousecolumn >= X1 &&
      in.mousecolumn <= F + c.cw + 3) {
    in.focus = focusnumber;
    // A press on the label or the border only takes the focus; one on the text cells also moves
    // the cursor, at most to the text's end.
    if (in.mouserow == Y && F + 1 < in.mousecolumn && in.mousecolumn < F + c.cw + 2) {
      int32 p = in.mousecolumn - F - 2;
      int32 length = (int32)dialogtext(c.text).size();
      c.scroll = p < length ? p : length;
    }
  }
  if (focusoffset == 0) {
    std::string &T = dialogtext(c.text);
    int32 P = c.scroll;
    const std::string &k = in.key;
    if (k.size() == 1) {
      unsigned char code = (unsigned char)k[0];
      if (code == 8 && P > 0) {
        if (P <= (int32)T.size()) T.erase((size_t)(P - 1), 1);
        P--;
      } else if (code >= 32 && code <= 126) {
        // insert throws on a position past the end, so P is brought into the text first.
        if (P > (int32)T.size()) P = (int32)T.size();
        if (P < 0) P = 0;
        T.insert((size_t)P, 1, (char)code);
        P++;
      }
    } else if (k.size() == 2 && k[0] == '\0') {
      switch ((unsigned char)k[1]) {
        case 83:
          if (P >= 0 && P < (int32)T.size()) T.erase((size_t)P, 1);
          break;
        case 75: P--; break;
        case 77: P++; break;
        case 71: P = 0; break;
        case 79: P = (int32)T.size(); break;
      }
    }
    // Left and Right step without a check of their own: here -1 becomes 0 and length + 1 becomes
    // length.
    if (P < 0) P = 0;
    if (P > (int32)T.size()) P = (int32)T.size();
    c.scroll = P;
  }
  if (!in.altletter.empty() && c.label && accessletter(dialogtext(c.label)) == in.altletter[0]) in.focus = focusnumber;
}
