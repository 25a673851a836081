// The shortcut keys of a pass: Select All, Repeat Last Find, the SUBs list,
// Undo and Redo.
#include "editor/dialogs/dialogs.h"

void selectall(Editor &ed) {
  ed.view.selecting = 1;
  ed.view.selectx = 1, ed.view.selecty = 1;
  ed.view.cursory = ed.text.linecount;
  // Columns count from 1, so the cursor lands just past the last character: a last line of 5
  // characters gives column 6.
  ed.view.cursorx = (int32)buffergetline(ed, ed.view.cursory).size() + 1;
}

void repeatfind(Editor &ed) {
  if (!ed.search.findtext.empty()) findnext(ed);
  else ed.services->openfind(ed);
}

bool shortcutkeys(Editor &ed) {
  const std::string &k = ed.call.passkey;
  bool ctrl = (ed.keys.keyflags & 4) != 0, command = commandkeydown(ed) != 0;
  // An empty key or a two-byte extended key gives 0 here, so neither can match a letter or control
  // code below.
  char c = k.size() == 1 ? k[0] : '\0';
  char upper = (char)(c >= 'a' && c <= 'z' ? c - 32 : c);
  if ((c == 1 && ctrl) || (command && upper == 'A')) {
    selectall(ed);
  } else if (k == std::string(1, '\0') + (char)61) {
    repeatfind(ed);
  } else if (k == std::string(1, '\0') + (char)60) {
    ed.services->opensubs(ed);
  } else if ((c == 26 && ctrl) || (command && upper == 'Z')) {
    editorundo(ed);
  } else if ((c == 25 && ctrl) || (command && upper == 'Y')) {
    editorredo(ed);
  } else {
    // No shortcut matched and passkey is unchanged, so the key is still the caller's to handle.
    return false;
  }
  return true;
}
