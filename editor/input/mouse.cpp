// The mouse step of an editor pass: the menu titles, placing the cursor and
// dragging a selection, and the two scroll bars.
#include "editor/editor.h"
#include "editor/dialogs/dialogs.h"

namespace {

bool intextarea(const Editor &ed) {
  return ed.mousey >= 3 && ed.mousey <= ed.editorheight - 6 && ed.mousex >= 2 && ed.mousex <= ed.editorwidth - 1;
}

void cursortopointer(Editor &ed) {
  ed.cursorx = ed.mousex + ed.viewx - 2;
  ed.cursory = std::min(ed.mousey + ed.viewy - 3, ed.linecount);
}

int32 vthumb(Editor &ed) {
  return drawvscrollbar(ed, ed.editorwidth, 3, ed.editorheight - 8, ed.cursory, ed.linecount);
}
int32 hthumb(Editor &ed) { return drawhscrollbar(ed, 2, ed.editorheight - 5, ed.editorwidth - 2, ed.viewx, 608); }

std::string ext(int32 scan) { return std::string(1, '\0') + (char)scan; }

}  // namespace

void EditorServices::openmenu(Editor &ed, int32 menu) { menulistmode(ed, menu); }

bool mousestep(Editor &ed) {
  EditorHost &h = *ed.host;
  EditorCall &call = ed.call;
  int32 w = ed.editorwidth, hh = ed.editorheight;
  ed.altalone = 0;
  h.showcursor(false);
  h.cursorshape(8, 8);
  ed.keyflags = passflags(ed);
  fixaltgr(ed.keyflags);
  bool press = call.mousedown && !call.mousewasdown;
  if (press && ed.mousedrag == 0 && ed.mousey == 1) {
    if (int32 m = menutitleat(ed, ed.mousex)) {
      ed.services->openmenu(ed, m);
      return true;
    }
  }
  if (int32 m = menutitlekey(ed, call.passkey, false)) {
    h.color(0, 7);
    printat(ed, 1, 1, ed.menubarline);
    h.pcopy(3, 0);
    ed.services->openmenu(ed, m);
    return true;
  }
  if (press && intextarea(ed)) {
    cursortopointer(ed);
    ed.selecting = 1;
    ed.selectx = ed.cursorx, ed.selecty = ed.cursory;
    ed.mousedrag = 1;
  }
  if (press && ed.mousex == w && ed.linecount > 1 && vthumb(ed) == ed.mousey) {
    ed.mousedrag = 2;
    ed.selecting = 0;
  }
  if (press && ed.mousey == hh - 5 && hthumb(ed) == ed.mousex) {
    ed.mousedrag = 3;
    ed.selecting = 0;
  }
  bool held = call.mousedown != 0;
  if (held && ed.mousedrag == 0 && ed.mousex == w && ed.mousey >= 3 && ed.mousey <= hh - 6) {
    ed.selecting = 0;
    if (ed.mousey == 3) {
      call.passkey = ext(72);
      shortdelay(ed);
    } else if (ed.mousey == hh - 6) {
      call.passkey = ext(80);
      shortdelay(ed);
    } else if (ed.linecount > 1) {
      int32 thumb = vthumb(ed);
      if (ed.mousey != thumb) {
        call.passkey = ext(ed.mousey < thumb ? 73 : 81);
        shortdelay(ed);
      }
    }
  }
  if (held && ed.mousedrag == 0 && ed.mousey == hh - 5 && ed.mousex >= 2 && ed.mousex <= w - 1) {
    ed.selecting = 0;
    if (ed.mousex == 2) {
      call.passkey = ext(75);
      shortdelay(ed);
    } else if (ed.mousex == w - 1) {
      call.passkey = ext(77);
      shortdelay(ed);
    } else {
      int32 thumb = hthumb(ed);
      if (ed.mousex != thumb) {
        ed.cursorx = ed.mousex < thumb ? std::max(1, ed.cursorx - 8) : ed.cursorx + 8;
        shortdelay(ed);
      }
    }
  }
  if (held && ed.mousedrag == 2 && ed.linecount > 1) {
    if (ed.mousey <= 4) ed.cursory = 1;
    else if (ed.mousey >= hh - 7) ed.cursory = ed.linecount;
    else {
      float p = (float)((ed.mousey - 5 + 0.5) / (hh - 12));
      ed.cursory = roundhalfeven((double)(p * (float)(ed.linecount - 1)) + 1);
    }
  }
  if (held && ed.mousedrag == 3) {
    if (ed.mousex <= 3) ed.viewx = 1;
    else if (ed.mousex >= w - 2) ed.viewx = 608;
    else {
      float p = (float)((ed.mousex - 4 + 0.5) / (w - 6));
      ed.viewx = roundhalfeven((double)(p * 607.0f) + 1);
    }
    ed.cursorx = ed.viewx;
  }
  if (held && ed.mousedrag == 1) {
    if (intextarea(ed)) {
      cursortopointer(ed);
    } else {
      if (ed.mousey >= hh - 5) ed.cursory = std::min(ed.cursory + 1, ed.linecount);
      if (ed.mousey <= 2) ed.cursory = std::max(ed.cursory - 1, 1);
      if (ed.mousex == 1) ed.cursorx = std::max(ed.cursorx - 1, 1);
      if (ed.mousex == w) ed.cursorx++;
      shortdelay(ed);
    }
  }
  ed.keyflags = passflags(ed);
  fixaltgr(ed.keyflags);
  return false;
}
