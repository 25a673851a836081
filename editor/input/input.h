// The keys and the mouse of an editor pass: the raw keys and the key map, the
// shortcut and editing keys, the selection they move, the clipboard and the
// mouse step.
#pragma once
#include <string>
#include <vector>
#include "runtime/base/types.h"

struct Editor;

// The keyboard (Editor::keys).
struct KeyboardState {
  int16 altletterscan[256] = {};  // for each letter code 65 to 90 the scan code of its key
  int16 overwritemode = 0;        // Insert toggled: typing replaces the character under the cursor
  int32 keystate[256] = {};       // -1 while the key with that raw scan code is down
  // The key map: per rule its scan codes (one character each), the character
  // it gives and its armed flag; index 0 unused.
  std::vector<std::string> keymapkeys{""};
  std::vector<uint8> keymapcode{0}, keymapfired{0};
  int32 keymapcount = 0;      // the rules
  int32 keyflags = 0;         // the pass's keyboard flags after fixaltgr
  int32 altlettersshown = 0;  // the menu bar shows its access letters (Alt held)
  int32 altalone = 0;         // Alt went down with no other key yet: a tap opens the menu bar
};

// The mouse as pollmouse last read it (Editor::mouse).
struct MouseState {
  int32 mousex = 0, mousey = 0;  // the pointer's text cell: column and row
  int32 mousebutton = 0;         // the left button: 1 held
  int32 mousewheel = 0;          // the wheel's movement in that poll
  // What the held button drags: 0 nothing, 1 a selection, 2 the vertical
  // thumb, 3 the horizontal thumb.
  int32 mousedrag = 0;
};

// The editor loop's key handling. fixaltgr clears Ctrl and Alt when both are
// set; a key handler returns true when it ended the pass.
void fixaltgr(int32 &flags);
// The keyboard flags for the pass: as they were at the pass key's press (Shift,
// Ctrl or Alt may be up again by now: a quick typist, xdotool), else as they are.
int32 passflags(Editor &ed);
int32 commandkeydown(Editor &ed);
void readrawkeys(Editor &ed);
void applykeymap(Editor &ed);
// The handlers of a pass with input after the run keys (EditorServices::handlekeys
// runs them in this order): each returns true when it handled the pass; the
// pass end follows either way.
// The mouse step of a pass: menu titles and Alt letters, the cursor and a
// dragged selection in the text window, the scroll bars' arrows, tracks and
// thumbs. Ends the pass only when it leaves for the menus.
bool mousestep(Editor &ed);
// The shortcut keys: Ctrl+A, F3, F2, Ctrl+Z and Ctrl+Y (Command on the Mac build).
bool shortcutkeys(Editor &ed);
void selectall(Editor &ed);
// Finds the next match of the find text, or opens the Find command without one.
void repeatfind(Editor &ed);
// The editing keys: the chain of cursor, clipboard and text keys for the pass
// key; always ends the pass.
bool editingkeys(Editor &ed);
// Shift held (keyboard flags bits 1 and 2).
int32 shiftdown(const Editor &ed);
// Before a cursor move: starts the selection at the cursor with Shift, ends it without.
void shiftselect(Editor &ed);
// The selection's lines and columns: top, bottom, left and right.
struct SelectionExtent {
  int32 top, bottom, left, right;
};
SelectionExtent selectionextent(const Editor &ed);
// Deletes the selected text and puts the cursor at its start; textchanged is
// left to the caller.
void deleteselection(Editor &ed);
// The clipboard paths: the selected text as the clipboard holds it, copy (a
// cut when the pass key is a cut key), cut and paste.
std::string selectiontext(Editor &ed);
void copyselection(Editor &ed);
void cutselection(Editor &ed);
void pasteclipboard(Editor &ed);
