// The dialog loop shared by every dialog and box: the whole dialog redrawn on
// page 1 and shown on page 0, a wait for a key, a mouse change or an Alt
// change, the event handed to every control, then the dialog's own exit test.
#include "editor/toolkit/toolkit.h"
#include <cctype>

// A dialog is opened once, which copies the screen and sets the first focus, and then run loops:
// redraw, wait for an event, passcheck, exittest. Each redraw numbers the focus stops afresh from
// 1 and leaves the highest in lastfocus, which handleevent needs to wrap the focus. The event's
// key, letter, mouse state and info stay in the dialog's fields, where the exit test reads them.
void Dialog::open() {
  EditorHost &h = *ed.host;
  if (boxform) h.pcopy(3, 0);
  h.pcopy(0, 2);
  h.pcopy(0, 1);
  h.pages(1, 0);
  focus = 1;
}

void Dialog::redraw() {
  EditorHost &h = *ed.host;
  passes++;
  drawpanel(ed, panel);
  focusnumber = 1;
  cursorcolumn = cursorrow = 0;
  for (int32 i = 1; i <= DIALOGCONTROLS; i++) {
    DialogControl &c = controls[i];
    if (!c.kind) continue;
    // The focused stop has offset 0 in its control: focus 4 in a row that starts at stop 3 gives
    // 1, the second button.
    c.focusoffset = focus - focusnumber;
    c.cursorx = c.cursory = 0;
    drawcontrol(ed, c, focusnumber);
    if (c.cursorx) {
      cursorcolumn = c.cursorx;
      cursorrow = c.cursory;
    }
  }
  lastfocus = focusnumber - 1;
  if (owndrawing) owndrawing(*this);
  h.pcopy(1, 0);
  if (cursorcolumn) {
    // The cursor belongs on the shown page, so page 0 is made active for a moment.
    h.pages(0, 0);
    h.locate(cursorrow, cursorcolumn);
    h.showcursor(true);
    h.pages(1, 0);
  }
}

void Dialog::handleevent() {
  EditorHost &h = *ed.host;
  for (;;) {
    bool event = false;
    pollmouse(ed);
    mousecolumn = ed.mouse.mousex;
    mouserow = ed.mouse.mousey;
    mouseheld = ed.mouse.mousebutton;
    if (mouseheld && !previousheld) mousepressed = 1, event = true;
    if (!mouseheld && previousheld) mousereleased = 1, event = true;
    // A held button counts as an event on every pass, which lets a press on a scroll bar repeat.
    if (mouseheld) event = true;
    previousheld = mouseheld;
    key = waitkey(ed);
    if (!key.empty()) event = true;
    // A box acts as if Alt were always down, so its access letters stay marked.
    altstate = boxform ? 8 : (h.keyboardflags() & 8);
    if (altstate != previousalt) event = true;
    previousalt = altstate;
    if (event) break;
    idlewait(ed);
  }
  h.pages(0, 0);
  h.showcursor(false);
  h.pages(1, 0);
  ed.menus.showaccessletters = altstate ? 1 : 0;
  altletter.clear();
  // Alt with a letter counts when Alt was down at the letter's press, though
  // it may be up again by now.
  if (key.size() == 2 && (altstate || (h.inkeyflags() & 8))) {
    int32 scan = (unsigned char)key[1];
    for (int32 letter = 'A'; letter <= 'Z'; letter++)
      if (ed.keys.altletterscan[letter] == scan) {
        altletter = std::string(1, (char)letter);
        break;
      }
  }
  if (boxform && key.size() == 1) {
    char upper = (char)std::toupper((unsigned char)key[0]);
    for (char letter : boxletters)
      if (upper == letter) altletter = std::string(1, letter);
  }
  info = 0;
  // After a mouse or Alt event the key is a filler byte, so the controls never get an empty one.
  if (key.empty()) key = std::string(1, (char)255);
  if (key == "\t") focus++;
  if (key == std::string("\0\x0f", 2)) focus--;
  if (focus < 1) focus = lastfocus;
  if (focus > lastfocus) focus = 1;
  DialogInput in{focus, key, altletter, mouseheld, mousepressed, mousereleased, mousecolumn, mouserow, info};
  focusnumber = 1;
  for (int32 i = 1; i <= DIALOGCONTROLS; i++) {
    DialogControl &c = controls[i];
    if (c.kind) updatecontrol(ed, c, focusnumber, focus - focusnumber, in);
  }
}

void Dialog::run() {
  for (int32 i = 1; i <= DIALOGCONTROLS; i++) {
    DialogControl &c = controls[i];
    c.x = panel.x, c.y = panel.y, c.w = panel.w, c.h = panel.h, c.title = panel.title;
  }
  for (;;) {
    redraw();
    handleevent();
    if (passcheck) passcheck(*this);
    if (exittest && exittest(*this)) return;
    // Press and release last for one pass and are cleared only after both callbacks could see
    // them.
    mousepressed = 0;
    mousereleased = 0;
  }
}

bool Dialog::runokcancel(int32 okstop) {
  bool accepted = false;
  exittest = [&](Dialog &d) {
    // Cancel is tested first because Enter on the focused Cancel button also sets info; the next
    // test would accept it.
    if (d.key == "\x1b" || (d.focus == okstop + 1 && d.info != 0)) return true;
    if (d.key == "\r" || (d.focus == okstop && d.info != 0)) return accepted = true;
    return false;
  };
  run();
  // The test holds a reference to the local accepted, so it must not outlive this call.
  exittest = nullptr;
  return accepted;
}
