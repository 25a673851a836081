// Find and Verify: from the cursor to the end, then from line 1 back to the
// cursor, each occurrence selected and offered through changeconfirm.
#include "editor/dialogs/dialogs.h"
#include "compiler/compile.h"

namespace {

// The text window with the selection, shown on page 0 with the text cursor.
void showeditor(Editor &ed) {
  EditorHost &h = *ed.host;
  drawtextwindow(ed);
  h.pages(0, 0);
  h.showcursor(true);
  h.pages(3, 0);
  h.pcopy(3, 0);
}

}  // namespace

void changeverify(Editor &ed) {
  const int32 startx = ed.cursorx, starty = ed.cursory;
  int32 found = 0, wraps = 0, x = 0;
  const std::string f = ed.matchcase ? ed.findtext : bas::ucase(ed.findtext);
  auto fold = [&](const std::string &t) { return ed.matchcase ? t : bas::ucase(t); };
  std::string line = buffergetline(ed, ed.cursory);
  bool nextline = ed.cursorx >= (int32)line.size();
  if (!nextline) x = ed.cursorx + 1;
  for (;;) {
    if (nextline) {
      nextline = false;
      if (++ed.cursory > ed.linecount) ed.cursory = 1, wraps++;
      line = buffergetline(ed, ed.cursory);
      ed.cursorx = 0;
      x = 1;
    }
    if ((wraps == 1 && ((x > startx && ed.cursory == starty) || ed.cursory > starty)) || wraps > 1) {
      ed.cursorx = startx, ed.cursory = starty;
      if (found) {
        showeditor(ed);
        changedonebox(ed);
      } else {
        notfoundbox(ed);
      }
      restorescreen(ed);
      return;
    }
    std::string searched = fold(line);
    int32 p = (int32)bas::instr(x, searched, f);
    if (p && ed.wholeword) {
      size_t after = (size_t)p - 1 + f.size();
      if ((p > 1 && wordchar(searched[(size_t)p - 2])) || (after < searched.size() && wordchar(searched[after]))) {
        x = p + 1;
        if (x <= (int32)line.size()) continue;
        p = 0;
      }
    }
    if (!p) {
      nextline = true;
      continue;
    }
    found = 1;
    ed.cursorx = p;
    ed.selecting = 1;
    ed.selecty = ed.cursory;
    ed.selectx = p + (int32)f.size();
    showeditor(ed);
    BoxAnswer answer = changeconfirm(ed);
    restorescreen(ed);
    ed.selecting = 0;
    if (answer == ANSWER_CANCEL) {
      ed.cursorx = startx, ed.cursory = starty;
      return;
    }
    if (answer == ANSWER_YES) {
      ed.textchanged = 1;
      std::string rest = ed.selectx > (int32)line.size() ? "" : line.substr((size_t)ed.selectx - 1);
      line = line.substr(0, (size_t)ed.cursorx - 1) + ed.changetext + rest;
      buffersetline(ed, ed.cursory, line);
      ed.cursorx += (int32)ed.changetext.size();
    } else {
      ed.cursorx++;
    }
    x = ed.cursorx;
    if (x > (int32)line.size()) nextline = true;
  }
}
