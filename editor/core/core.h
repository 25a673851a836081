// The editor's core: the exchange with the compiler's side, the values of one
// call, the services one part of the editor calls in another, the editor loop,
// the first call's setup and settings, and the editor's side of the updater.
#pragma once
#include <string>
#include "compiler/compile.h"  // the request codes and results, the string helpers
#include "editor/core/options_layout.h"
#include "update/update.h"

struct Editor;

// The settings of "options.bin" and the font they chose (Editor::settings).
struct EditorSettings {
  int32 editorwidth = 0, editorheight = 0;  // the text screen, W x H
  int32 autospacing = 0, autoindent = 0;    // Code Layout's two options
  int32 indentsize = 0;                     // spaces per indent level
  int32 customfont = 0;                     // 1: the TrueType font, 0 the built-in one
  std::string fontfile;                     // the TrueType font's file
  int32 fontrowheight = 0;                  // its row height in pixels
  int32 fonthandle = 0;                     // the loaded TrueType font, -1 when it could not be loaded
  int32 codepage = 0;                       // the code page (1 to 27) of characters 128 to 255, 0 none
  int32 undolimit = 0;                      // the undo ring's size in megabytes
  int32 updatecheck = 0;                    // check for updates
  int32 updateoncedaily = 0;                // at most once a day
  int32 updateautoapply = 0;                // apply an update without asking
};

// What runs when a run-time error arises, as editorerrorcode holds it: the code
// chooses the box that the editor's next call shows.
enum EditorErrorPhase : int32 {
  PHASE_COMPILER = 0,    // the compiler
  PHASE_EDITOR = 1,      // the editor: "IDE module error"
  PHASE_FINDFILE = 2,    // a file is looked for: "File not found"
  PHASE_ACCESSFILE = 3,  // a file is read or written: "File access error"
  PHASE_FINDPATH = 4     // a folder is looked for: "Path not found"
};

// The compiler's side of the exchange: the editor message and the values that
// the compiler's main module sets up for the editor. editorentry copies them in
// from the compiler before each call and the editor's answers out after it.
struct EditorLink {
  std::string editorrequest;               // code character, then its data
  std::string editorreply;                 // the editor's answer to a request that asks for one
  int32 editorerrorcode = PHASE_COMPILER;  // an EditorErrorPhase
  std::string errorboxtext;                // what the failed operation told, in place of the code's box text
  int32 editorrunmode = 0;                 // 0 run and wait, 1 run without waiting, 2 build only
  int32 editorbuilt = 0;                   // the program as it is now has been built
  std::string linelayout;                  // the checked line as the compiler laid it out: indentation, text
  std::string ostag = "LNX";               // the operating-system tag ("LNX" here, "WIN" and others in menus and paths)
  int32 macosx = 0;                        // the Mac build: Command in place of Ctrl
  std::string exeextension;                // the executable's extension ("" or ".exe")
  std::string versiontext;                 // the version About names
  std::string tempfolder;                  // the instance's temporary folder (undo.bin, autosave.bin)
  std::string instancesuffix;              // the instance's suffix of an untitled program's name
  int32 updatelastday = 0;                 // day + 32 x month + 416 x year of the last update check
  int16 strippedchar[256] = {};            // characters a line drops (a typed tab is kept)
  int16 unprintablechar[256] = {};         // characters the text window shows in their own colour
  int32 isnamechar[256] = {};              // -1 for digits, letters and "_"
  std::string tabcharacter = "\t";         // what a tab in a loaded line is
  // Code pages 1 to 27: names and 256 code points of 8 hexadecimal digits each.
  std::string codepagename[28], codepagetable[28];
  EditorLink();
};

// Values that last exactly one call of editormain.
struct EditorCall {
  std::string request;      // the request as it came
  int32 skipredraw = 0;     // the pass end draws nothing (the screen is as it was)
  int32 feedpending = 0;    // a quiet pass feeds the compiler the next line
  int32 checkpassed = 0;    // the check passed: the status rows say "OK"
  int32 builtnotice = 0;    // the build finished: the status rows say so
  int32 checkfailed = 0;    // the check failed: the status rows show the error
  int32 feedgiven = 0;      // the next feed answers with giventext (a line the compiler handed back)
  std::string giventext;    // that line
  int32 errorboxshown = 0;  // a box of an error inside the editor was shown
  int32 inputseen = 0;      // the pass has input
  std::string passkey;      // the pass's key (INKEY$)
  int32 passkeyflags = -1;  // the keyboard flags at the pass key's press; -1 for a pass without one
  int32 mousedown = 0;      // the left button is down in this pass
  int32 mousewasdown = 0;   // it was down in the pass before
  int32 menureturns = 0;    // a menu command ends the call (a run request)
  int32 menuresult = 0;     // with this result
};

// The answer of a question box; ANSWER_NONE when a window close ended a box
// that ignores Esc.
enum BoxAnswer : int32 { ANSWER_NONE = 0, ANSWER_YES, ANSWER_NO, ANSWER_CANCEL };

