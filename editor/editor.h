// The editor: the one header its users include. Each concern has its own
// header with its record and calls; Editor is composed of those records.
#pragma once
#include "editor/host/host.h"
#include "editor/text/text.h"
#include "editor/view/view.h"
#include "editor/input/input.h"
#include "editor/menus/menus.h"
#include "editor/program/program.h"
#include "editor/core/core.h"

// The editor's state: everything that outlives one call of editormain.
struct Editor {
  EditorHost *host = nullptr;                      // input, time and the screen
  EditorServices *services = &standardservices();  // what one part opens of another, boxes, clipboard
  EditorLink link;                                 // the compiler's side of the exchange
  EditorSettings settings;                         // the settings of "options.bin"
  ProgramText text;                                // the program's lines
  ProgramFile program;                             // the program's file and its state
  EditorView view;                                 // cursor, view and selection
  SearchSettings search;                           // the Find and Change settings
  KeyboardState keys;                              // the keyboard and the key map
  MouseState mouse;                                // the mouse as last read
  MenuState menus;                                 // the menu table
  CheckState check;                                // the background check
  UndoState undo;                                  // the undo ring and the autosave
  int32 editorsetupdone = 0;                       // the first call's setup has run
  // A window close taken from the runtime and not yet answered by the Exit
  // command: every box and menu meanwhile reads it as Esc.
  int32 closepending = 0;
  EditorCall call;  // the values of the current call
};
