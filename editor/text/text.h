// The program's text: the buffer of its lines, and the search over it with the
// editor's Find and Change settings.
#pragma once
#include <string>
#include <vector>
#include "runtime/base/types.h"

struct Editor;

// The program's lines (Editor::text).
struct ProgramText {
  std::string lines;     // line records of (length, text, length), one after another
  int32 linecount = 0;   // the program's lines; an empty program has one
  int32 bufferline = 0;  // the line that the cached cursor stands on
  int32 bufferpos = 0;   // where that line's record starts in lines (1-based)
};

// The search settings (Editor::search), kept for the whole run (not saved).
struct SearchSettings {
  std::string findtext;    // the Find dialog's text
  std::string changetext;  // the Change dialog's replacement
  int16 matchcase = 0;     // Match Upper/Lowercase
  int16 wholeword = 0;     // Whole Word
};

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

// Search over the program with the editor's search settings.
// The columns of a one-line selection (a space for each past the line's end), or "".
std::string selectedtext(Editor &ed);
bool wordchar(char c);  // an ASCII letter or digit
// The first position at or after from where s occurs in t; with whole set,
// the first whose neighbours are no word characters; 0 when none.
int32 findinline(const std::string &t, const std::string &s, int32 from, bool whole);
// From the cursor to the end, then from line 1 back to the cursor; a match
// becomes the selection with the cursor on its first character. False when none.
bool searchfromcursor(Editor &ed);
void findnext(Editor &ed);  // the search, or "Match not found"
// Replaces every occurrence (no overlap, inserted text not searched again);
// true when a line changed. An empty find text changes nothing.
bool changeall(Editor &ed);
