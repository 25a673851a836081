// The text window: the visible part of the program drawn into the frame on
// page 3, with the error line, unprintable characters and the selection in
// their colours, both scroll bars, the line:column field and the text cursor.
#include "editor/editor.h"
#include <vector>

namespace {

struct Cell {
  char c;
  int32 fg, bg;
};

// Keeps the cursor inside the view; it lands on the window's edge it had left by.
void followcursor(Editor &ed) {
  int32 W = ed.settings.editorwidth, H = ed.settings.editorheight;
  if (ed.view.cursorx < ed.view.viewx) ed.view.viewx = ed.view.cursorx;
  if (ed.view.cursory < ed.view.viewy) ed.view.viewy = ed.view.cursory;
  if (ed.view.cursorx - ed.view.viewx >= W - 2) ed.view.viewx = ed.view.cursorx - W + 3;
  if (ed.view.cursory - ed.view.viewy >= H - 8) ed.view.viewy = ed.view.cursory - H + 9;
}

// Prints a row of cells, one PRINT per run of equal colours.
void printcells(Editor &ed, int32 row, const std::vector<Cell> &cells) {
  size_t i = 0;
  while (i < cells.size()) {
    size_t j = i;
    std::string run;
    while (j < cells.size() && cells[j].fg == cells[i].fg && cells[j].bg == cells[i].bg) run += cells[j++].c;
    ed.host->color(cells[i].fg, cells[i].bg);
    printat(ed, row, 2 + (int32)i, run);
    i = j;
  }
}

void drawlinecolumn(Editor &ed) {
  int32 W = ed.settings.editorwidth, H = ed.settings.editorheight;
  ed.host->color(0, 3);
  printat(ed, H, W - 15, std::string(10, ' ') + ":" + std::string(5, ' '));
  if (ed.view.cursorx <= 99999) printat(ed, H, W - 4, std::to_string(ed.view.cursorx));
  std::string line = std::to_string(ed.view.cursory);
  printat(ed, H, W - 5 - (int32)line.size(), line);
}

}  // namespace

void drawtextwindow(Editor &ed) {
  int32 W = ed.settings.editorwidth, H = ed.settings.editorheight;
  followcursor(ed);
  int32 top = std::min(ed.view.selecty, ed.view.cursory), bottom = std::max(ed.view.selecty, ed.view.cursory);
  int32 left = std::min(ed.view.selectx, ed.view.cursorx), right = std::max(ed.view.selectx, ed.view.cursorx);
  int32 columns = W - 2;
  for (int32 y = 0; y <= H - 9; y++) {
    int32 l = ed.view.viewy + y;
    int32 bg = (l == ed.program.shownerrorline && ed.view.cursory != l) ? 4 : 1;
    std::string text;
    if (l <= ed.text.linecount) text = bas::mid(buffergetline(ed, l), ed.view.viewx, columns);
    text.resize((size_t)columns, ' ');
    std::vector<Cell> cells((size_t)columns);
    for (int32 j = 0; j < columns; j++) {
      char c = text[(size_t)j];
      bool unprintable = ed.link.unprintablechar[(unsigned char)c] != 0;
      cells[(size_t)j] = unprintable ? Cell{'?', 0, bg} : Cell{c, 7, bg};
    }
    if (ed.view.selecting && top <= l && l <= bottom) {
      bool oneline = top == bottom;
      bool lowerendincolumn1 = l == bottom && ed.view.cursory > top && ed.view.cursorx == 1;
      for (int32 j = 0; j < columns; j++) {
        int32 c = ed.view.viewx + j;
        bool selected = oneline ? (left <= c && c < right) : !lowerendincolumn1;
        if (!selected) continue;
        Cell &cell = cells[(size_t)j];
        cell = cell.fg == 0 ? Cell{'?', 0, 7} : Cell{cell.c, 1, 7};
      }
    }
    printcells(ed, y + 3, cells);
  }
  ed.host->color(7, 1);
  drawvscrollbar(ed, W, 3, H - 8, ed.view.cursory, ed.text.linecount);
  drawhscrollbar(ed, 2, H - 5, W - 2, ed.view.viewx, 608);
  drawlinecolumn(ed);
  ed.host->pages(0, 0);
  ed.host->locate(ed.view.cursory - ed.view.viewy + 3, ed.view.cursorx - ed.view.viewx + 2);
  ed.host->pages(3, 0);
}
