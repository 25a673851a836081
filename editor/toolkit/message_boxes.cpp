// The one-button boxes: okbox and its two fixed messages over the editor's
// screen, and the titled messagebox over whatever page 0 shows.
#include "editor/toolkit/toolkit.h"

void okbox(Editor &ed, const std::string &message) {
  Dialog d(ed);
  d.boxform = true;
  d.boxletters = "YN";
  d.open();
  centerpanel(ed, d.panel, (int32)message.size() + 4, 4, "");
  setbuttonrow(d.controls[1], 4, "OK");
  d.owndrawing = [&](Dialog &dd) {
    ed.host->color(0, 7);
    printat(ed, dd.panel.y + 2, dd.panel.x + 3, message);
  };
  d.exittest = [](Dialog &dd) { return dd.key == "\x1b" || dd.info != 0; };
  d.run();
}

void notfoundbox(Editor &ed) { okbox(ed, "Match not found"); }

void changedonebox(Editor &ed) { okbox(ed, "Change Complete"); }

void messagebox(Editor &ed, const std::string &title, const std::string &text) {
  Dialog d(ed);
  d.open();
  int32 w = (int32)text.size() + 2;
  if (w < (int32)title.size() + 4) w = (int32)title.size() + 4;
  centerpanel(ed, d.panel, w, 4, title);
  setbuttonrow(d.controls[1], 4, "OK");
  d.owndrawing = [&](Dialog &dd) {
    ed.host->color(0, 7);
    printat(ed, dd.panel.y + 2, dd.panel.x + 2, text);
  };
  d.exittest = [](Dialog &dd) { return dd.key == "\x1b" || dd.key == "\r" || (dd.info != 0 && dd.focus == 1); };
  d.run();
}

void restorescreen(Editor &ed) {
  ed.host->pcopy(3, 0);
  ed.host->pages(3, 0);
  waitmouserelease(ed);
  waitaltrelease(ed);
  // The editor's next drawing step starts with an empty pool.
  dialogtextreset();
}

void editorerrorbox(Editor &ed, const std::string &message) {
  okbox(ed, message);
  restorescreen(ed);
}
