// The dialog toolkit: the panel and control records, the dialog text pool, the
// dialog loop in its box and full forms, the four kinds of control, the
// message and question boxes and the short waits.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "editor/editor.h"

// Records. Coordinates are 1-based text cells; a panel's interior covers
// columns x + 1 to x + w and rows y + 1 to y + h; title is a pool index.
struct DialogPanel {
  int32 x = 0, y = 0, w = 0, h = 0, title = 0;
};

enum : int32 { CONTROL_NONE = 0, CONTROL_TEXT = 1, CONTROL_LIST = 2, CONTROL_BUTTONS = 3, CONTROL_CHECK = 4 };

struct DialogControl {
  int32 x = 0, y = 0, w = 0, h = 0, title = 0;  // a copy of the panel
  int32 cx = 0, cy = 0, cw = 0, ch = 0;         // offsets from the panel's corner, sizes (0: default)
  int32 kind = 0;
  int32 label = 0, text = 0;  // pool indexes; items and buttons joined by CHR$(0)
  int32 defaultbutton = 0;
  int32 cursorx = 0, cursory = 0;  // where the cursor stands while focused
  int32 focusoffset = 0;           // focus minus the first focus stop, at the last draw
  int32 selected = 0;              // list: item (negative: not highlighted); check: set
  int32 searchtext = 0;            // list: pool index of the selected item's text
  int32 scroll = 0;                // list: first visible item; text box: cursor position
  int32 lastitem = 0;              // list: item count
  int32 branchwidth = 0;           // list: leading characters of items 2 on that are a tree's branch
};

constexpr int32 DIALOGCONTROLS = 100;
constexpr int32 DIALOGPOOLSIZE = 1000;

// The dialog text pool: entries 1 to 1000 between resets; index 0 means none.
// Adding beyond the last entry raises error 9, as does reading an index
// outside 0 to 1000.
void dialogtextreset();
int32 dialogtextadd(const std::string &text);
std::string &dialogtext(int32 index);
int32 dialogtextcount();
// Writes text into the entry at *index, or adds an entry when *index is 0, so
// that a text refilled on every pass keeps one entry.
void dialogtextset(int32 &index, const std::string &text);

// Panels and labels.
void centerpanel(Editor &ed, DialogPanel &panel, int32 width, int32 height, const std::string &title);
void drawpanel(Editor &ed, const DialogPanel &panel);
int32 labellength(const std::string &label);            // without its "#"
void printlabel(Editor &ed, const std::string &label);  // the letter after "#" bright while shown

// Item lists: the items of a CHR$(0)-joined text (a final CHR$(0) ends the
// last item and adds none).
std::vector<std::string> dialogitems(const std::string &text);

// Controls. drawcontrol completes the record's defaults, draws it on the
// current page and advances focusnumber by its focus stops; updatecontrol
// applies one pass's input to it.
void drawcontrol(Editor &ed, DialogControl &c, int32 &focusnumber);

// One pass's input, as the dialog loop hands it to every control.
struct DialogInput {
  int32 &focus;
  std::string &key;
  const std::string &altletter;
  int32 mouseheld, mousepressed, mousereleased, mousecolumn, mouserow;
  int32 &info;
};
void updatecontrol(Editor &ed, DialogControl &c, int32 &focusnumber, int32 focusoffset, DialogInput &in);

// The kinds, each in its own file.
void drawtextbox(Editor &ed, DialogControl &c);
void drawlistbox(Editor &ed, DialogControl &c);
int32 drawbuttonrow(Editor &ed, DialogControl &c);  // returns the button count
void drawcheckbox(Editor &ed, DialogControl &c);
void updatetextbox(Editor &ed, DialogControl &c, int32 focusnumber, int32 focusoffset, DialogInput &in);
void updatelistbox(Editor &ed, DialogControl &c, int32 focusnumber, int32 focusoffset, DialogInput &in);
int32 updatebuttonrow(Editor &ed, DialogControl &c, int32 focusnumber, int32 focusoffset, DialogInput &in);
void updatecheckbox(Editor &ed, DialogControl &c, int32 focusnumber, int32 focusoffset, DialogInput &in);
// The upper-case access letter after a label's first "#" (letters a to z
// folded), or 0.
char accessletter(const std::string &label);
// The button-row layout: button count, visible characters and gap.
struct ButtonLayout {
  int32 n, visible, gap;
};
ButtonLayout buttonlayout(const std::string &text, int32 width);