// What one part of the editor opens of another, its boxes, the program's save,
// the update list's download and the system clipboard: the editor calls them
// through Editor::services. EditorServices itself does what the editor does; a
// test gives its editor a derived one that replaces the calls it watches.
struct Editor;
struct EditorServices {
  virtual ~EditorServices() = default;
  // The handlers of a pass with input after the run keys: the mouse step, the
  // shortcut keys, the editing keys, up to the first that handles the pass.
  virtual void handlekeys(Editor &ed);
  // The menu bar entered by an Alt tap (menubarmode); the pass end follows it.
  virtual void openmenubar(Editor &ed);
  // A menu's drop-down opened by a click on its title or Alt with its letter
  // (menulistmode); the pass end follows it.
  virtual void openmenu(Editor &ed, int32 menu);
  // Where a chosen menu item goes (dispatchmenucommand).
  virtual void runmenuitem(Editor &ed, const std::string &item);
  // A close request of the window: the File menu's Exit command after its
  // opening step (leaveeditor).
  virtual void exitcommand(Editor &ed);
  // The Search menu's Find and the View menu's SUBs commands (findcommand, subscommand).
  virtual void openfind(Editor &ed);
  virtual void opensubs(Editor &ed);
  // The question boxes of the undo ring and the recovery, each over the
  // editor's screen and restoring it: yes or no (savenow also cancel).
  virtual BoxAnswer askrecover(Editor &ed);
  virtual BoxAnswer askyesno(Editor &ed, const std::string &title, const std::string &text);
  virtual BoxAnswer asksavenow(Editor &ed);
  // The box of an error message (the dialogs' okbox, then the editor's screen restored).
  virtual void showerror(Editor &ed, const std::string &message);
  // The program's save (saveprogramfile).
  virtual void saveprogram(Editor &ed, const std::string &path);
  // The update list's download for the File menu's update check: 1 when the
  // list arrived and was evaluated (selfupdate), 0 when no connection could be
  // made or no complete answer came within 5 seconds, -1 while the download
  // slot is still taken by the background check.
  virtual int32 downloadupdatelist(Editor &ed);
  // The first call's setup and first load (editorsetup, editorfirstload).
  virtual void firstcall(Editor &ed);
  // The updater's run in one of the editor's modes (editorselfupdate).
  virtual void selfupdate(Editor &ed, UpdateMode mode);
  // The system clipboard.
  virtual void setclipboard(const std::string &text);
  virtual std::string getclipboard();
};
// The services of every editor that is given no others.
EditorServices &standardservices();

// The editor loop of one call, from its first pass end to the result.
int32 editorloop(Editor &ed);
// The redraw of a pass end: title row, cursor shape, status rows, text window.
void redrawpass(Editor &ed);
// The change handler: records the state in the undo ring and starts a new check (result 2).
int32 recordchange(Editor &ed);

// The first call's settings, buffer and screen; the menu table.
void editorsetup(Editor &ed);
// The last steps of the first call: the recovery offer, then the program named
// by a CHR$(1) request unless work was recovered.
void editorfirstload(Editor &ed);
void readkeymap(Editor &ed);
void readoptions(Editor &ed);
// WIDTH and the font; a size or font that cannot be had falls back.
void applyscreensize(Editor &ed);
// WIDTH alone, 80 x 25 when the size cannot be had.
void applywindowsize(Editor &ed);
// The most columns and rows of a font's cells that the largest window holds.
void largestscreen(Editor &ed, int32 font, int32 &columns, int32 &rows);
void applycodepage(Editor &ed);
// The custom font of a fresh settings file, and the one put back when a font cannot be loaded.
constexpr const char *DEFAULTFONTFILE = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The editor's side of the updater: its user over the editor's boxes and screen
// (and its lines and keys), the caller values of the editor's modes, the
// updater's run in one of them, and the update poll of each pass of the editor
// loop, while updateslot is not 0: it advances the download, runs the background
// check once the list has arrived, gives the download up silently 5 seconds
// after its start, and is true when the updater ran (the pass has input).
struct EditorUpdateUser : UpdateUser {
  Editor &ed;
  explicit EditorUpdateUser(Editor &e) : ed(e) {}
  void print(const std::string &text, bool newline) override;
  void locate(int32 row, int32 column) override;
  std::string inkey() override;
  void limit(double fps) override;
  void showpage() override;
  void message(const std::string &title, const std::string &text) override;
  std::string question(const std::string &title, const std::string &text) override;
  void afterbox() override;
  void progresspage() override;
  bool beforerestart() override;
  void restartfailed() override;
  [[noreturn]] void endprogram() override;
};
UpdateCaller editorupdatecaller(const Editor &ed);
void editorselfupdate(Editor &ed, UpdateMode mode);
bool editorupdatepoll(Editor &ed);
