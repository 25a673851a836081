// The editor's screen: the menu bar, the program and status frames, the status
// line and bars drawn on page 3, and the title row with the program's name.
#include "editor/editor.h"
#include <cmath>

int32 roundhalfeven(double value) { return (int32)std::nearbyint(value); }

void printat(Editor &ed, int32 row, int32 column, const std::string &text) {
  ed.host->locate(row, column);
  ed.host->print(text, false);
}

void printframeat(Editor &ed, int32 row, int32 column, const std::string &text) {
  struct Off {
    EditorHost &host;
    ~Off() { host.linedrawing(false); }
  } off{*ed.host};
  ed.host->linedrawing(true);
  printat(ed, row, column, text);
}

void setupscreen(Editor &ed) {
  EditorHost &h = *ed.host;
  int32 W = ed.settings.editorwidth, H = ed.settings.editorheight;
  buildmenubarline(ed);
  h.pages(3, 0);
  h.viewprint(1, H);
  h.cursorshape(8, 8);
  h.color(0, 7);
  printat(ed, 1, 1, ed.menus.menubarline);
  h.color(7, 1);
  drawframe(ed, 1, 2, W, H - 5);
  drawframe(ed, 1, H - 4, W, 5);
  printframeat(ed, H - 4, 1, std::string(1, (char)195));
  printframeat(ed, H - 4, W, std::string(1, (char)180));
  printat(ed, H - 4, roundhalfeven((W - 8) / 2.0), " Status ");
  h.color(0, 3);
  printat(ed, H, 1, std::string((size_t)W, ' '));
  drawvscrollbar(ed, W, H - 3, 3, 1, 1);
  drawvscrollbar(ed, W, 3, H - 8, 1, 1);
  drawhscrollbar(ed, 2, H - 5, W - 2, 1, 1);
  ed.view.viewx = ed.view.viewy = ed.view.cursorx = ed.view.cursory = 1;
  drawtextwindow(ed);
}

void drawtitlerow(Editor &ed) {
  EditorHost &h = *ed.host;
  int32 W = ed.settings.editorwidth;
  h.color(7, 1);
  printframeat(ed, 2, 2, std::string((size_t)(W - 2), (char)196));
  std::string name = ed.program.programname.empty() ? "Untitled" + ed.link.instancesuffix : ed.program.programname;
  // A name too long for the row is cut, so the title always starts inside it.
  std::string title = " " + name + " ";
  if ((int32)title.size() > W - 2) title = title.substr(0, (size_t)(W - 2));
  int32 length = (int32)title.size();
  int32 column = roundhalfeven(W / 2.0 - 1 - (length - 1) / 2);
  if (column < 2) column = 2;
  h.color(1, 7);
  printat(ed, 2, column, title);
}
