// Short waits: two changes of TIMER, the mouse button's release and the Alt
// key's release.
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
