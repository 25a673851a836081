// Short waits: two changes of TIMER, the mouse button's release and the Alt
// key's release; the key of a box's or menu's wait and the wait between reads.
#include "editor/toolkit/toolkit.h"

void shortdelay(Editor &ed) {
  for (int k = 0; k < 2; k++) {
    float t = (float)ed.host->timer();
    while ((float)ed.host->timer() == t) {
    }
  }
}

void waitmouserelease(Editor &ed) {
  do pollmouse(ed);
  while (ed.mouse.mousebutton);
}

// The host's input wait between reads keeps a held Alt from costing a core.
void waitaltrelease(Editor &ed) {
  while (ed.host->keyboardflags() & 8) ed.host->limit(100);
}

bool closerequested(Editor &ed) {
  if (!ed.closepending && (ed.host->exitrequests() & 1)) ed.closepending = 1;
  return ed.closepending != 0;
}

std::string waitkey(Editor &ed) {
  std::string k = ed.host->inkey();
  if (k.empty() && ed.closepending) k = "\x1b";
  return k;
}

void idlewait(Editor &ed) {
  ed.host->limit(16);
  closerequested(ed);
}
