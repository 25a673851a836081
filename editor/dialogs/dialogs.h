// The editor's dialogs on the toolkit: the Search and View menus' dialogs and
// the change loop, the file dialogs with their host paths, and the option
// dialogs.
#pragma once
#include <string>
#include <vector>
#include "editor/toolkit/toolkit.h"

// How a dialog ended: its work done, cancelled (Esc or Cancel), or in the
// Change dialog Find and Verify chosen.
enum DialogEnd : int32 { DIALOG_DONE = 0, DIALOG_CANCELLED, DIALOG_VERIFY };
// What an option dialog leaves to its caller: nothing, or a change it stored
// that the caller applies (the window's size, the program's layout).
enum SettingsChange : int32 { SETTINGS_KEPT = 0, SETTINGS_CHANGED = 1 };

// Dialogs of the Search and View menus and the change loop.
DialogEnd finddialog(Editor &ed);                        // done or cancelled
DialogEnd changedialog(Editor &ed);                      // verify, cancelled, or done after Change All
BoxAnswer changeconfirm(Editor &ed);                     // Change yes, Skip no, Cancel or Esc cancel
void changeverify(Editor &ed);                           // Find and Verify from the cursor
void newsubdialog(Editor &ed, const std::string &kind);  // kind "SUB" or "FUNCTION"
DialogEnd subsdialog(Editor &ed);                        // done or cancelled
// The SUBs list: items joined by CHR$(0) and the line of each item.
struct SubsList {
  std::string text;
  std::vector<int32> lines;
};
SubsList subslist(Editor &ed);

// Host paths. Entry lists join bare names with CHR$(0); ".." stands first in a
// folder list except at "/". Files ending in ".bas" come before those ending
// in ".BAS", each group in the folder's own order. absolutedirectory leaves
// the bare name in name and never changes the current folder; a folder that
// cannot be resolved raises error 76 with editorerrorcode 4.
std::string navigatepath(const std::string &ostag, const std::string &folder, const std::string &entry);
std::string splitpath(const std::string &ostag, std::string &path);  // path keeps the name part
std::string currentdirectory();
std::string absolutedirectory(Editor &ed, const std::string &base, std::string &name);
std::string listbasfiles(const std::string &folder);
std::string listsubdirectories(const std::string &folder);

// File dialogs. opendialog is done after a program was loaded; saveasdialog
// is cancelled also by the overwrite question answered no, and done after the
// program was saved under the chosen name.
DialogEnd opendialog(Editor &ed);
DialogEnd saveasdialog(Editor &ed, const std::string &proposed);
// Their shared parts: the "Path: " line under the name box; a typed name that
// is "." or ".." or ends with the separator moves folder there (true); ".bas"
// appended unless the name ends with it in any case.
void drawfolderline(Editor &ed, const DialogPanel &panel, const std::string &folder);
bool typedfolder(Editor &ed, std::string &folder, std::string name);
void completebasname(std::string &name);

// The Language dialog: on OK the chosen code page maps codes 128 to 255 and is
// stored in the settings file.
void languagedialog(Editor &ed);

// Option dialogs. A number field keeps at most longest characters of digits
// with no leading zero but a single "0"; a non-digit cuts the text before it,
// or empties it. With digitfirst a non-digit second character empties the
// text even after a "0". Its value is that of its leading digits.
void numberfieldcheck(std::string &text, size_t longest, bool emptyonnondigit, bool digitfirst = false);
int32 numberfieldvalue(const std::string &text);
void gotolinedialog(Editor &ed);  // moves cursory when accepted
// Writes bytes at a position of the settings file, creating it when missing and
// touching no other byte; optionint16 gives a 16-bit little-endian value.
void writeoptionbytes(int64 position, const std::string &bytes);
std::string optionint16(int32 value);
SettingsChange backupundodialog(Editor &ed);  // changed: the undo limit was stored
SettingsChange codelayoutdialog(Editor &ed);  // changed: the program must be laid out again
void updatedialog(Editor &ed);                // the update options
// The window size and the font; changed when the window size changed, which the
// caller then applies. A custom font is loaded and selected before it returns;
// one that cannot be loaded leaves the built-in font and stores
// DISPLAYFALLBACKFONT at row height 21.
SettingsChange displaydialog(Editor &ed);
constexpr const char *DISPLAYFALLBACKFONT = DEFAULTFONTFILE;
