// The program in hand: its file, loading it, saving it, the undo ring with the
// autosave marker, and the exchange with the compiler's main module with the
// background check and the status rows that report it.
#pragma once
#include <string>
#include "runtime/base/types.h"

struct Editor;

// The program's file and its state (Editor::program).
struct ProgramFile {
  std::string programname;          // the file's name, "" for an untitled program
  std::string programpath;          // its folder
  std::string startdirectory;       // the folder zelv was started from
  std::string editorpathseparator;  // the separator of the system tag's paths
  int32 editorunsaved = 0;          // 1 unsaved work, 0 saved, -1 new or loaded: the next record leaves it saved
  int16 textchanged = 0;            // the text changed in this pass: the change handler follows
  int32 pendingguard = 0;           // above 0: layouts are stored even on the cursor's line; each check lowers it
  int32 shownerrorline = 0;         // the line of the compile error shown, 0 none
};

// The background check (Editor::check).
struct CheckState {
  int32 checkrunning = 0;       // a check is going on
  int32 checkline = 0;          // the program line last sent to the compiler
  int32 checkstopped = 0;       // the check was left for input and starts again on a quiet pass
  std::string checktext;        // the text of the line being sent (included lines too)
  int32 runrequested = 0;       // a run waits for the check to pass
  std::string pendinglayout;    // a layout held back while the cursor is on its line
  int32 pendinglayoutline = 0;  // that line
  // The last finished check of the text as it stands, which the status rows
  // show again when the screen is drawn anew without a check: 0 none (a check
  // runs), 1 passed, 2 failed with checkfailure (its request).
  int32 checkoutcome = 0;
  std::string checkfailure;
  // Text of program line checkline as it was sent. Included lines fed in its
  // place change checktext but not this, so the line that includes them is laid
  // out from its own text.
  std::string checklinetext;
};

// The undo ring and the autosave (Editor::undo).
struct UndoState {
  int32 undocurrent = 0;  // the record the program stands at, 0 none
  int32 undofirst = 0;    // the program in hand's first record; 0 none yet, -1 left behind
  int32 undomerge = 0;    // the next record replaces the current one (merged typing)
  int32 undostep = 0;     // the change in hand is an undo or redo: no record is written
  int32 autosaved = 0;    // the autosave marker was written in this run
  int32 undorun = 0;      // the run of typed keys toward a merge; each pass lowers it
  int32 undolastkey = 0;  // the last typed key's code (8 Backspace), for the merge rule
  int32 undochecked = 0;  // the ring's chain was checked in this run
};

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
// The status rows as the last finished check left them (checkoutcome).
void showcheckstate(Editor &ed);
void showcompileerror(Editor &ed);  // the CHR$(8) text
// The text of an executable for the operating-system tag: "executable file" or ".EXE file".
std::string executabletext(const Editor &ed);
// The run step for editorrunmode; true with result 9 when the call returns.
bool runstep(Editor &ed, int32 &result);
// The box of a run-time error inside the editor, by editorerrorcode.
std::string editorerrortext(int32 code);

// Undo ring ("undo.bin") and the autosave marker ("autosave.bin") in tempfolder.
std::string undofilename(const Editor &ed);
std::string autosavefilename(const Editor &ed);
// Where a ring that recovery could not read is kept.
std::string damagedundofilename(const Editor &ed);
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
// it, so a failure leaves the old file whole) and clears editorunsaved. A link
// is followed to its file, which keeps its mode, owner and group; a file the
// user may not write raises error 75 and stays as it was.
void saveprogramfile(Editor &ed, const std::string &path);
// The undo merge rule for a typed key (its character code) or Backspace (8).
void undomergekey(Editor &ed, int32 key);

// Loading the program named on the command line.
void loadstartprogram(Editor &ed, const std::string &request);
// Reads folder + separator + name whole, then makes it the program with its
// name, folder and caption; a failure leaves the program as it was.
void loadprogramfile(Editor &ed, const std::string &folder, const std::string &name);
