// Find and Verify: from the cursor to the end, then from line 1 back to the
// cursor, each occurrence selected and offered through changeconfirm.
#include "editor/dialogs/dialogs.h"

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
  const int32 startx = ed.view.cursorx, starty = ed.view.cursory;
  int32 found = 0, wraps = 0, x = 0;
  // Both sides are folded for the comparison, but the positions found are applied to the unfolded
  // line, so folding must keep the length.
  const std::string f = ed.search.matchcase ? ed.search.findtext : bas::ucase(ed.search.findtext);
  auto fold = [&](const std::string &t) { return ed.search.matchcase ? t : bas::ucase(t); };
  std::string line = buffergetline(ed, ed.view.cursory);
  bool nextline = ed.view.cursorx >= (int32)line.size();
  // The search begins one column after the cursor: with the cursor at 4, x is 5.
  if (!nextline) x = ed.view.cursorx + 1;
  for (;;) {
    if (nextline) {
      nextline = false;
      if (++ed.view.cursory > ed.text.linecount) ed.view.cursory = 1, wraps++;
      line = buffergetline(ed, ed.view.cursory);
      ed.view.cursorx = 0;
      x = 1;
    }
    // After one wrap the search ends past the starting point. The second wrap covers a start on
    // the last line, where no later line can be reached.
    if ((wraps == 1 && ((x > startx && ed.view.cursory == starty) || ed.view.cursory > starty)) || wraps > 1) {
      ed.view.cursorx = startx, ed.view.cursory = starty;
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
    if (p && ed.search.wholeword) {
      size_t after = (size_t)p - 1 + f.size();
      // A match touching a word character is passed over by one column: "cat" in "concat cat" is
      // rejected at 4, and the search from 5 finds it at 8.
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
    ed.view.cursorx = p;
    ed.view.selecting = 1;
    ed.view.selecty = ed.view.cursory;
    // The column just after the match, from which the kept rest of the line begins.
    ed.view.selectx = p + (int32)f.size();
    showeditor(ed);
    BoxAnswer answer = changeconfirm(ed);
    restorescreen(ed);
    ed.view.selecting = 0;
    if (answer == ANSWER_CANCEL) {
      // Only the cursor goes back; changes already accepted stay in the text.
      ed.view.cursorx = startx, ed.view.cursory = starty;
      return;
    }
    if (answer == ANSWER_YES) {
      ed.program.textchanged = 1;
      std::string rest = ed.view.selectx > (int32)line.size() ? "" : line.substr((size_t)ed.view.selectx - 1);
      line = line.substr(0, (size_t)ed.view.cursorx - 1) + ed.search.changetext + rest;
      buffersetline(ed, ed.view.cursory, line);
      // Moving past the new text keeps it from being searched again, so changing "a" to "aa" comes
      // to an end.
      ed.view.cursorx += (int32)ed.search.changetext.size();
    } else {
      // A skip moves one column only, so overlapping matches are offered too: "aa" in "aaa" at 1
      // and at 2.
      ed.view.cursorx++;
    }
    x = ed.view.cursorx;
    if (x > (int32)line.size()) nextline = true;
  }
}
