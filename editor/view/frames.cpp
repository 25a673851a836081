// Single-line boxes, their shadows and the scroll bars: the editor's frame, the
// drop-down menus and the dialog panels all draw with these.
#include "editor/editor.h"
#include <cmath>

namespace {

// Code page 437 positions; they go out through printframeat, so the glyphs hold whatever code page
// the text is shown in.
constexpr char TOPLEFT = (char)218, TOPRIGHT = (char)191, BOTTOMLEFT = (char)192, BOTTOMRIGHT = (char)217;
constexpr char HLINE = (char)196, VLINE = (char)179;
constexpr char TRACK = (char)176, THUMB = (char)219;

// One bar along either axis: ends, track and thumb; vertical when down is true.
int32 drawscrollbar(Editor &ed, bool down, int32 x, int32 y, int32 n, int32 position, int32 maximum) {
  EditorHost &h = *ed.host;
  h.color(0, 7);
  if (n < 1) return 0;
  auto cell = [&](int32 k, char c) {
    if (down) printframeat(ed, y + k, x, std::string(1, c));
    else printframeat(ed, y, x + k, std::string(1, c));
  };
  cell(0, down ? (char)24 : (char)27);
  if (down) {
    for (int32 k = 1; k <= n - 2; k++) cell(k, TRACK);
  } else if (n > 2) {
    // Without the n > 2 test, a bar of one cell would turn n - 2 into a huge unsigned count.
    printframeat(ed, y, x + 1, std::string((size_t)(n - 2), TRACK));
  }
  cell(n - 1, down ? (char)25 : (char)26);
  int32 s = down ? y : x;
  int32 thumb = scrollthumb(s, n, position, maximum);
  // A bar with no room for the thumb to move, or with nothing to scroll, shows bare track, yet the
  // thumb's cell is still returned.
  bool drawn = n >= 4 && !(maximum <= 1);
  if (drawn) cell(thumb - s, THUMB);
  return thumb;
}

}  // namespace

int32 scrollthumb(int32 s, int32 n, int32 position, int32 maximum) {
  int32 m = maximum < 1 ? 1 : maximum;
  int32 p = position < 1 ? 1 : position;
  if (p > m) p = m;
  if (n < 2) return 0;
  if (n == 2) return s;
  if (n == 3) return s + 1;
  // Two track cells: the first half of the range takes one, the rest the other. Position 3 of 5
  // gives exactly 0.5 and so the second.
  if (n == 4) {
    if (m == 1) return s + 1;
    float f = (float)(p - 1) / (float)(m - 1);
    return f < 0.5f ? s + 1 : s + 2;
  }
  if (m == 1) return s + n / 4;
  // The cells beside the arrows are kept for the very first and last positions, so a thumb there
  // means the end is really reached.
  if (p == 1) return s + 1;
  if (p == m) return s + n - 2;
  // Quotient and product each rounded to single precision: in double precision
  // some positions land one cell further.
  volatile float q = (float)(p - 1) / (float)(m - 1);
  // The n - 4 cells between share the other positions. With s 3, n 12 and position 50 of 100, 49 /
  // 99 * 8 is about 3.96, so the thumb stands at 3 + 2 + 3 = 8.
  volatile float product = q * (float)(n - 4);
  return s + 2 + (int32)std::floor(product);
}

int32 drawvscrollbar(Editor &ed, int32 x, int32 y, int32 h, int32 position, int32 maximum) {
  return drawscrollbar(ed, true, x, y, h, position, maximum);
}

int32 drawhscrollbar(Editor &ed, int32 x, int32 y, int32 w, int32 position, int32 maximum) {
  return drawscrollbar(ed, false, x, y, w, position, maximum);
}

// The middle rows are printed with blanks, which erases the interior, so contents must be drawn
// after the frame.
void drawframe(Editor &ed, int32 x, int32 y, int32 w, int32 h) {
  std::string inner((size_t)(w > 2 ? w - 2 : 0), HLINE);
  printframeat(ed, y, x, TOPLEFT + inner + TOPRIGHT);
  std::string middle = VLINE + std::string(inner.size(), ' ') + VLINE;
  for (int32 row = y + 1; row <= y + h - 2; row++) printframeat(ed, row, x, middle);
  printframeat(ed, y + h - 1, x, BOTTOMLEFT + inner + BOTTOMRIGHT);
}

// The shadow lies two columns to the right and one row below. For x 5, y 3, w 10, h 4 it covers
// columns 15 and 16 of rows 4 to 6, then columns 7 to 16 of row 7.
void drawshadowframe(Editor &ed, int32 x, int32 y, int32 w, int32 h) {
  drawframe(ed, x, y, w, h);
  EditorHost &host = *ed.host;
  host.color(8, 0);
  // The shadow keeps each cell's character, and its line drawing, and takes
  // the shadow colours.
  auto shade = [&](int32 row, int32 column) {
    if (column > ed.settings.editorwidth || row > ed.settings.editorheight) return;
    std::string c(1, (char)host.screenchar(row, column));
    if (host.screenlinedrawing(row, column)) printframeat(ed, row, column, c);
    else printat(ed, row, column, c);
  };
  for (int32 row = y + 1; row <= y + h - 1; row++) {
    shade(row, x + w);
    shade(row, x + w + 1);
  }
  for (int32 column = x + 2; column <= x + w + 1; column++) shade(y + h, column);
}

void showmousecursor(Editor &ed) { ed.host->mouseshow(); }

void pollmouse(Editor &ed) {
  EditorHost &h = *ed.host;
  ed.mouse.mousewheel = 0;
  while (h.mouseinput()) {
    int32 x = roundhalfeven(h.mousex()), y = roundhalfeven(h.mousey());
    int32 button = h.mousebutton(1) ? 1 : 0;
    int32 wheel = h.mousewheel();
    // Compared before the new values are stored below. Stopping at a button change keeps a press
    // and its release, both queued, from merging into no click at all; moves with the button up
    // collapse into the last position.
    bool stop =
        (button && (x != ed.mouse.mousex || y != ed.mouse.mousey)) || button != ed.mouse.mousebutton || wheel != 0;
    ed.mouse.mousex = x;
    ed.mouse.mousey = y;
    ed.mouse.mousebutton = button;
    ed.mouse.mousewheel += wheel;
    if (stop) break;
  }
}
