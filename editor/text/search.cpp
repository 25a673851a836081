// The search over the program text: the text of a one-line selection, the
// whole-word test, the scan of one line, the search from the cursor with its
// wrap, and Change All.
#include "editor/dialogs/dialogs.h"

// Every search here works on a copy of one line with 1-based columns, and a result of 0 means no
// match. The find text and the line both go through folded, so case matters only in the
// comparison, and Change All still builds its result from the unfolded line. findinline serves
// both searches: searchfromcursor reports by moving the selection, changeall by writing lines back
// to the buffer.
std::string selectedtext(Editor &ed) {
  if (!ed.view.selecting || ed.view.selecty != ed.view.cursory) return "";
  std::string line = buffergetline(ed, ed.view.cursory);
  // The larger end is exclusive: selectx 3 with cursorx 6 covers columns 3 to 5.
  int32 first = std::min(ed.view.selectx, ed.view.cursorx), last = std::max(ed.view.selectx, ed.view.cursorx) - 1;
  std::string text;
  for (int32 x = first; x <= last; x++) text += x >= 1 && x <= (int32)line.size() ? line[(size_t)x - 1] : ' ';
  return text;
}

bool wordchar(char c) {
  unsigned char u = (unsigned char)c;
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

int32 findinline(const std::string &t, const std::string &s, int32 from, bool whole) {
  int32 p = from;
  for (;;) {
    int32 x = (int32)bas::instr(p, t, s);
    if (!x || !whole) return x;
    size_t after = (size_t)x - 1 + s.size();
    bool fails = (x > 1 && wordchar(t[(size_t)x - 2])) || (after < t.size() && wordchar(t[after]));
    if (!fails) return x;
    // A candidate that fails the whole-word test moves the scan on by one column only, so an
    // overlapping one is still tried.
    p = x + 1;
    if (p > (int32)t.size()) return 0;
  }
}

static std::string folded(const Editor &ed, const std::string &text) {
  return ed.search.matchcase ? text : bas::ucase(text);
}

bool searchfromcursor(Editor &ed) {
  std::string s = folded(ed, ed.search.findtext);
  int32 start = ed.view.cursory, y = start, wrapped = 0;
  for (;;) {
    std::string t = folded(ed, buffergetline(ed, y));
    if (y == start) {
      size_t cut = (size_t)std::max(ed.view.cursorx, 0);
      if (!wrapped) {
        // Overwriting instead of erasing keeps the columns true. With the cursor on column 5,
        // columns 1 to 5 are blanked, so a repeated search moves past the match it stands on.
        if (t.size() > cut) t.replace(0, cut, cut, '\xff');
        else t.clear();
      } else if (t.size() > cut) {
        t.resize(cut);
      }
    }
    int32 x = findinline(t, s, 1, ed.search.wholeword != 0);
    if (x) {
      ed.view.selecting = 1;
      ed.view.cursorx = x;
      ed.view.cursory = y;
      ed.view.selectx = x + (int32)s.size();
      ed.view.selecty = y;
      return true;
    }
    y++;
    // This test must come before the wrap below, or a start on the last line would wrap again and
    // never end.
    if (wrapped && y == start + 1) return false;
    if (y > ed.text.linecount) y = 1, wrapped = 1;
  }
}

void findnext(Editor &ed) {
  if (!searchfromcursor(ed)) notfoundbox(ed);
}

bool changeall(Editor &ed) {
  // An empty find text would match at every column without moving on.
  if (ed.search.findtext.empty()) return false;
  std::string s = folded(ed, ed.search.findtext);
  bool changed = false;
  for (int32 y = 1; y <= ed.text.linecount; y++) {
    std::string line = buffergetline(ed, y), searched = folded(ed, line), result;
    int32 c = 1, x = 1;
    while (x <= (int32)line.size()) {
      int32 p = findinline(searched, s, x, ed.search.wholeword != 0);
      if (!p) break;
      // c marks the first column not yet copied: changing "ab" to "x" in "cabd" finds p = 2,
      // appends "cx" and leaves c = 4 for the tail "d".
      result += line.substr((size_t)c - 1, (size_t)(p - c)) + ed.search.changetext;
      c = x = p + (int32)s.size();
    }
    if (c <= (int32)line.size()) result += line.substr((size_t)c - 1);
    if (result != line) {
      buffersetline(ed, y, result);
      changed = true;
    }
  }
  return changed;
}
