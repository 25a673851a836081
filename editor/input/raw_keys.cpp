// The keys of a pass below the key handlers: the keyboard flags of the pass
// with AltGr cleared, the Mac build's Command key, the raw scan codes read
// from the keyboard port and the key map's rules fired by them.
#include "editor/editor.h"

int32 passflags(Editor &ed) { return ed.call.passkeyflags >= 0 ? ed.call.passkeyflags : ed.host->keyboardflags(); }

void fixaltgr(int32 &flags) {
  if ((flags & 12) == 12) flags &= 243;
}

int32 commandkeydown(Editor &ed) {
  if (!ed.link.macosx) return 0;
  return ed.host->keydown(100309) || ed.host->keydown(100310) ? 1 : 0;
}

void readrawkeys(Editor &ed) {
  for (int i = 0; i < 10; i++) {
    int32 b = ed.host->inp60() & 255;
    if (b & 128) ed.keys.keystate[b ^ 128] = 0;
    else ed.keys.keystate[b] = -1;
  }
}

void applykeymap(Editor &ed) {
  for (int32 k = 1; k <= ed.keys.keymapcount; k++) {
    const std::string &keys = ed.keys.keymapkeys[(size_t)k];
    if (keys.empty()) continue;
    bool allheld = true;
    for (char c : keys)
      if (!ed.keys.keystate[(uint8)c]) allheld = false;
    if (!allheld) {
      ed.keys.keymapfired[(size_t)k] = 1;
      continue;
    }
    if (ed.keys.keymapfired[(size_t)k]) {
      ed.keys.keymapfired[(size_t)k] = 0;
      ed.call.passkey = std::string(1, (char)ed.keys.keymapcode[(size_t)k]);
      ed.call.passkeyflags = -1;
      ed.call.inputseen = 1;
    }
    return;
  }
}
