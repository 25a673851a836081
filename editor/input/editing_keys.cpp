// The editing keys of a pass: the selection model, cursor movement, Insert,
// Enter, Del, Backspace and typing, and the clipboard keys' place in the chain.
#include "editor/editor.h"

namespace {

// Runs the editing part of a pass: clipboard and selection keys are tested first, then cursor
// movement, and last Enter, Del, Backspace and typed text. Moves call shiftselect before they
// touch the cursor, so that a new selection is anchored at the old position. Edits fetch a copy of
// a row, change it and store it back. Rows and columns count from 1, and the column may stand
// beyond the end of its line, which each edit has to allow for.
std::string extkey(int32 scan) { return std::string(1, '\0') + (char)scan; }

char upperkey(const std::string &k) {
  char c = k.size() == 1 ? k[0] : '\0';
  return (char)(c >= 'a' && c <= 'z' ? c - 32 : c);
}

int32 linelength(Editor &ed, int32 n) { return (int32)buffergetline(ed, n).size(); }

void splitline(Editor &ed) {
  ed.view.selecting = 0;
  ed.program.textchanged = 1;
  std::string line = buffergetline(ed, ed.view.cursory);
  int32 next = ed.view.cursory + 1;
  // Past the last character the row stays as it is and an empty one follows. Otherwise it is cut
  // before the cursor: "abcd" at column 3 becomes "ab" and "cd".
  if (ed.view.cursorx > (int32)line.size()) {
    std::string empty;
    bufferinsertline(ed, next, empty);
  } else {
    std::string head = line.substr(0, (size_t)ed.view.cursorx - 1), rest = line.substr((size_t)ed.view.cursorx - 1);
    buffersetline(ed, ed.view.cursory, head);
    bufferinsertline(ed, next, rest);
  }
  ed.view.cursory++;
  ed.view.cursorx = 1;
}

void deleteatcursor(Editor &ed) {
  ed.program.textchanged = 1;
  std::string line = buffergetline(ed, ed.view.cursory);
  if (ed.view.cursorx <= (int32)line.size()) {
    line.erase((size_t)ed.view.cursorx - 1, 1);
    buffersetline(ed, ed.view.cursory, line);
    return;
  }
  // Nothing is under the cursor, so the next row is joined on. Padding makes its text start at the
  // cursor: "ab" at column 5 with "cd" below gives "ab", two spaces, "cd".
  line.resize((size_t)ed.view.cursorx - 1, ' ');
  line += buffergetline(ed, ed.view.cursory + 1);
  buffersetline(ed, ed.view.cursory, line);
  bufferdeleteline(ed, ed.view.cursory + 1);
}

void backspace(Editor &ed) {
  ed.view.selecting = 0;
  ed.program.textchanged = 1;
  undomergekey(ed, 8);
  std::string line = buffergetline(ed, ed.view.cursory);
  int32 length = (int32)line.size();
  if (ed.view.cursorx == 1) {
    if (ed.view.cursory == 1) return;
    std::string previous = buffergetline(ed, ed.view.cursory - 1);
    // Taken before the rows are joined, so the cursor lands on the first character of the moved
    // text: after "abc" that is column 4.
    int32 joinat = (int32)previous.size() + 1;
    previous += line;
    buffersetline(ed, ed.view.cursory - 1, previous);
    bufferdeleteline(ed, ed.view.cursory);
    ed.view.cursorx = joinat;
    ed.view.cursory--;
  } else if (ed.view.cursorx > length + 1) {
    // Beyond the end there is no character to erase; the cursor only snaps back to just after the
    // text, from column 10 to 4 on a line of three.
    ed.view.cursorx = length + 1;
  } else {
    line.erase((size_t)ed.view.cursorx - 2, 1);
    buffersetline(ed, ed.view.cursory, line);
    ed.view.cursorx--;
  }
}

void typekey(Editor &ed, std::string text) {
  uint8 code = (uint8)text[0];
  if (code != 9 && ed.link.strippedchar[code]) return;
  if (code == 9) {
    int32 width = ed.settings.autoindent && ed.settings.indentsize ? ed.settings.indentsize : 4;
    // A tab becomes spaces up to the next stop. With width 4 and the cursor in column 6, 5 % 4 is
    // 1, so three spaces lead to column 9.
    text.assign((size_t)(width - (ed.view.cursorx - 1) % width), ' ');
  }
  if (ed.view.selecting) deleteselection(ed);
  ed.program.textchanged = 1;
  if (text.size() == 1) undomergekey(ed, code);
  std::string line = buffergetline(ed, ed.view.cursory);
  if ((int32)line.size() < ed.view.cursorx - 1) line.resize((size_t)ed.view.cursorx - 1, ' ');
  size_t at = (size_t)ed.view.cursorx - 1;
  // Overwriting replaces a single character even when a tab supplies several spaces; at the end of
  // the line the text is appended.
  if (ed.keys.overwritemode && at < line.size()) line.replace(at, 1, text);
  else line.insert(at, text);
  buffersetline(ed, ed.view.cursory, line);
  ed.view.cursorx += (int32)text.size();
}

// The cursor-movement bindings; true when the key is one.
bool movecursor(Editor &ed, const std::string &k) {
  int32 step = ed.settings.editorheight - 9;
  if (k.size() != 2 || k[0] != '\0') {
    if (!ed.mouse.mousewheel) return false;
    shiftselect(ed);
    // The wheel starts from the first or last visible row, not from the cursor, so each notch goes
    // three rows beyond the window. With viewy 10 and height 25, step is 16: a movement of 1 gives
    // row 29, and -1 gives row 7.
    if (ed.mouse.mousewheel < 0) ed.view.cursory = ed.view.viewy;
    else ed.view.cursory = ed.view.viewy + step;
    ed.view.cursory += 3 * ed.mouse.mousewheel;
    ed.view.cursory = std::max(1, std::min(ed.view.cursory, ed.text.linecount));
    return true;
  }
  switch ((uint8)k[1]) {
    case 72:
      shiftselect(ed);
      ed.view.cursory = std::max(1, ed.view.cursory - 1);
      return true;
    case 80:
      shiftselect(ed);
      ed.view.cursory = std::min(ed.text.linecount, ed.view.cursory + 1);
      return true;
    default: break;
  }
  // Up and Down win over the wheel, but other two-byte keys give way to it; the empty key leads
  // into the wheel branch above.
  if (ed.mouse.mousewheel) return movecursor(ed, std::string());
  switch ((uint8)k[1]) {
    case 75:
      shiftselect(ed);
      ed.view.cursorx = std::max(1, ed.view.cursorx - 1);
      return true;
    case 77:
      shiftselect(ed);
      ed.view.cursorx++;
      return true;
    case 71:
      shiftselect(ed);
      ed.view.cursorx = 1;
      return true;
    case 79:
      shiftselect(ed);
      ed.view.cursorx = linelength(ed, ed.view.cursory) + 1;
      return true;
    case 119:
      shiftselect(ed);
      ed.view.cursorx = 1;
      ed.view.cursory = 1;
      return true;
    case 117:
      shiftselect(ed);
      ed.view.cursory = ed.text.linecount;
      ed.view.cursorx = linelength(ed, ed.view.cursory) + 1;
      return true;
    case 73:
      shiftselect(ed);
      ed.view.cursory = std::max(1, ed.view.cursory - step);
      return true;
    case 81:
      shiftselect(ed);
      ed.view.cursory = std::min(ed.text.linecount, ed.view.cursory + step);
      return true;
    default: return false;
  }
}

}  // namespace

