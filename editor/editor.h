// Editor core: the editor's state, the host seam over the runtime, the program
// text buffer, the request exchange with the compiler's main module and the
// background check, the text window with its frames and scroll bars, and the
// menu table. The public face of the editor.
#pragma once
#include <exception>
#include <string>
#include <vector>
#include "runtime/base/types.h"
#include "compiler/compile.h"  // the request codes and results, the string helpers
#include "editor/core/options_layout.h"
#include "update/update.h"

// ---------------------------------------------------------------------------
// Host seam. Everything the editor reads of input, time and the screen goes
// through one of these calls. RuntimeHost is the real runtime; unit tests use a
// scripted host with a fake clock. A call that fails raises EditorRuntimeError
// (the checked wrapper), which abandons the current editor call.
struct EditorHost {
  virtual ~EditorHost() = default;

  // Text screen: PRINT text (newline: end the line; else PRINT text;).
  virtual void print(const std::string &text, bool newline) = 0;
  virtual void locate(int32 row, int32 column) = 0;
  virtual void showcursor(bool shown) = 0;                // LOCATE , , 0 or 1
  virtual void cursorshape(int32 start, int32 stop) = 0;  // LOCATE , , , start, stop
  virtual void color(int32 foreground, int32 background) = 0;
  virtual void pages(int32 active, int32 visual) = 0;     // SCREEN , , active, visual
  virtual int32 screenchar(int32 row, int32 column) = 0;  // SCREEN(row, column)
  virtual int32 screenattr(int32 row, int32 column) = 0;  // SCREEN(row, column, 1)
  // While on, the cells that print writes are drawn through code page 437
  // whatever mapunicode mapped (frames, scroll bars); screenlinedrawing reads
  // that mark of a cell back.
  virtual void linedrawing(bool on) = 0;
  virtual int32 screenlinedrawing(int32 row, int32 column) = 0;
  virtual void pcopy(int32 source, int32 destination) = 0;
  virtual void cls() = 0;
  virtual void width(int32 columns, int32 rows) = 0;
  virtual void viewprint(int32 top, int32 bottom) = 0;
  virtual void mouseshow() = 0;
  virtual void title(const std::string &text) = 0;
  virtual int32 loadfont(const std::string &file, int32 rowheight) = 0;  // _LOADFONT(..., "MONOSPACE")
  virtual void font(int32 handle) = 0;                                   // _FONT handle
  virtual void freefont(int32 handle) = 0;                               // _FREEFONT handle
  virtual void mapunicode(int32 code, int32 codepoint) = 0;              // _MAPUNICODE codepoint TO code
  // The cell of a font (_FONTWIDTH, _FONTHEIGHT), and the largest window in
  // pixels: the display's size, or a bound of our own where none is known.
  virtual void fontcell(int32 handle, int32 &width, int32 &height) = 0;
  virtual void windowlimit(int32 &width, int32 &height) = 0;

  // Input, time and the window.
  virtual std::string inkey() = 0;        // INKEY$
  virtual int32 inp60() = 0;              // INP(&H60)
  virtual int32 keyboardflags() = 0;      // PEEK(&H417) at segment 0
  virtual int32 inkeyflags() = 0;         // the same as it was at the press of the key INKEY$ gave last
  virtual int32 keydown(int32 code) = 0;  // _KEYDOWN
  virtual int32 mouseinput() = 0;         // _MOUSEINPUT
  virtual float mousex() = 0;
  virtual float mousey() = 0;
  virtual int32 mousebutton(int32 n) = 0;
  virtual int32 mousewheel() = 0;
  virtual double timer() = 0;          // TIMER
  virtual void limit(double fps) = 0;  // _LIMIT: the wait for input
  virtual int32 exitrequests() = 0;    // _EXIT
  // Nobody can answer any more: a headless run whose script is used up (or
  // that has none), where every wait for a key gets a window close.
  virtual bool unattended() = 0;

  // Files and the program.
  virtual void closefile(int32 number) = 0;    // CLOSE #number
  [[noreturn]] virtual void endprogram() = 0;  // SYSTEM
  [[noreturn]] virtual void endwithkey() = 0;  // END: "Press any key to continue", then the end
};

// A run-time error inside the editor: the editor call in which it arose ends;
// the compiler's main module answers with CHR$(255).
struct EditorRuntimeError : std::exception {
  int32 err;
  explicit EditorRuntimeError(int32 e) : err(e) {}
  const char *what() const noexcept override { return "editor run-time error"; }
};
[[noreturn]] void editorerror(int32 err);

