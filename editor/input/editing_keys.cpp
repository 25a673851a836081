// The editing keys of a pass: the selection model, cursor movement, Insert,
// Enter, Del, Backspace and typing, and the clipboard keys' place in the chain.
#include "editor/editor.h"

namespace {

std::string extkey(int32 scan) { return std::string(1, '\0') + (char)scan; }

char upperkey(const std::string &k) {
  char c = k.size() == 1 ? k[0] : '\0';
  return (char)(c >= 'a' && c <= 'z' ? c - 32 : c);
}

int32 linelength(Editor &ed, int32 n) { return (int32)buffergetline(ed, n).size(); }

void splitline(Editor &ed) {
  ed.selecting = 0;
  ed.textchanged = 1;
  std::string line = buffergetline(ed, ed.cursory);
  int32 next = ed.cursory + 1;
  if (ed.cursorx > (int32)line.size()) {
    std::string empty;
    bufferinsertline(ed, next, empty);
  } else {
    std::string head = line.substr(0, (size_t)ed.cursorx - 1), rest = line.substr((size_t)ed.cursorx - 1);
    buffersetline(ed, ed.cursory, head);
    bufferinsertline(ed, next, rest);
  }
  ed.cursory++;
  ed.cursorx = 1;
}

void deleteatcursor(Editor &ed) {
  ed.textchanged = 1;
  std::string line = buffergetline(ed, ed.cursory);
  if (ed.cursorx <= (int32)line.size()) {
    line.erase((size_t)ed.cursorx - 1, 1);
    buffersetline(ed, ed.cursory, line);
    return;
  }
  line.resize((size_t)ed.cursorx - 1, ' ');
  line += buffergetline(ed, ed.cursory + 1);
  buffersetline(ed, ed.cursory, line);
  bufferdeleteline(ed, ed.cursory + 1);
}

void backspace(Editor &ed) {
  ed.selecting = 0;
  ed.textchanged = 1;
  undomergekey(ed, 8);
  std::string line = buffergetline(ed, ed.cursory);
  int32 length = (int32)line.size();
  if (ed.cursorx == 1) {
    if (ed.cursory == 1) return;
    std::string previous = buffergetline(ed, ed.cursory - 1);
    int32 joinat = (int32)previous.size() + 1;
    previous += line;
    buffersetline(ed, ed.cursory - 1, previous);
    bufferdeleteline(ed, ed.cursory);
    ed.cursorx = joinat;
    ed.cursory--;
  } else if (ed.cursorx > length + 1) {
    ed.cursorx = length + 1;
  } else {
    line.erase((size_t)ed.cursorx - 2, 1);
    buffersetline(ed, ed.cursory, line);
    ed.cursorx--;
  }
}

void typekey(Editor &ed, std::string text) {
  uint8 code = (uint8)text[0];
  if (code != 9 && ed.link.strippedchar[code]) return;
  if (code == 9) {
    int32 width = ed.autoindent && ed.indentsize ? ed.indentsize : 4;
    text.assign((size_t)(width - (ed.cursorx - 1) % width), ' ');
  }
  if (ed.selecting) deleteselection(ed);
  ed.textchanged = 1;
  if (text.size() == 1) undomergekey(ed, code);
  std::string line = buffergetline(ed, ed.cursory);
  if ((int32)line.size() < ed.cursorx - 1) line.resize((size_t)ed.cursorx - 1, ' ');
  size_t at = (size_t)ed.cursorx - 1;
  if (ed.overwritemode && at < line.size()) line.replace(at, 1, text);
  else line.insert(at, text);
  buffersetline(ed, ed.cursory, line);
  ed.cursorx += (int32)text.size();
}

// The cursor-movement bindings; true when the key is one.
bool movecursor(Editor &ed, const std::string &k) {
  int32 step = ed.editorheight - 9;
  if (k.size() != 2 || k[0] != '\0') {
    if (!ed.mousewheel) return false;
    shiftselect(ed);
    if (ed.mousewheel < 0) ed.cursory = ed.viewy;
    else ed.cursory = ed.viewy + step;
    ed.cursory += 3 * ed.mousewheel;
    ed.cursory = std::max(1, std::min(ed.cursory, ed.linecount));
    return true;
  }
  switch ((uint8)k[1]) {
    case 72:
      shiftselect(ed);
      ed.cursory = std::max(1, ed.cursory - 1);
      return true;
    case 80:
      shiftselect(ed);
      ed.cursory = std::min(ed.linecount, ed.cursory + 1);
      return true;
    default: break;
  }
  if (ed.mousewheel) return movecursor(ed, std::string());
  switch ((uint8)k[1]) {
    case 75:
      shiftselect(ed);
      ed.cursorx = std::max(1, ed.cursorx - 1);
      return true;
    case 77:
      shiftselect(ed);
      ed.cursorx++;
      return true;
    case 71:
      shiftselect(ed);
      ed.cursorx = 1;
      return true;
    case 79:
      shiftselect(ed);
      ed.cursorx = linelength(ed, ed.cursory) + 1;
      return true;
    case 119:
      shiftselect(ed);
      ed.cursorx = 1;
      ed.cursory = 1;
      return true;
    case 117:
      shiftselect(ed);
      ed.cursory = ed.linecount;
      ed.cursorx = linelength(ed, ed.cursory) + 1;
      return true;
    case 73:
      shiftselect(ed);
      ed.cursory = std::max(1, ed.cursory - step);
      return true;
    case 81:
      shiftselect(ed);
      ed.cursory = std::min(ed.linecount, ed.cursory + step);
      return true;
    default: return false;
  }
}

}  // namespace

