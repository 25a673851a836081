// The program text buffer: one string of line records (length, text, length)
// with a line count and a cursor that remembers where its line starts, so that
// stepping to a neighbouring line costs one record whichever way it goes.
#include "editor/editor.h"

namespace {

constexpr int32 RECORDEXTRA = 8;  // the two 4-byte lengths around the text

std::string lengthbytes(int32 n) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; i++) b[i] = (char)(((uint32)n >> (8 * i)) & 255);
  return b;
}

// The 4-byte length at 1-based position pos; error 5 when fewer than 4 bytes are there.
int32 lengthat(const Editor &ed, int64 pos) {
  if (pos < 1 || pos + 3 > (int64)ed.text.lines.size()) editorerror(5);
  uint32 v = 0;
  for (int i = 0; i < 4; i++) v |= (uint32)(unsigned char)ed.text.lines[pos - 1 + i] << (8 * i);
  return (int32)v;
}

std::string record(const std::string &text) {
  std::string n = lengthbytes((int32)text.size());
  return n + text + n;
}

// The cursor's record must be readable before it is replaced or removed.
int32 currentlength(const Editor &ed) { return lengthat(ed, ed.text.bufferpos); }

}  // namespace

void bufferreset(Editor &ed) {
  ed.text.lines = record("");
  ed.text.linecount = 1;
  ed.text.bufferline = 1;
  ed.text.bufferpos = 1;
}

void bufferseekline(Editor &ed, int32 n) {
  if (n == ed.text.bufferline) return;
  if (n < 1) editorerror(5);
  if (n < ed.text.bufferline) {
    // The whole walk is checked first, so a failure leaves the cursor where it was.
    int32 line = ed.text.bufferline, pos = ed.text.bufferpos;
    while (line > n) {
      int32 previous = lengthat(ed, (int64)pos - 4);
      line--;
      pos -= previous + RECORDEXTRA;
    }
    ed.text.bufferline = line;
    ed.text.bufferpos = pos;
    return;
  }
  // Forward from the one-past-the-end cursor has no record to step over.
  lengthat(ed, ed.text.bufferpos);
  while (ed.text.bufferline < n) {
    if (ed.text.bufferline == ed.text.linecount) {
      ed.text.lines += record("");
      ed.text.linecount++;
    }
    int32 length = lengthat(ed, ed.text.bufferpos);
    ed.text.bufferline++;
    ed.text.bufferpos += length + RECORDEXTRA;
  }
}

std::string buffergetline(Editor &ed, int32 n) {
  if (n != -1) bufferseekline(ed, n);
  int32 length = currentlength(ed);
  return ed.text.lines.substr((size_t)ed.text.bufferpos - 1 + 4, (size_t)length);
}

void buffersetline(Editor &ed, int32 n, std::string &text) {
  if (n != -1 && n < 1) editorerror(5);
  text = bas::rtrim(text);
  if (n != -1) bufferseekline(ed, n);
  int32 old = currentlength(ed);
  size_t at = (size_t)ed.text.bufferpos - 1;
  ed.text.lines.replace(at, (size_t)old + RECORDEXTRA, record(text));
}

void bufferinsertline(Editor &ed, int32 &n, std::string &text) {
  if (n != -1 && n < 1) editorerror(5);
  text = bas::rtrim(text);
  if (n == -1) n = ed.text.bufferline;
  if (n > ed.text.linecount) {
    buffersetline(ed, n, text);
    return;
  }
  bufferseekline(ed, n);
  currentlength(ed);
  ed.text.lines.insert((size_t)ed.text.bufferpos - 1, record(text));
  ed.text.linecount++;
}

void bufferdeleteline(Editor &ed, int32 n) {
  if (n < 1) editorerror(5);
  bufferseekline(ed, n);
  int32 length = currentlength(ed);
  ed.text.lines.erase((size_t)ed.text.bufferpos - 1, (size_t)length + RECORDEXTRA);
  ed.text.linecount--;
}

std::string cleanline(const Editor &ed, const std::string &text) {
  int32 w = ed.settings.autoindent ? ed.settings.indentsize : 4;
  std::string s;
  s.reserve(text.size());
  // A TAB moves to the next column of the form k * w + 1; with a width of 0 it
  // becomes a single space.
  for (char c : text) {
    if (c != '\t') {
      s += c;
      continue;
    }
    int64 p = (int64)s.size() + 1;
    int64 spaces = w > 0 ? w - ((p - 1) % w) : 1;
    s.append((size_t)spaces, ' ');
  }
  // Every marked character goes; removing them in one scan gives the same text as
  // restarting the scan after each one.
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (!ed.link.strippedchar[(unsigned char)c]) out += c;
  return out;
}

void bufferinsertlines(Editor &ed, int32 n, std::vector<std::string> &lines) {
  if (n < 1) editorerror(5);
  if (lines.empty()) return;
  std::string records;
  size_t total = 0;
  for (std::string &t : lines) {
    t = bas::rtrim(t);
    total += t.size() + RECORDEXTRA;
  }
  records.reserve(total);
  for (const std::string &t : lines) records += record(t);
  if (n > ed.text.linecount) {
    // Past the end: the empty lines up to n are made, then n itself is replaced.
    bufferseekline(ed, n);
    int32 old = currentlength(ed);
    ed.text.lines.replace((size_t)ed.text.bufferpos - 1, (size_t)old + RECORDEXTRA, records);
    ed.text.linecount += (int32)lines.size() - 1;
    return;
  }
  bufferseekline(ed, n);
  currentlength(ed);
  ed.text.lines.insert((size_t)ed.text.bufferpos - 1, records);
  ed.text.linecount += (int32)lines.size();
}