// The host over the real runtime.
class RuntimeHost : public EditorHost {
 public:
  void print(const std::string &text, bool newline) override;
  void locate(int32 row, int32 column) override;
  void showcursor(bool shown) override;
  void cursorshape(int32 start, int32 stop) override;
  void color(int32 foreground, int32 background) override;
  void pages(int32 active, int32 visual) override;
  int32 screenchar(int32 row, int32 column) override;
  int32 screenattr(int32 row, int32 column) override;
  void linedrawing(bool on) override;
  int32 screenlinedrawing(int32 row, int32 column) override;
  void pcopy(int32 source, int32 destination) override;
  void cls() override;
  void width(int32 columns, int32 rows) override;
  void viewprint(int32 top, int32 bottom) override;
  void mouseshow() override;
  void title(const std::string &text) override;
  int32 loadfont(const std::string &file, int32 rowheight) override;
  void font(int32 handle) override;
  void freefont(int32 handle) override;
  void mapunicode(int32 code, int32 codepoint) override;
  void fontcell(int32 handle, int32 &width, int32 &height) override;
  void windowlimit(int32 &width, int32 &height) override;
  std::string inkey() override;
  int32 inp60() override;
  int32 keyboardflags() override;
  int32 inkeyflags() override;
  int32 keydown(int32 code) override;
  int32 mouseinput() override;
  float mousex() override;
  float mousey() override;
  int32 mousebutton(int32 n) override;
  int32 mousewheel() override;
  double timer() override;
  void limit(double fps) override;
  int32 exitrequests() override;
  bool unattended() override;
  void closefile(int32 number) override;
  [[noreturn]] void endprogram() override;
  [[noreturn]] void endwithkey() override;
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

// ---------------------------------------------------------------------------
// The compiler's side of the exchange: the editor message and the values that
// the compiler's main module sets up for the editor. editorentry copies them in
// from the compiler before each call and the editor's answers out after it.
struct EditorLink {
  std::string editorrequest;  // code character, then its data
  std::string editorreply;
  int32 editorerrorcode = PHASE_COMPILER;  // an EditorErrorPhase
  int32 editorrunmode = 0;                 // 0 run and wait, 1 run without waiting, 2 build only
  int32 editorbuilt = 0;
  std::string linelayout;
  std::string elementseparator = "\r", joinseparator = "\n";
  std::string ostag = "LNX";
  int32 macosx = 0;
  std::string exeextension;
  std::string versiontext;
  std::string tempfolder;
  std::string instancesuffix;
  int32 updatelastday = 0;  // day + 32 x month + 416 x year of the last update check
  int16 strippedchar[256] = {};
  int16 unprintablechar[256] = {};
  int32 isnamechar[256] = {};  // -1 for digits, letters and "_"
  std::string tabcharacter = "\t";
  // Code pages 1 to 27: names and 256 code points of 8 hexadecimal digits each.
  std::string codepagename[28], codepagetable[28];
  EditorLink();
};

// Values that last exactly one call of editormain.
struct EditorCall {
  std::string request;  // the request as it came
  int32 skipredraw = 0, feedpending = 0, checkpassed = 0, builtnotice = 0, checkfailed = 0;
  int32 feedgiven = 0;
  std::string giventext;
  int32 errorboxshown = 0;
  int32 inputseen = 0;
  std::string passkey;
  int32 passkeyflags = -1;  // the keyboard flags at the pass key's press; -1 for a pass without one
  int32 mousedown = 0, mousewasdown = 0;
  // A menu command that ends the call (a run request): its result.
  int32 menureturns = 0, menuresult = 0;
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
  // The system clipboard.
  virtual void setclipboard(const std::string &text);
  virtual std::string getclipboard();
};
// The services of every editor that is given no others.
EditorServices &standardservices();

// Menus 1 to 10, items 0 (the title) to 20.
constexpr int32 MENUS = 10, MENUITEMS = 20;

// ---------------------------------------------------------------------------
// The editor's state: everything that outlives one call of editormain.
struct Editor {
  EditorHost *host = nullptr;
  EditorServices *services = &standardservices();
  EditorLink link;

  // Geometry and options.
  int32 editorwidth = 0, editorheight = 0;  // W and H
  int32 autospacing = 0, autoindent = 0, indentsize = 0;
  int32 customfont = 0;
  std::string fontfile;
  int32 fontrowheight = 0, fonthandle = 0;
  int32 codepage = 0, undolimit = 0;
  int32 updatecheck = 0, updateoncedaily = 0, updateautoapply = 0;

  // The program and its file.
  std::string programtext;
  int32 linecount = 0, bufferline = 0, bufferpos = 0;
  std::string programname, programpath, startdirectory, editorpathseparator;
  int32 editorunsaved = 0;
  int16 textchanged = 0;
  int32 pendingguard = 0;
  int32 shownerrorline = 0;