int32 shiftdown(const Editor &ed) { return (ed.keys.keyflags & 3) ? 1 : 0; }

void shiftselect(Editor &ed) {
  if (!shiftdown(ed)) {
    ed.view.selecting = 0;
  } else if (!ed.view.selecting) {
    // The anchor is set only when a selection starts; later shifted moves leave it alone and just
    // move the cursor end.
    ed.view.selecting = 1;
    ed.view.selectx = ed.view.cursorx;
    ed.view.selecty = ed.view.cursory;
  }
}

SelectionExtent selectionextent(const Editor &ed) {
  // Rows and columns are ordered independently, so left and right describe a stretch of text only
  // when top equals bottom.
  return {std::min(ed.view.selecty, ed.view.cursory), std::max(ed.view.selecty, ed.view.cursory),
          std::min(ed.view.selectx, ed.view.cursorx), std::max(ed.view.selectx, ed.view.cursorx)};
}

void deleteselection(Editor &ed) {
  SelectionExtent s = selectionextent(ed);
  bool skip = false;
  // A selection that ends in column 1 of a lower row does not include that row. From row 2 to row
  // 3, bottom becomes 2, and skip makes row 2 go as a whole instead of being cut by columns.
  if (s.top < s.bottom && ed.view.cursorx == 1 && ed.view.cursory > s.top) {
    s.bottom--;
    skip = true;
  }
  // Working upwards keeps the numbers of the rows still to be deleted valid. Over several rows,
  // whole rows go, whatever the columns.
  for (int32 n = s.bottom; n >= s.top; n--) {
    if (s.top == s.bottom && !skip) {
      std::string line = buffergetline(ed, n);
      int32 length = (int32)line.size();
      // Keeps what lies before left and from right on: "abcdef" with left 3 and right 5 becomes
      // "abef".
      std::string result = s.left <= length ? line.substr(0, (size_t)s.left - 1) : line;
      if (s.right <= length) result += line.substr((size_t)s.right - 1);
      buffersetline(ed, n, result);
    } else if (n == 1 && ed.text.linecount == 1) {
      // The only row left is emptied instead of deleted, so the buffer keeps one.
      std::string empty;
      buffersetline(ed, 1, empty);
    } else {
      bufferdeleteline(ed, n);
    }
  }
  // With the last lines gone the buffer's cursor stands past the end, where
  // only a walk back is defined; it steps back onto a line.
  if (ed.text.bufferline > ed.text.linecount) bufferseekline(ed, ed.text.linecount);
  ed.view.cursorx = s.top < s.bottom || skip ? 1 : s.left;
  ed.view.cursory = s.top;
  ed.view.selecting = 0;
}

