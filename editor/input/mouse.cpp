// The mouse step of an editor pass: the menu titles, placing the cursor and
// dragging a selection, and the two scroll bars.
#include "editor/dialogs/dialogs.h"

namespace {

// Turns the polled mouse state into menu openings, cursor and selection changes, or a substitute
// pass key. Menus come first and end the pass. A fresh press then picks what is dragged and
// records it in mousedrag, which lasts across passes, and the blocks for a held button act on it.
// Scroll bar arrows and the vertical track only put a cursor key in passkey and return false,
// leaving the move to the editing keys.
bool intextarea(const Editor &ed) {
  return ed.mouse.mousey >= 3 && ed.mouse.mousey <= ed.settings.editorheight - 6 && ed.mouse.mousex >= 2 &&
         ed.mouse.mousex <= ed.settings.editorwidth - 1;
}

void cursortopointer(Editor &ed) {
  // Text starts at screen column 2 and row 3, which show viewx and viewy: pointer column 5 with
  // viewx 1 is text column 4.
  ed.view.cursorx = ed.mouse.mousex + ed.view.viewx - 2;
  ed.view.cursory = std::min(ed.mouse.mousey + ed.view.viewy - 3, ed.text.linecount);
}

int32 vthumb(Editor &ed) {
  return drawvscrollbar(ed, ed.settings.editorwidth, 3, ed.settings.editorheight - 8, ed.view.cursory,
                        ed.text.linecount);
}
int32 hthumb(Editor &ed) {
  return drawhscrollbar(ed, 2, ed.settings.editorheight - 5, ed.settings.editorwidth - 2, ed.view.viewx, 608);
}

std::string ext(int32 scan) { return std::string(1, '\0') + (char)scan; }

}  // namespace

bool mousestep(Editor &ed) {
  EditorHost &h = *ed.host;
  EditorCall &call = ed.call;
  int32 w = ed.settings.editorwidth, hh = ed.settings.editorheight;
  ed.keys.altalone = 0;
  h.showcursor(false);
  h.cursorshape(8, 8);
  ed.keys.keyflags = passflags(ed);
  fixaltgr(ed.keys.keyflags);
  // True only in the pass where the button goes down, so holding it cannot start a second drag.
  bool press = call.mousedown && !call.mousewasdown;
  if (press && ed.mouse.mousedrag == 0 && ed.mouse.mousey == 1) {
    if (int32 m = menutitleat(ed, ed.mouse.mousex)) {
      ed.services->openmenu(ed, m);
      return true;
    }
  }
  if (int32 m = menutitlekey(ed, call.passkey, false)) {
    h.color(0, 7);
    printat(ed, 1, 1, ed.menus.menubarline);
    h.pcopy(3, 0);
    ed.services->openmenu(ed, m);
    return true;
  }
  if (press && intextarea(ed)) {
    cursortopointer(ed);
    // Anchor and cursor start out equal, so the selection is empty until the pointer moves.
    ed.view.selecting = 1;
    ed.view.selectx = ed.view.cursorx, ed.view.selecty = ed.view.cursory;
    ed.mouse.mousedrag = 1;
  }
  if (press && ed.mouse.mousex == w && ed.text.linecount > 1 && vthumb(ed) == ed.mouse.mousey) {
    ed.mouse.mousedrag = 2;
    ed.view.selecting = 0;
  }
  if (press && ed.mouse.mousey == hh - 5 && hthumb(ed) == ed.mouse.mousex) {
    ed.mouse.mousedrag = 3;
    ed.view.selecting = 0;
  }
  bool held = call.mousedown != 0;
  // Runs only without a drag, so pressing the thumb above does not also page. Rows 3 and hh - 6
  // are the arrows; between them the view pages towards the pointer.
  if (held && ed.mouse.mousedrag == 0 && ed.mouse.mousex == w && ed.mouse.mousey >= 3 && ed.mouse.mousey <= hh - 6) {
    ed.view.selecting = 0;
    if (ed.mouse.mousey == 3) {
      call.passkey = ext(72);
      shortdelay(ed);
    } else if (ed.mouse.mousey == hh - 6) {
      call.passkey = ext(80);
      shortdelay(ed);
    } else if (ed.text.linecount > 1) {
      int32 thumb = vthumb(ed);
      if (ed.mouse.mousey != thumb) {
        call.passkey = ext(ed.mouse.mousey < thumb ? 73 : 81);
        shortdelay(ed);
      }
    }
  }
  if (held && ed.mouse.mousedrag == 0 && ed.mouse.mousey == hh - 5 && ed.mouse.mousex >= 2 &&
      ed.mouse.mousex <= w - 1) {
    ed.view.selecting = 0;
    if (ed.mouse.mousex == 2) {
      call.passkey = ext(75);
      shortdelay(ed);
    } else if (ed.mouse.mousex == w - 1) {
      call.passkey = ext(77);
      shortdelay(ed);
    } else {
      int32 thumb = hthumb(ed);
      if (ed.mouse.mousex != thumb) {
        // No key stands for this step of eight columns, so the cursor is moved here directly.
        ed.view.cursorx = ed.mouse.mousex < thumb ? std::max(1, ed.view.cursorx - 8) : ed.view.cursorx + 8;
        shortdelay(ed);
      }
    }
  }
  if (held && ed.mouse.mousedrag == 2 && ed.text.linecount > 1) {
    if (ed.mouse.mousey <= 4) ed.view.cursory = 1;
    else if (ed.mouse.mousey >= hh - 7) ed.view.cursory = ed.text.linecount;
    else {
      float p = (float)((ed.mouse.mousey - 5 + 0.5) / (hh - 12));
      ed.view.cursory = roundhalfeven((double)(p * (float)(ed.text.linecount - 1)) + 1);
    }
  }
  if (held && ed.mouse.mousedrag == 3) {
    if (ed.mouse.mousex <= 3) ed.view.viewx = 1;
    else if (ed.mouse.mousex >= w - 2) ed.view.viewx = 608;
    else {
      // The same mapping over view columns 1 to 608: with w 80 and the pointer in column 40, 36.5
      // / 74 leads to column 300.
      float p = (float)((ed.mouse.mousex - 4 + 0.5) / (w - 6));
      ed.view.viewx = roundhalfeven((double)(p * 607.0f) + 1);
    }
    ed.view.cursorx = ed.view.viewx;
  }
  if (held && ed.mouse.mousedrag == 1) {
    if (intextarea(ed)) {
      cursortopointer(ed);
    } else {
      // Outside the text the cursor creeps one cell per pass towards the pointer, paced by
      // shortdelay, while the anchor stays put.
      if (ed.mouse.mousey >= hh - 5) ed.view.cursory = std::min(ed.view.cursory + 1, ed.text.linecount);
      if (ed.mouse.mousey <= 2) ed.view.cursory = std::max(ed.view.cursory - 1, 1);
      if (ed.mouse.mousex == 1) ed.view.cursorx = std::max(ed.view.cursorx - 1, 1);
      if (ed.mouse.mousex == w) ed.view.cursorx++;
      shortdelay(ed);
    }
  }
  ed.keys.keyflags = passflags(ed);
  fixaltgr(ed.keys.keyflags);
  return false;
}