  // Cursor, view and selection (1-based program coordinates).
  int32 cursorx = 0, cursory = 0, viewx = 0, viewy = 0;
  int32 selecting = 0, selectx = 0, selecty = 0;

  // Search settings, kept for the whole run (not saved).
  std::string findtext, changetext;
  int16 matchcase = 0, wholeword = 0;

  // Keyboard and menus.
  int16 altletterscan[256] = {};
  int32 showaccessletters = 0;
  std::string menubarline;
  std::string menutable[MENUS + 1][MENUITEMS + 1];
  int32 menuitemcount[MENUS + 1] = {};
  int16 menucount = 0;
  int16 overwritemode = 0;
  int32 keystate[256] = {};  // -1 while the key with that raw scan code is down
  // The key map: per rule its scan codes (one character each), the character
  // it gives and its armed flag; index 0 unused.
  std::vector<std::string> keymapkeys{""};
  std::vector<uint8> keymapcode{0}, keymapfired{0};
  int32 keymapcount = 0;
  int32 keyflags = 0;  // keyboard flags after fixaltgr
  int32 altlettersshown = 0, altalone = 0;

  // The mouse as pollmouse last read it: the pointer's text cell, the left
  // button (1 held) and the wheel movement of that poll.
  int32 mousex = 0, mousey = 0, mousebutton = 0, mousewheel = 0;
  // What the held button drags: 0 nothing, 1 a selection, 2 the vertical
  // thumb, 3 the horizontal thumb.
  int32 mousedrag = 0;

  // The background check.
  int32 checkrunning = 0, checkline = 0;
  int32 checkstopped = 0;  // the check was left for input and starts again on a quiet pass
  std::string checktext;
  int32 runrequested = 0;
  std::string pendinglayout;
  int32 pendinglayoutline = 0;
  // Text of program line checkline as it was sent. Included lines fed in its
  // place change checktext but not this, so the line that includes them is laid
  // out from its own text.
  std::string checklinetext;

  // Undo ring and autosave.
  int32 undocurrent = 0, undofirst = 0, undomerge = 0, undostep = 0;
  int32 autosaved = 0, undorun = 0, undolastkey = 0;
  int32 undochecked = 0;  // the ring's chain was checked in this run

