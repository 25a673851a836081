// The program text buffer: the walk that appends past the end, set and insert
// with their right-trim, delete and the one-past-the-end cursor, error 5 before
// any change, and cleanline's TAB stops and removals.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editor/editor.h"

namespace {

Editor withlines(int count) {
  Editor ed;
  bufferreset(ed);
  for (int i = 1; i <= count; i++) {
    std::string t = "line" + std::to_string(i);
    buffersetline(ed, i, t);
  }
  return ed;
}

// The lines read straight from the records, and the cursor's invariant checked.
std::vector<std::string> records(const Editor &ed) {
  // Each record is a 4-byte length, low byte first, the text, then the same length again. "line1"
  // therefore takes 13 bytes, and a second line starts at offset 13, which is bufferpos 14.
  std::vector<std::string> lines;
  const std::string &p = ed.text.lines;
  size_t at = 0;
  int32 cursorpos = -1;
  while (at < p.size()) {
    if ((int32)lines.size() + 1 == ed.text.bufferline) cursorpos = (int32)at + 1;
    int32 n = 0, m = 0;
    // The cast to unsigned char keeps a length byte of 128 or more from being sign-extended and
    // setting all the higher bits.
    for (int i = 0; i < 4; i++) n |= (int32)(unsigned char)p[at + i] << (8 * i);
    for (int i = 0; i < 4; i++) m |= (int32)(unsigned char)p[at + 4 + n + i] << (8 * i);
    EXPECT_EQ(n, m) << "both lengths of record " << lines.size() + 1;
    lines.push_back(p.substr(at + 4, (size_t)n));
    at += (size_t)n + 8;
  }
  EXPECT_EQ((int32)lines.size(), ed.text.linecount);
  // One past the end has no record for the loop to meet, so its position is set here. For any
  // other bufferline outside the records cursorpos stays -1, and the comparison is meant to fail.
  if (ed.text.bufferline == ed.text.linecount + 1) cursorpos = (int32)p.size() + 1;
  EXPECT_EQ(cursorpos, ed.text.bufferpos) << "bufferpos of line " << ed.text.bufferline;
  return lines;
}

using Lines = std::vector<std::string>;

TEST(TextBuffer, EmptyProgram) {
  Editor ed;
  bufferreset(ed);
  // One empty line is a record with no text, just its two zero lengths.
  EXPECT_EQ(ed.text.lines, std::string(8, '\0'));
  EXPECT_EQ(buffergetline(ed, 1), "");
  EXPECT_EQ(ed.text.linecount, 1);
}

TEST(TextBuffer, ReadingPastTheEndAppendsEmptyLines) {
  Editor ed = withlines(5);
  EXPECT_EQ(buffergetline(ed, 8), "");
  EXPECT_EQ(ed.text.linecount, 8);
  EXPECT_EQ(ed.text.bufferline, 8);
  EXPECT_EQ(records(ed), (Lines{"line1", "line2", "line3", "line4", "line5", "", "", ""}));
  // Back and forth from where the cursor stands.
  EXPECT_EQ(buffergetline(ed, 2), "line2");
  EXPECT_EQ(buffergetline(ed, 5), "line5");
  EXPECT_EQ(ed.text.linecount, 8);
}

TEST(TextBuffer, SetAndInsertTrimTheCallersText) {
  struct Case {
    const char *name;
    int lines;
    int32 n;
    std::string text;
    std::string stored;
    Lines after;
    int32 bufferline;
  };
  const Case cases[] = {
      {"insert at 2", 3, 2, "ab  ", "ab", {"line1", "ab", "line2", "line3"}, 2},
      {"insert past the end", 3, 5, "x", "x", {"line1", "line2", "line3", "", "x"}, 5},
      {"insert at the cursor", 3, -1, "c", "c", {"c", "line1", "line2", "line3"}, 1},
      {"set keeps leading blanks and a TAB", 2, 1, "  a \t", "  a \t", {"  a \t", "line2"}, 1},
      {"set trims blanks only", 2, 2, "  a  ", "  a", {"line1", "  a"}, 2},
      {"set past the end", 1, 3, "z", "z", {"line1", "", "z"}, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Editor ed = withlines(c.lines);
    bufferseekline(ed, 1);
    std::string text = c.text;
    int32 n = c.n;
    // The start of the case's name selects the operation, so a renamed case may run the other one.
    if (std::string(c.name).rfind("insert", 0) == 0) bufferinsertline(ed, n, text);
    else buffersetline(ed, n, text);
    EXPECT_EQ(text, c.stored) << "the caller's variable is trimmed in place";
    EXPECT_EQ(records(ed), c.after);
    EXPECT_EQ(ed.text.bufferline, c.bufferline);
    if (c.n == -1) {
      EXPECT_EQ(n, 1) << "-1 is written back as bufferline";
    }
  }
}

TEST(TextBuffer, SetAndGetAtTheCursor) {
  Editor ed = withlines(3);
  buffergetline(ed, 2);
  std::string t = "new";
  buffersetline(ed, -1, t);
  EXPECT_EQ(ed.text.bufferline, 2);
  EXPECT_EQ(buffergetline(ed, -1), "new");
  EXPECT_EQ(records(ed), (Lines{"line1", "new", "line3"}));
}

TEST(TextBuffer, DeletingTheLastLineLeavesTheCursorOnePastTheEnd) {
  Editor ed = withlines(4);
  bufferdeleteline(ed, 4);
  EXPECT_EQ(ed.text.linecount, 3);
  EXPECT_EQ(ed.text.bufferline, 4);
  EXPECT_EQ(ed.text.bufferpos, (int32)ed.text.lines.size() + 1);
  // From there only a walk back is defined.
  std::string before = ed.text.lines;
  EXPECT_THROW(buffergetline(ed, -1), EditorRuntimeError);
  EXPECT_THROW(buffergetline(ed, 5), EditorRuntimeError);
  EXPECT_EQ(ed.text.lines, before);
  EXPECT_EQ(ed.text.bufferline, 4);
  EXPECT_EQ(buffergetline(ed, 3), "line3");
  EXPECT_EQ(records(ed), (Lines{"line1", "line2", "line3"}));
}

TEST(TextBuffer, DeletingPastTheEnd) {
  Editor ed = withlines(5);
  bufferdeleteline(ed, 7);
  EXPECT_EQ(ed.text.linecount, 6);
  buffergetline(ed, 1);
  EXPECT_EQ(records(ed), (Lines{"line1", "line2", "line3", "line4", "line5", ""}));
  // Joining with the line below the last one reads it and deletes it again.
  buffergetline(ed, 7);
  bufferdeleteline(ed, 7);
  EXPECT_EQ(ed.text.linecount, 6);
}

TEST(TextBuffer, LineNumbersBelowOneRaiseError5BeforeAnyChange) {
  struct Case {
    const char *name;
    void (*op)(Editor &);
  };
  // Delete refuses -1, although get, set and insert take it as the cursor's line.
  const Case cases[] = {
      {"delete -1", [](Editor &ed) { bufferdeleteline(ed, -1); }},
      {"delete 0", [](Editor &ed) { bufferdeleteline(ed, 0); }},
      {"seek 0", [](Editor &ed) { bufferseekline(ed, 0); }},
      {"get -2", [](Editor &ed) { buffergetline(ed, -2); }},
      {"set 0",
       [](Editor &ed) {
         std::string t = "x";
         buffersetline(ed, 0, t);
       }},
      {"insert 0",
       [](Editor &ed) {
         std::string t = "x";
         int32 n = 0;
         bufferinsertline(ed, n, t);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Editor ed = withlines(3);
    // With the cursor on a middle line, a move in either direction before the error would show in
    // bufferline.
    buffergetline(ed, 2);
    std::string before = ed.text.lines;
    try {
      c.op(ed);
      ADD_FAILURE() << "no error";
    } catch (const EditorRuntimeError &e) {
      EXPECT_EQ(e.err, 5);
    }
    EXPECT_EQ(ed.text.lines, before);
    EXPECT_EQ(ed.text.linecount, 3);
    EXPECT_EQ(ed.text.bufferline, 2);
  }
}

TEST(TextBuffer, CleanLine) {
  struct Case {
    int32 autoindent, indentsize;
    std::string text, cleaned;
  };
  // A TAB fills up to the next multiple of the width, which is indentsize with auto indent on. At
  // width 4, "ab" gets 2 blanks and "abcd" gets 4. In "a\r\tb" the CR counts as a column, so the
  // TAB gives 2 blanks before the CR is dropped.
  const Case cases[] = {
      {0, 2, "\tx", "    x"},  // width 4 without auto indent
      {1, 4, "ab\tx", "ab  x"},   {1, 4, "abcd\tx", "abcd    x"},
      {1, 2, "a\tx", "a x"},      {1, 0, "a\tb", "a b"},     // width 0: one blank
      {0, 4, "a\r\nb\x1a", "ab"}, {0, 4, "a\r\tb", "a  b"},  // the TAB is measured with the CR still there
      {0, 4, "\t\t", "        "},
  };
  for (const Case &c : cases) {
    Editor ed;
    ed.settings.autoindent = c.autoindent;
    ed.settings.indentsize = c.indentsize;
    // cleanline removes the characters marked in this table, here LF, CR and code 26.
    for (int k : {10, 13, 26}) ed.link.strippedchar[k] = 1;
    EXPECT_EQ(cleanline(ed, c.text), c.cleaned) << c.text;
  }
}

}  // namespace