// Filling records: a text box (the cursor after its text), a list of
// CHR$(0)-joined items, a check box, and a button row of CHR$(0)-joined labels
// with the first one the default.
void settextbox(DialogControl &c, int32 cx, int32 cy, const std::string &label, const std::string &text);
void setlistbox(DialogControl &c, int32 cx, int32 cy, int32 cw, int32 ch, const std::string &label,
                const std::string &items);
void setcheckbox(DialogControl &c, int32 cx, int32 cy, const std::string &label, int32 selected);
void setbuttonrow(DialogControl &c, int32 cy, const std::string &buttons);
inline const std::string OKCANCEL = std::string("OK\0#Cancel", 10);

// The dialog loop. A dialog sets its panel and controls, its hooks and its
// form, then runs the loop until its exit test gives true.
struct Dialog {
  Editor &ed;
  explicit Dialog(Editor &editor) : ed(editor) {}

  DialogPanel panel;
  DialogControl controls[DIALOGCONTROLS + 1];  // 1 to 100
  bool boxform = false;                        // Alt always held, plain letters as access letters
  std::string boxletters;                      // box form: the letters, in order of precedence

  // Hooks: the dialog's own drawing after the controls, its check after the
  // input step, and its exit test (true ends the loop).
  std::function<void(Dialog &)> owndrawing, passcheck;
  std::function<bool(Dialog &)> exittest;

  // The loop's values.
  int32 focus = 1, lastfocus = 0, focusnumber = 0;
  int32 cursorcolumn = 0, cursorrow = 0;
  int32 mouseheld = 0, previousheld = 0, mousepressed = 0, mousereleased = 0;
  int32 mousecolumn = 0, mouserow = 0;
  int32 altstate = 0, previousalt = 0;
  std::string key, altletter;
  int32 info = 0;
  int32 passes = 0;  // redraws so far

  // Box form only: PCOPY 3, 0; then both forms: page 0 to pages 2 and 1, page 1 active.
  void open();
  // Copies the panel into every record and runs the passes until the exit test holds.
  void run();
  // Runs with the exit test of an OK and Cancel row whose OK button is focus
  // stop okstop: Esc or Cancel pressed (Enter on it included) gives false,
  // Enter elsewhere or OK pressed true.
  bool runokcancel(int32 okstop);
  // One redraw on page 1, shown on page 0 with the cursor.
  void redraw();
  // Waits for an event and hands it to the controls.
  void handleevent();
};

// Boxes. Each stands over the editor's page 3 and returns with page 1 active;
// the caller restores its screen (restorescreen).
void okbox(Editor &ed, const std::string &message);
void notfoundbox(Editor &ed);    // "Match not found"
void changedonebox(Editor &ed);  // "Change Complete"
void messagebox(Editor &ed, const std::string &title, const std::string &text);
// The question boxes (BoxAnswer: editor.h). A window close answers as Esc does,
// and ends with ANSWER_NONE a box that ignores Esc.
BoxAnswer yesnobox(Editor &ed, const std::string &title, const std::string &text);  // yes or no; Esc no
BoxAnswer savenowbox(Editor &ed);                                                   // yes, no or cancel; Esc cancel
BoxAnswer overwritebox(Editor &ed);                                                 // yes or no; Esc no
BoxAnswer recoverbox(Editor &ed);                                                   // yes or no; Esc ignored

// What the editor does after every dialog: page 3 back on display and active,
// then it waits for the mouse button and the Alt key to be released.
void restorescreen(Editor &ed);
// The editor's error box: okbox, then the screen restored.
void editorerrorbox(Editor &ed, const std::string &message);

// Waits.
void shortdelay(Editor &ed);  // until TIMER has changed twice
void waitmouserelease(Editor &ed);
void waitaltrelease(Editor &ed);
// A window close: true while one waits for the editor loop's Exit command. The
// first call asks, so that from then on a close reaches the editor as a request.
bool closerequested(Editor &ed);
// The key of a box's or menu's wait: INKEY$, or Esc (the cancel answer) while a
// window close waits; idlewait is the wait between two such reads, after which
// a close that came during it waits too.
std::string waitkey(Editor &ed);
void idlewait(Editor &ed);