bool editingkeys(Editor &ed) {
  const std::string k = ed.call.passkey;
  int32 shift = shiftdown(ed), ctrl = (ed.keys.keyflags & 4) ? 1 : 0, command = commandkeydown(ed);
  char upper = upperkey(k);
  const std::string del = extkey(83), ins = extkey(82);
  if (ed.view.selecting && ((k == del && shift) || (k == "\x18" && ctrl) || (command && upper == 'X'))) {
    cutselection(ed);
    return true;
  }
  if (k == del && ed.view.selecting) {
    SelectionExtent s = selectionextent(ed);
    // A plain mouse click leaves a selection of no width; Del then drops it and goes on to delete
    // the character at the cursor.
    if (s.top != s.bottom || s.left != s.right) {
      ed.program.textchanged = 1;
      deleteselection(ed);
      return true;
    }
    ed.view.selecting = 0;
  }
  if ((k == ins && shift) || (k == "\x16" && ctrl) || (command && upper == 'V')) {
    pasteclipboard(ed);
    return true;
  }
  if (ed.view.selecting && (k == extkey(146) || (k == "\x03" && ctrl) || (command && upper == 'C'))) {
    copyselection(ed);
    return true;
  }
  if (k == ins && !shift) {
    if (++ed.keys.overwritemode == 2) ed.keys.overwritemode = 0;
  }
  if (movecursor(ed, k)) return true;
  if (k == "\r") splitline(ed);
  else if (k == del) deleteatcursor(ed);
  else if (k == "\b") backspace(ed);
  else if (k.size() == 1) typekey(ed, k);
  return true;
}
