// Button rows: "< label >" buttons spread over a row with equal gaps; an
// access letter, a press on a button or Enter on the focused one presses it.
#include "editor/toolkit/toolkit.h"

// Drawing and updating both derive the button positions from the same label text and width through
// buttonlayout, then walk X over the same gaps and widths, so a press lands on the button that was
// drawn there. Drawing has to come first, because it fills in a missing position, width or text. A
// row takes one focus stop for each button, and in.info receives the 1-based number of the pressed
// one.
ButtonLayout buttonlayout(const std::string &text, int32 width) {
  ButtonLayout b{1, 0, 0};
  for (char ch : text) {
    if (ch == '\0') b.n++;
    else if (ch != '#') b.visible++;
  }
  // Each button adds four characters of "< " and " >", and the gaps include both ends: "#OK" and
  // "#Cancel" in width 40 give (40 - 8 - 8) / 3 = 8.
  b.gap = (width - b.visible - 4 * b.n) / (b.n + 1);
  return b;
}

namespace {

// The labels as drawn: one per CHR$(0)-separated part, n of them.
std::vector<std::string> buttonlabels(const std::string &text, int32 n) {
  std::vector<std::string> labels = dialogitems(text);
  // dialogitems drops an empty last part, so the padding keeps an entry for each counted button.
  labels.resize((size_t)n);
  return labels;
}

}  // namespace

int32 drawbuttonrow(Editor &ed, DialogControl &c) {
  EditorHost &h = *ed.host;
  if (c.cx == 0) c.cx = 2;
  if (c.cw == 0) c.cw = c.w - c.cx;
  if (c.text == 0) c.text = dialogtextadd("OK");
  const std::string T = dialogtext(c.text);
  ButtonLayout b = buttonlayout(T, c.cw);
  // While the focus is outside the row, the default button is highlighted instead.
  int32 F = c.focusoffset + 1 >= 1 && c.focusoffset + 1 <= b.n ? c.focusoffset + 1 : c.defaultbutton;
  int32 X = c.x + c.cx, Y = c.y + c.cy;
  std::vector<std::string> labels = buttonlabels(T, b.n);
  h.color(0, 7);
  h.locate(Y, X);
  for (int32 k = 1; k <= b.n; k++) {
    const std::string &label = labels[(size_t)k - 1];
    if (b.gap > 0) h.print(std::string((size_t)b.gap, ' '), false);
    X += b.gap;
    h.color(k == F ? 15 : 0, 7);
    h.print("< ", false);
    printlabel(ed, label);
    // Only a button that really has the focus gets the cursor, not a highlighted default.
    if (k == c.focusoffset + 1) {
      c.cursorx = X + 2;
      c.cursory = Y;
    }
    h.color(k == F ? 15 : 0, 7);
    h.print(" >", false);
    h.color(0, 7);
    X += labellength(label) + 4;
  }
  return b.n;
}

int32 updatebuttonrow(Editor &ed, DialogControl &c, int32 focusnumber, int32 focusoffset, DialogInput &in) {
  const std::string T = dialogtext(c.text);
  ButtonLayout b = buttonlayout(T, c.cw);
  if (!in.altletter.empty()) {
    int32 button = 1;
    for (size_t i = 0; i < T.size(); i++) {
      if (T[i] == '\0') {
        button++;
      } else if (i > 0 && T[i - 1] == '#') {
        char letter = T[i] >= 'a' && T[i] <= 'z' ? (char)(T[i] - 32) : T[i];
        if (letter == in.altletter[0]) {
          // The second button's letter gives info 2 and focus focusnumber + 1.
          in.focus = focusnumber + button - 1;
          in.info = button;
        }
      }
    }
  }
  if (in.mousepressed && in.mouserow == c.y + c.cy) {
    std::vector<std::string> labels = buttonlabels(T, b.n);
    int32 X = c.x + c.cx;
    for (int32 k = 1; k <= b.n; k++) {
      X += b.gap;
      int32 width = labellength(labels[(size_t)k - 1]) + 4;
      if (X <= in.mousecolumn && in.mousecolumn < X + width) {
        in.info = k;
        in.focus = focusnumber + k - 1;
      }
      X += width;
    }
  }
  if (focusoffset >= 0 && focusoffset < b.n && in.key == "\r") in.info = focusoffset + 1;
  return b.n;
}
