// List boxes: framed items with a scroll bar on the right border; the cursor
// keys, Page Up and Down, Ctrl+Home and Ctrl+End, first letters, item presses
// and held presses on the scroll bar move the selection.
#include "editor/toolkit/toolkit.h"
#include <cstdlib>

// The sign of selected carries the highlight: a positive number is a highlighted item, a negative
// one keeps the place without highlighting it. Drawing fills in missing sizes, scrolls the
// selection into view and records lastitem, all of which updatelistbox relies on, so it must run
// first. An update handles an item press, then turns a held scroll bar press into a key, and then
// lets the key move the selection.
void drawlistbox(Editor &ed, DialogControl &c) {
  EditorHost &h = *ed.host;
  if (c.cx == 0) c.cx = 2;
  if (c.cw == 0) c.cw = c.w - c.cx - 2;
  if (c.ch == 0) c.ch = c.h - c.cy - 1;
  int32 X = c.x + c.cx, Y = c.y + c.cy;
  h.color(0, 7);
  drawframe(ed, X, Y, c.cw + 2, c.ch + 2);
  if (c.label) {
    const std::string &label = dialogtext(c.label);
    int32 L = labellength(label);
    // Half the frame width is rounded up: cw = 21 gives H = 12, and a five-letter label with its
    // spaces starts at X + 8, centred in 23 columns.
    int32 H = (c.cw + 2) / 2 + ((c.cw + 2) % 2 ? 1 : 0);
    h.locate(Y, X + H - (L + 1) / 2 - 1);
    printlabel(ed, " " + label + " ");
  }
  if (c.selected == 0) c.selected = -1;
  if (c.text == 0) c.text = dialogtextadd("");
  if (c.searchtext == 0) c.searchtext = dialogtextadd("");
  if (c.scroll == 0) c.scroll = 1;
  int32 S = std::abs(c.selected);
  // With ch = 5 and scroll = 1, selecting item 8 sets scroll to 4, so items 4 to 8 show.
  if (S >= c.scroll + c.ch) c.scroll = S - c.ch + 1;
  if (S < c.scroll) c.scroll = S;
  // Losing the focus hides the highlight but keeps the position; S was taken before as the
  // absolute value.
  if (c.focusoffset != 0 && c.selected > 0) c.selected = -c.selected;
  std::vector<std::string> items = dialogitems(dialogtext(c.text));
  int32 row = 0;
  for (int32 n = 1; n <= (int32)items.size(); n++) {
    if (n < c.scroll || row >= c.ch) continue;
    row++;
    if (c.selected == n) h.color(7, 0);
    else h.color(0, 7);
    if (c.focusoffset == 0 && S == n) {
      c.cursorx = X + 2;
      c.cursory = Y + row;
    }
    std::string line = " " + items[(size_t)n - 1];
    line.resize((size_t)(c.cw > 0 ? c.cw : 0), ' ');
    printat(ed, Y + row, X + 1, line);
    // The first item never has a branch part; for the others the leading characters are drawn
    // again with printframeat.
    size_t branch = n > 1 ? std::min((size_t)c.branchwidth, items[(size_t)n - 1].size()) : 0;
    if (branch && line.size() > branch) printframeat(ed, Y + row, X + 2, line.substr(1, branch));
  }
  c.lastitem = (int32)items.size();
  drawvscrollbar(ed, X + c.cw + 1, Y + 1, c.ch, S, c.lastitem);
  h.color(0, 7);
}

void updatelistbox(Editor &ed, DialogControl &c, int32 focusnumber, int32 focusoffset, DialogInput &in) {
  dialogtext(c.searchtext) = "";
  int32 X1 = c.x + c.cx, X2 = X1 + c.cw + 1, Y1 = c.y + c.cy, Y2 = Y1 + c.ch + 1;
  bool onframe = in.mousecolumn >= X1 && in.mousecolumn <= X2 && in.mouserow >= Y1 && in.mouserow <= Y2;
  if (in.mousepressed && onframe) {
    in.focus = focusnumber;
    if (X1 < in.mousecolumn && in.mousecolumn < X2 && Y1 < in.mouserow && in.mouserow < Y2) {
      // With scroll = 4 and the frame's top on row 10, a press on row 12 means item 5.
      int32 I = c.scroll + in.mouserow - Y1 - 1;
      // Info is set only by a press on the item already highlighted, so it is compared before
      // selected changes.
      if (c.selected == I) in.info = 1;
      c.selected = I;
      if (I > c.lastitem) c.selected = c.lastitem;
    }
  }
  if (in.mouseheld && focusoffset == 0 && onframe && in.mousecolumn == X2) {
    std::string press;
    if (Y1 + 1 < in.mouserow && in.mouserow < Y2 - 1) {
      // The call is made for its result, the row to compare with the mouse: a press above it pages
      // up, one below pages down.
      int32 thumb = drawvscrollbar(ed, X2, Y1 + 1, c.ch, std::abs(c.selected), c.lastitem);
      if (in.mouserow < thumb) press = std::string("\0\x49", 2);
      else if (in.mouserow > thumb) press = std::string("\0\x51", 2);
    } else if (in.mouserow == Y1 + 1) {
      press = std::string("\0\x48", 2);
    } else if (in.mouserow == Y2 - 1) {
      press = std::string("\0\x50", 2);
    }
    if (!press.empty()) {
      in.key = press;
      shortdelay(ed);
    }
  }
  if (focusoffset == 0) {
    const std::string &k = in.key;
    int32 code = k.size() == 2 && k[0] == '\0' ? (unsigned char)k[1] : -1;
    int32 &s = c.selected;
    switch (code) {
      case 72:
        // On an unhighlighted selection the first key only turns the highlight on, without moving.
        if (s < 0) s = -s;
        else if (--s < 1) s = 1;
        break;
      case 80:
        if (s < 0) s = -s;
        else if (++s > c.lastitem) s = c.lastitem;
        break;
      case 73:
        if (s < 0) s = -s;
        // A page is one less than the height: from item 12 with ch = 5 the selection goes to 8.
        s -= c.ch - 1;
        if (s < 1) s = 1;
        break;
      case 81:
        if (s < 0) s = -s;
        s += c.ch - 1;
        if (s > c.lastitem) s = c.lastitem;
        break;
      case 119: s = 1; break;
      case 117: s = c.lastitem; break;
    }
    // First letters: the first item whose first character is not below the key's.
    unsigned char first = k.empty() ? 255 : (unsigned char)k[0];
    if (first >= 'a' && first <= 'z') first = (unsigned char)(first - 32);
    // Cursor keys start with a zero byte; turning it into 255 keeps them from matching the first
    // item below and undoing their move.
    unsigned char search = first >= 32 && first <= 126 ? first : 255;
    std::vector<std::string> items = dialogitems(dialogtext(c.text));
    bool matched = false;
    for (int32 n = 1; n <= (int32)items.size(); n++) {
      const std::string &item = items[(size_t)n - 1];
      if (!matched && !item.empty()) {
        unsigned char f = (unsigned char)item[0];
        if (f >= 'a' && f <= 'z') f = (unsigned char)(f - 32);
        // This suits a sorted list: "M" among Apple, Kiwi and Pear selects Pear.
        if (f >= search) {
          s = n;
          matched = true;
        }
      }
      // The comparison follows a possible match, so searchtext ends up as the new selection; with
      // a negative one it stays empty.
      if (s == n) dialogtext(c.searchtext) = item;
    }
  }
  if (!in.altletter.empty() && c.label && accessletter(dialogtext(c.label)) == in.altletter[0]) in.focus = focusnumber;
}