  int32 editorsetupdone = 0;
  // A window close taken from the runtime and not yet answered by the Exit
  // command: every box and menu meanwhile reads it as Esc.
  int32 closepending = 0;
  EditorCall call;
};

// ---------------------------------------------------------------------------
// Program text buffer: line records of (length, text, length), a line count and
// a cached cursor. A line number below 1 raises error 5 before any change.
void bufferreset(Editor &ed);  // the empty program
void bufferseekline(Editor &ed, int32 n);
std::string buffergetline(Editor &ed, int32 n);                  // n = -1: the cursor's line
void buffersetline(Editor &ed, int32 n, std::string &text);      // right-trims text in place
void bufferinsertline(Editor &ed, int32 &n, std::string &text);  // n = -1 becomes bufferline
void bufferdeleteline(Editor &ed, int32 n);
// Inserts the lines (right-trimmed in place) before line n in one splice.
void bufferinsertlines(Editor &ed, int32 n, std::vector<std::string> &lines);
std::string cleanline(const Editor &ed, const std::string &text);

// ---------------------------------------------------------------------------
// Screen: frames, shadows, scroll bars and the text window. Positions are
// 1-based rows and columns of the W x H text screen.
void drawframe(Editor &ed, int32 x, int32 y, int32 w, int32 h);        // in the current colour
void drawshadowframe(Editor &ed, int32 x, int32 y, int32 w, int32 h);  // leaves colour 8 on 0
// Both return the thumb's row (column); position and maximum are not changed.
int32 drawvscrollbar(Editor &ed, int32 x, int32 y, int32 h, int32 position, int32 maximum);
int32 drawhscrollbar(Editor &ed, int32 x, int32 y, int32 w, int32 position, int32 maximum);
// The thumb cell of a bar of length n starting at s (no drawing).
int32 scrollthumb(int32 s, int32 n, int32 position, int32 maximum);
void showmousecursor(Editor &ed);
// Reads queued mouse messages into the editor's mouse values, up to the first
// that moves the pointer while the button is held, changes the button or turns
// the wheel; the values stay as they were when none is waiting.
void pollmouse(Editor &ed);
void drawtextwindow(Editor &ed);
// The editor's screen on page 3 (menu bar, program frame, status frame, status
// line, bars) with the view and cursor at line 1, column 1, then the text window.
void setupscreen(Editor &ed);
// PRINT text; at row, column.
void printat(Editor &ed, int32 row, int32 column, const std::string &text);
// The same for the editor's own line drawing (frames, bars, joints): its cells
// keep their line-drawing glyphs whatever code page the text is shown in.
void printframeat(Editor &ed, int32 row, int32 column, const std::string &text);
// Row 2: the frame line with the program's name near its middle.
void drawtitlerow(Editor &ed);
// Half-to-even rounding of a quotient, as the layout rules use it.
int32 roundhalfeven(double value);

// ---------------------------------------------------------------------------
// Requests and the background check.
// One call: the request, then the editor loop; returns the result for VXMAIN.
int32 editormain(Editor &ed);
// The start-of-call handling; true when the call ends at once with result.
bool handlerequest(Editor &ed, int32 &result);
// CHR$(3): puts linelayout back into line checkline (or holds it back).
void applylinelayout(Editor &ed);
// A held-back layout stored once the cursor has left its line; true when stored.
bool applypendinglayout(Editor &ed);
// Results 4 and 5: the next line for the compiler.
int32 feednextline(Editor &ed);
// Result 2: a new check from line 1 (the check side of the change handler).
int32 startcheck(Editor &ed);
// Result 2 for a check that was left for input: the same check again from line
// 1; a run asked for stays asked.
int32 restartcheck(Editor &ed);
// Status rows H - 3 to H - 1.
void clearstatusrows(Editor &ed);
void showstatustext(Editor &ed, const std::string &text);  // from row H - 3, column 2
void showcompileerror(Editor &ed);                         // the CHR$(8) text
// The text of an executable for the operating-system tag: "executable file" or ".EXE file".
std::string executabletext(const Editor &ed);
// The box of a run-time error inside the editor, by editorerrorcode.
std::string editorerrortext(int32 code);

// The editor loop of one call, from its first pass end to the result.
int32 editorloop(Editor &ed);
// The redraw of a pass end: title row, cursor shape, status rows, text window.
void redrawpass(Editor &ed);
// The change handler: records the state in the undo ring and starts a new check (result 2).
int32 recordchange(Editor &ed);
// The run step for editorrunmode; true with result 9 when the call returns.
bool runstep(Editor &ed, int32 &result);

// A window close: true while one waits for the editor loop's Exit command. The
// first call asks, so that from then on a close reaches the editor as a request.
bool closerequested(Editor &ed);
// The key of a box's or menu's wait: INKEY$, or Esc (the cancel answer) while a
// window close waits; idlewait is the wait between two such reads, after which
// a close that came during it waits too.
std::string waitkey(Editor &ed);
void idlewait(Editor &ed);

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

// The editor's own files, always as file number 150, one operation at a time.
// A failure raises EditorRuntimeError with the runtime's error code.
enum EditorFileMode : int32 { EDITORFILE_BINARY = 2, EDITORFILE_INPUT = 3, EDITORFILE_OUTPUT = 4 };
constexpr int32 EDITORFILE = 150;
void editorfileopen(const std::string &name, int32 mode);
void editorfileclose();
int64 editorfilelength();
bool editorfileeof();
std::string editorfilelineinput();
void editorfileget(int64 position, void *buffer, int32 count);  // past the end reads zeros
void editorfileput(int64 position, const void *buffer, int32 count);
int32 editorfilegetlong(int64 position);  // 32-bit little-endian
void editorfileputlong(int64 position, int32 value);
void editorfilekill(const std::string &name);

// Undo ring ("undo.bin") and the autosave marker ("autosave.bin") in tempfolder.
std::string undofilename(const Editor &ed);
std::string autosavefilename(const Editor &ed);
// The one-byte marker: a start that finds it offers the newest record back.
void writeautosavemarker(Editor &ed);
// For an end of the system other than Exit (the restart of an update): empties
// the marker as Exit does unless unsaved work is left; true when emptied.
bool emptyautosavewhensaved(Editor &ed);
void writeundorecord(Editor &ed);
void editorundo(Editor &ed);
void editorredo(Editor &ed);
// Reads the record at position p into the editor; false (nothing changed) when
// the record is damaged.
bool restoreundorecord(Editor &ed, int32 p);
void recoverautosave(Editor &ed);
// Writes every line with CR LF to path (through a file beside it renamed over
// it, so a failure leaves the old file whole) and clears editorunsaved.
void saveprogramfile(Editor &ed, const std::string &path);
// The undo merge rule for a typed key (its character code) or Backspace (8).
void undomergekey(Editor &ed, int32 key);

// Loading the program named on the command line.
void loadstartprogram(Editor &ed, const std::string &request);
// Reads folder + separator + name whole, then makes it the program with its
// name, folder and caption; a failure leaves the program as it was.
void loadprogramfile(Editor &ed, const std::string &folder, const std::string &name);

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

// ---------------------------------------------------------------------------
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
