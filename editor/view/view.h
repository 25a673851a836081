// What the editor shows: its frames, shadows and scroll bars, the editor's
// screen and the text window over the program.
#pragma once
#include <string>
#include "runtime/base/types.h"

struct Editor;

// Cursor, view and selection (Editor::view), in 1-based program coordinates.
struct EditorView {
  int32 cursorx = 0, cursory = 0;  // the cursor's column and line
  int32 viewx = 0, viewy = 0;      // the column and line at the text window's top left
  int32 selecting = 0;             // 1 while a selection is held
  int32 selectx = 0, selecty = 0;  // the selection's other end (the cursor is one end)
};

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
