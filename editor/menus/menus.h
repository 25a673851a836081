// The menus: the menu table with its titles and items, the menu bar and the
// drop-down lists, the command dispatch and the File menu's commands.
#pragma once
#include <string>
#include "runtime/base/types.h"

struct Editor;

// Menus 1 to 10, items 0 (the title) to 20.
constexpr int32 MENUS = 10, MENUITEMS = 20;

// The menu table (Editor::menus).
struct MenuState {
  std::string menutable[MENUS + 1][MENUITEMS + 1];  // per menu its title (item 0) and items
  int32 menuitemcount[MENUS + 1] = {};              // the items of each menu
  int16 menucount = 0;                              // the menus
  std::string menubarline;                          // row 1 as drawn: the titles in their blocks
  int32 showaccessletters = 0;                      // access letters are drawn bright (Alt held in a menu or box)
};

void buildmenutable(Editor &ed);
void buildmenubarline(Editor &ed);
// The menu whose title block on row 1 holds column x, or 0.
int32 menutitleat(const Editor &ed, int32 x);
// The menu whose title letter a key names: an extended key with that letter's
// scan code, or with plainletters also the letter itself (the key upper-cased);
// the first in menu order, or 0.
int32 menutitlekey(const Editor &ed, const std::string &key, bool plainletters);

// The menu mode: the bar with one title highlighted after an Alt tap, or the
// list of a menu opened from the editor. It ends at the pass end, or in the
// dispatch of the chosen item.
void menubarmode(Editor &ed);
void menulistmode(Editor &ed, int32 menu);
// Runs the command of a menu item, known by its whole text ("#" and shortcut
// included). An unknown text clears the screen, names it and ends the program.
void dispatchmenucommand(Editor &ed, const std::string &item);
// The Search menu's Find and the View menu's SUBs commands without their
// opening step, as F3 and F2 enter them: the dialog, then the editor's page back.
void findcommand(Editor &ed);
void subscommand(Editor &ed);

// The File menu. offertosave asks to save unsaved work and saves it; false
// when the calling command is abandoned.
bool offertosave(Editor &ed);
void newcommand(Editor &ed);
void opencommand(Editor &ed);
void savecommand(Editor &ed);
void saveascommand(Editor &ed);
// Exit after its opening step: the save question, the autosave marker emptied,
// then the program ends; returns only when the question was cancelled.
void leaveeditor(Editor &ed);
// altletterscan: for each letter code 65 to 90 the scan code of its key.
void buildaltletterscan(Editor &ed);
