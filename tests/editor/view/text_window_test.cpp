// The text window: a page dump of a fixture (the error line, a TAB and a form
// feed shown as "?", a selection over them) against an expected file, the view
// following the cursor, the selection's extent rules and the line:column field.
#include "editor/harness/scripted_host.h"
#include <algorithm>
#include <fstream>
#include "runtime/runtime.h"
#include <sstream>

namespace {

char shown(int32 c) {
  if (c >= 32 && c <= 126) return (char)c;
  switch (c) {
    case 176: return ':';
    case 219: return '@';
    case 24: return '^';
    case 25: return 'v';
    case 27: return '<';
    case 26: return '>';
    case 179: return '|';
    case 196: return '-';
    case 218:
    case 191:
    case 192:
    case 217:
    case 195:
    case 180: return '+';
    default: return '~';
  }
}

class TextWindowTest : public EditorTest {
 protected:
  // Rows of page 3: characters, then foreground and background digits per cell.
  std::string dump(const std::vector<int32> &rows) {
    std::ostringstream out;
    for (int32 row : rows) {
      std::string c, f, b;
      for (int32 col = 1; col <= 80; col++) {
        int32 a = host.screenattr(row, col);
        c += shown(host.screenchar(row, col));
        f += "0123456789ABCDEF"[a & 15];
        b += "0123456789ABCDEF"[(a >> 4) & 15];
      }
      out << row << " c " << c << "\n" << row << " f " << f << "\n" << row << " b " << b << "\n";
    }
    return out.str();
  }
  // The attribute of screen column 2 + j of text row k.
  int32 attr(int32 k, int32 j) { return host.screenattr(3 + k, 2 + j); }
};

TEST_F(TextWindowTest, PageDumpOfAFixture) {
  setlines({"PRINT \"a\"", "x = 1\ty", "bad\x0cline", "sel\tected text", "END"});
  ed.program.shownerrorline = 3;
  ed.view.selecting = 1;
  ed.view.selectx = 1, ed.view.selecty = 4;
  ed.view.cursorx = 9, ed.view.cursory = 4;
  drawtextwindow(ed);
  std::string got = dump({3, 4, 5, 6, 7, 8, 14, 20, 25});
  std::ifstream in(ZELV_SOURCE_DIR "/tests/editor/view/textwindow.expected", std::ios::binary);
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(got, want.str()) << got;
  // The cursor goes to the visible page; page 3 stays the active one.
  host.pages(0, 0);
  EXPECT_EQ(func_csrlin(), 6);
  EXPECT_EQ(func_pos(0), 10);
}

TEST_F(TextWindowTest, ViewFollowsTheCursor) {
  setlines({"a"});
  ed.view.cursorx = 100;
  drawtextwindow(ed);
  EXPECT_EQ(ed.view.viewx, 23);
  ed.view.cursorx = 5;
  ed.view.cursory = 40;
  drawtextwindow(ed);
  EXPECT_EQ(ed.view.viewx, 5);
  EXPECT_EQ(ed.view.viewy, 24);
  EXPECT_EQ(ed.text.linecount, 1) << "rows past the end are not read";
  ed.view.cursory = 2;
  drawtextwindow(ed);
  EXPECT_EQ(ed.view.viewy, 2);
}

TEST_F(TextWindowTest, SelectionExtent) {
  setlines({"abcdefghij", "abcdefghij", "abcdefghij", "abcdefghij", "abcdefghij", "abcdefghij"});
  const int32 normal = 7 + 16, selected = 1 + 16 * 7;
  struct Case {
    const char *name;
    int32 selectx, selecty, cursorx, cursory;
    std::vector<int32> wholelines;  // lines selected whole; others plain
    int32 fromcolumn, tocolumn;     // one-line selections: selected columns
  };
  const Case cases[] = {
      {"same column", 5, 1, 5, 1, {}, 0, -1},
      {"columns 5 to 9", 5, 1, 9, 1, {}, 5, 8},
      {"cursor to the left of the anchor", 9, 1, 5, 1, {}, 5, 8},
      {"down to column 1", 7, 3, 1, 6, {3, 4, 5}, 0, -1},
      {"up from column 1", 1, 6, 7, 3, {3, 4, 5, 6}, 0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ed.view.selecting = 1;
    ed.view.selectx = c.selectx, ed.view.selecty = c.selecty, ed.view.cursorx = c.cursorx, ed.view.cursory = c.cursory;
    drawtextwindow(ed);
    for (int32 line = 1; line <= 6; line++) {
      bool whole = std::find(c.wholelines.begin(), c.wholelines.end(), line) != c.wholelines.end();
      for (int32 column = 1; column <= 12; column++) {
        bool sel = whole || (line == c.selecty && column >= c.fromcolumn && column <= c.tocolumn);
        EXPECT_EQ(attr(line - 1, column - 1), sel ? selected : normal) << "line " << line << " column " << column;
      }
    }
  }
}

TEST_F(TextWindowTest, LineColumnField) {
  setlines({"a"});
  ed.view.cursory = 1;
  ed.view.cursorx = 123;
  drawtextwindow(ed);
  EXPECT_EQ(rowtext(25, 65, 80), "         1:123  ");
  EXPECT_EQ(host.screenattr(25, 65), 0 + 16 * 3);
  ed.view.cursorx = 100000;
  drawtextwindow(ed);
  EXPECT_EQ(rowtext(25, 65, 80), "         1:     ");
}

}  // namespace
