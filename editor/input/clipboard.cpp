// Cut, copy and paste between the program text and the system clipboard.
#include "editor/editor.h"
#include "runtime/platform/platform.h"

// Carries text between the program buffer and the clipboard through EditorServices. Copying builds
// the selection as one string with CR LF between rows; cutting is a copy that then deletes, which
// copyselection decides from the pass key. Pasting first removes a live selection, then inserts
// whole rows if the text holds a line break, or splices it into the cursor's row if not.
void EditorServices::setclipboard(const std::string &text) { clipboard_set(text); }
std::string EditorServices::getclipboard() { return clipboard_get(); }

namespace {

bool iscutkey(Editor &ed) {
  const std::string &k = ed.call.passkey;
  char c = k.size() == 1 ? k[0] : '\0';
  return (k.size() == 2 && k[0] == '\0' && k[1] == 83) || (c == 24 && (ed.keys.keyflags & 4)) ||
         (commandkeydown(ed) && (c == 'x' || c == 'X'));
}

}  // namespace

std::string selectiontext(Editor &ed) {
  SelectionExtent s = selectionextent(ed);
  std::string text;
  for (int32 n = s.top; n <= s.bottom && n <= ed.text.linecount; n++) {
    std::string line = buffergetline(ed, n);
    if (s.top == s.bottom) {
      // The right column is exclusive, and columns past the line's end count as spaces: "ab" with
      // left 2 and right 5 gives "b" and two spaces.
      for (int32 c = s.left; c < s.right; c++) text += c <= (int32)line.size() ? line[(size_t)c - 1] : ' ';
    } else if (ed.view.cursorx == 1 && n == s.bottom && ed.view.cursory > s.top) {
      // With the cursor in column 1 of the last row, that row adds only its line break;
      // deleteselection spares the same row.
      text += "\r\n";
    } else if (n == s.top) {
      text = line;
    } else {
      text += "\r\n" + line;
    }
  }
  return text;
}

void copyselection(Editor &ed) {
  std::string text = selectiontext(ed);
  if (!text.empty()) ed.services->setclipboard(text);
  if (iscutkey(ed)) deleteselection(ed);
}

void cutselection(Editor &ed) {
  ed.program.textchanged = 1;
  copyselection(ed);
}

void pasteclipboard(Editor &ed) {
  std::string text = ed.services->getclipboard();
  if (text.empty()) return;
  if (ed.view.selecting) deleteselection(ed);
  if (text.find_first_of("\r\n") != std::string::npos) {
    ed.program.pendingguard = 2;
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t cr = text.find('\r', pos), lf = text.find('\n', pos);
      // A missing kind of break takes the other's position. In "a\r\nb" the two are adjacent at 1
      // and 2 and count as one break, so pos becomes 3; in "a\rb\nc" they are apart, so only the
      // CR is consumed.
      if (cr == std::string::npos) cr = lf;
      if (lf == std::string::npos) lf = cr;
      if (cr == std::string::npos) {
        lines.push_back(cleanline(ed, text.substr(pos)));
        break;
      }
      size_t first = std::min(cr, lf), last = std::max(cr, lf);
      lines.push_back(cleanline(ed, text.substr(pos, first - pos)));
      pos = (last == first + 1 ? last : first) + 1;
    }
    // One splice for the whole text, however many lines it holds.
    bufferinsertlines(ed, ed.view.cursory, lines);
  } else {
    std::string line = buffergetline(ed, ed.view.cursory);
    if ((int32)line.size() < ed.view.cursorx - 1) line.resize((size_t)ed.view.cursorx - 1, ' ');
    line.insert((size_t)ed.view.cursorx - 1, text);
    line = cleanline(ed, line);
    buffersetline(ed, ed.view.cursory, line);
  }
  ed.program.textchanged = 1;
}