int32 shiftdown(const Editor &ed) { return (ed.keyflags & 3) ? 1 : 0; }

void shiftselect(Editor &ed) {
  if (!shiftdown(ed)) {
    ed.selecting = 0;
  } else if (!ed.selecting) {
    ed.selecting = 1;
    ed.selectx = ed.cursorx;
    ed.selecty = ed.cursory;
  }
}

SelectionExtent selectionextent(const Editor &ed) {
  return {std::min(ed.selecty, ed.cursory), std::max(ed.selecty, ed.cursory), std::min(ed.selectx, ed.cursorx),
          std::max(ed.selectx, ed.cursorx)};
}

void deleteselection(Editor &ed) {
  SelectionExtent s = selectionextent(ed);
  bool skip = false;
  if (s.top < s.bottom && ed.cursorx == 1 && ed.cursory > s.top) {
    s.bottom--;
    skip = true;
  }
  for (int32 n = s.bottom; n >= s.top; n--) {
    if (s.top == s.bottom && !skip) {
      std::string line = buffergetline(ed, n);
      int32 length = (int32)line.size();
      std::string result = s.left <= length ? line.substr(0, (size_t)s.left - 1) : line;
      if (s.right <= length) result += line.substr((size_t)s.right - 1);
      buffersetline(ed, n, result);
    } else if (n == 1 && ed.linecount == 1) {
      std::string empty;
      buffersetline(ed, 1, empty);
    } else {
      bufferdeleteline(ed, n);
    }
  }
  // With the last lines gone the buffer's cursor stands past the end, where
  // only a walk back is defined; it steps back onto a line.
  if (ed.bufferline > ed.linecount) bufferseekline(ed, ed.linecount);
  ed.cursorx = s.top < s.bottom || skip ? 1 : s.left;
  ed.cursory = s.top;
  ed.selecting = 0;
}

bool editingkeys(Editor &ed) {
  const std::string k = ed.call.passkey;
  int32 shift = shiftdown(ed), ctrl = (ed.keyflags & 4) ? 1 : 0, command = commandkeydown(ed);
  char upper = upperkey(k);
  const std::string del = extkey(83), ins = extkey(82);
  if (ed.selecting && ((k == del && shift) || (k == "\x18" && ctrl) || (command && upper == 'X'))) {
    cutselection(ed);
    return true;
  }
  if (k == del && ed.selecting) {
    SelectionExtent s = selectionextent(ed);
    if (s.top != s.bottom || s.left != s.right) {
      ed.textchanged = 1;
      deleteselection(ed);
      return true;
    }
    ed.selecting = 0;
  }
  if ((k == ins && shift) || (k == "\x16" && ctrl) || (command && upper == 'V')) {
    pasteclipboard(ed);
    return true;
  }
  if (ed.selecting && (k == extkey(146) || (k == "\x03" && ctrl) || (command && upper == 'C'))) {
    copyselection(ed);
    return true;
  }
  if (k == ins && !shift) {
    if (++ed.overwritemode == 2) ed.overwritemode = 0;
  }
  if (movecursor(ed, k)) return true;
  if (k == "\r") splitline(ed);
  else if (k == del) deleteatcursor(ed);
  else if (k == "\b") backspace(ed);
  else if (k.size() == 1) typekey(ed, k);
  return true;
}
