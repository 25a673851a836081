// The editing keys: cursor movement and its clamps, the selection model with
// Shift, Enter, Del, Backspace, Tab, typing in insert and overwrite mode, and
// the chain's order (clipboard keys only with a selection, Shift+Ins is paste).
#include "editor/harness/scripted_host.h"

namespace {

// Builds an extended key as two characters, a zero followed by the scan code. The zero comes from
// the count constructor because a literal "\0" would convert to an empty string.
std::string ext(int scan) { return std::string(1, '\0') + (char)scan; }
const std::string UP = ext(72), DOWN = ext(80), LEFT = ext(75), RIGHT = ext(77), HOME = ext(71), END = ext(79),
                  CTRLHOME = ext(119), CTRLEND = ext(117), PGUP = ext(73), PGDN = ext(81), DEL = ext(83), INS = ext(82);
constexpr int32 SHIFT = 1;

// One pass of input. The defaults let {RIGHT} stand for a plain key press, while an empty key with
// a nonzero wheel is a turn of the wheel alone.
struct Step {
  std::string key;
  int32 flags = 0;  // keyboard flags: 1 Shift, 4 Ctrl
  int32 wheel = 0;
};

// One row of the key table, filled by position, so a new field in the middle would shift the
// values of every row. The trailing settings may be left out: a row ending in 0, 0, 1, 3 has no
// selection afterwards, overwrite off, auto indent on and indent size 3.
struct Case {
  const char *name;
  std::vector<std::string> lines;
  int32 x, y;        // cursor before
  int32 selx, sely;  // anchor before; 0: no selection
  std::vector<Step> steps;
  std::vector<std::string> expect;
  int32 ex, ey;  // cursor after
  int32 eselecting;
  int32 overwrite = 0, autoindent = 0, indentsize = 0;
};

class EditingKeysTest : public EditorTest {
 protected:
  // Reads back the whole buffer, lines numbered from 1, so a comparison also catches a line too
  // many or too few.
  std::vector<std::string> lines() {
    std::vector<std::string> v;
    for (int32 n = 1; n <= ed.text.linecount; n++) v.push_back(buffergetline(ed, n));
    return v;
  }
  // Sets key, flags and wheel on each call, so nothing from the step before leaks in, then runs a
  // single pass of editingkeys.
  void press(const Step &s) {
    ed.call.passkey = s.key;
    ed.keys.keyflags = s.flags;
    ed.mouse.mousewheel = s.wheel;
    editingkeys(ed);
  }
};

TEST_F(EditingKeysTest, KeyTable) {
  const std::vector<std::string> five{"one", "two", "three", "four", "five"};
  std::vector<std::string> many;
  for (int i = 1; i <= 40; i++) many.push_back("line " + std::to_string(i));
  const Case cases[] = {
      {"Shift+Right three times selects columns 5 to 7",
       {"abcdefghij"},
       5,
       1,
       0,
       0,
       {{RIGHT, SHIFT}, {RIGHT, SHIFT}, {RIGHT, SHIFT}},
       {"abcdefghij"},
       8,
       1,
       1},
      {"Right without Shift ends the selection",
       {"abcdefghij"},
       5,
       1,
       0,
       0,
       {{RIGHT, SHIFT}, {RIGHT, SHIFT}, {RIGHT, SHIFT}, {RIGHT}},
       {"abcdefghij"},
       9,
       1,
       0},
      {"Right has no upper bound, Left stops at 1",
       {"ab"},
       1,
       1,
       0,
       0,
       {{LEFT}, {RIGHT}, {RIGHT}, {RIGHT}, {RIGHT}},
       {"ab"},
       5,
       1,
       0},
      {"Up and Down clamp to the lines", five, 3, 2, 0, 0, {{UP}, {UP}, {DOWN}}, five, 3, 2, 0},
      {"Down stops at the last line", five, 1, 4, 0, 0, {{DOWN}, {DOWN}}, five, 1, 5, 0},
      {"Home and End", five, 2, 3, 0, 0, {{END}}, five, 6, 3, 0},
      {"Home", five, 4, 3, 0, 0, {{HOME}}, five, 1, 3, 0},
      {"Ctrl+End and Ctrl+Home", five, 2, 2, 0, 0, {{CTRLEND}}, five, 5, 5, 0},
      {"Ctrl+Home", five, 2, 4, 0, 0, {{CTRLHOME}}, five, 1, 1, 0},
      {"PgDn moves H - 9 lines", many, 1, 1, 0, 0, {{PGDN}}, many, 1, 17, 0},
      {"PgDn clamps, PgUp clamps", many, 1, 30, 0, 0, {{PGDN}, {PGUP}}, many, 1, 24, 0},
      {"PgUp stops at line 1", many, 1, 5, 0, 0, {{PGUP}}, many, 1, 1, 0},
      {"typing inserts", {"ac"}, 2, 1, 0, 0, {{"b"}}, {"abc"}, 3, 1, 0},
      {"typing past the end pads", {"ab"}, 5, 1, 0, 0, {{"x"}}, {"ab  x"}, 6, 1, 0},
      {"a space past the end moves only the cursor", {"ab"}, 3, 1, 0, 0, {{" "}}, {"ab"}, 4, 1, 0},
      {"overwrite inside the line", {"abc"}, 2, 1, 0, 0, {{"x"}}, {"axc"}, 3, 1, 0, 1},
      {"overwrite at the end appends", {"abc"}, 4, 1, 0, 0, {{"x"}}, {"abcx"}, 5, 1, 0, 1},
      {"Insert toggles overwrite", {"abc"}, 2, 1, 0, 0, {{INS}, {"x"}, {INS}, {"y"}}, {"axyc"}, 4, 1, 0},
      {"Tab in column 3 with width 4", {"abcdef"}, 3, 1, 0, 0, {{"\t"}}, {"ab  cdef"}, 5, 1, 0},
      {"Tab with auto indent and size 3", {"abcdef"}, 3, 1, 0, 0, {{"\t"}}, {"ab cdef"}, 4, 1, 0, 0, 1, 3},
      {"CR LF and CHR$(26) typed are dropped", {"ab"}, 2, 1, 0, 0, {{"\n"}, {"\x1a"}}, {"ab"}, 2, 1, 0},
      {"typing replaces the selection", {"abcdef"}, 2, 1, 5, 1, {{"X"}}, {"aXef"}, 3, 1, 0},
      {"Enter splits the line", {"abcdef"}, 3, 1, 0, 0, {{"\r"}}, {"ab", "cdef"}, 1, 2, 0},
      {"Enter in column 1 moves the line down", {"abc"}, 1, 1, 0, 0, {{"\r"}}, {"", "abc"}, 1, 2, 0},
      {"Enter past the end adds an empty line", {"abc", "z"}, 9, 1, 0, 0, {{"\r"}}, {"abc", "", "z"}, 1, 2, 0},
      {"Enter ends the selection and keeps the text", {"abc"}, 2, 1, 1, 1, {{"\r"}}, {"a", "bc"}, 1, 2, 0},
      {"Del removes the character", {"abc"}, 2, 1, 0, 0, {{DEL}}, {"ac"}, 2, 1, 0},
      {"Del past the end joins at the cursor column",
       {"abcde", "next"},
       10,
       1,
       0,
       0,
       {{DEL}},
       {"abcde    next"},
       10,
       1,
       0},
      {"Del at the end of the last line changes nothing", {"abc"}, 4, 1, 0, 0, {{DEL}}, {"abc"}, 4, 1, 0},
      {"Del with an empty selection deletes a character", {"abc"}, 2, 1, 2, 1, {{DEL}}, {"ac"}, 2, 1, 0},
      {"Del with a selection deletes it", {"abcdef"}, 5, 1, 2, 1, {{DEL}}, {"aef"}, 2, 1, 0},
      {"Backspace removes before the cursor", {"abc"}, 3, 1, 0, 0, {{"\b"}}, {"ac"}, 2, 1, 0},
      {"Backspace far past the end only moves", {"abcde"}, 20, 1, 0, 0, {{"\b"}}, {"abcde"}, 6, 1, 0},
      {"Backspace in column 1 joins", {"ab", "cd"}, 1, 2, 0, 0, {{"\b"}}, {"abcd"}, 3, 1, 0},
      {"Backspace at the start of line 1", {"ab"}, 1, 1, 0, 0, {{"\b"}}, {"ab"}, 1, 1, 0},
      {"cursor in column 1 below: its line stays", five, 1, 5, 4, 3, {{DEL}}, {"one", "two", "five"}, 1, 3, 0},
      {"cursor above: whole lines to the anchor", five, 4, 3, 1, 5, {{DEL}}, {"one", "two"}, 1, 3, 0},
      {"deleting every line leaves one empty line", five, 3, 5, 1, 1, {{DEL}}, {""}, 1, 1, 0},
      {"one-line selection past the end", {"abc"}, 2, 1, 9, 1, {{DEL}}, {"a"}, 2, 1, 0},
      {"Ctrl+C without a selection types code 3",
       {"ab"},
       2,
       1,
       0,
       0,
       {{"\x03", 4}},
       {"a\x03"
        "b"},
       3,
       1,
       0},
      {"Ctrl+X without a selection types code 24",
       {"ab"},
       2,
       1,
       0,
       0,
       {{"\x18", 4}},
       {"a\x18"
        "b"},
       3,
       1,
       0},
      {"Shift+Insert does not toggle overwrite", {"abc"}, 2, 1, 0, 0, {{INS, SHIFT}, {"x"}}, {"axbc"}, 3, 1, 0},
      {"the wheel down from the top of the view", many, 1, 1, 0, 0, {{"", 0, 1}}, many, 1, 20, 0},
      {"the wheel up clamps to line 1", many, 1, 10, 0, 0, {{"", 0, -1}}, many, 1, 1, 0},
      {"Shift+wheel extends a selection", many, 1, 1, 0, 0, {{"", SHIFT, 1}}, many, 1, 20, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    setlines(c.lines);
    ed.view.cursorx = c.x, ed.view.cursory = c.y;
    ed.view.viewy = 1;
    // Columns start at 1, which leaves 0 free to mean that no selection exists.
    ed.view.selecting = c.selx ? 1 : 0;
    ed.view.selectx = c.selx, ed.view.selecty = c.sely;
    // The Insert rows toggle this mode, so each row sets its own starting value.
    ed.keys.overwritemode = (int16)c.overwrite;
    ed.settings.autoindent = c.autoindent, ed.settings.indentsize = c.indentsize;
    ed.program.textchanged = 0;
    // All steps run on the same editor and only the final state is compared. From column 1, Left
    // stays at 1 and four Rights then give 5.
    for (const Step &s : c.steps) press(s);
    EXPECT_EQ(lines(), c.expect);
    EXPECT_EQ(ed.view.cursorx, c.ex);
    EXPECT_EQ(ed.view.cursory, c.ey);
    EXPECT_EQ(ed.view.selecting, c.eselecting);
  }
}

// The anchor is where Shift was first held; a later Shift move keeps it.
TEST_F(EditingKeysTest, ShiftKeepsTheAnchor) {
  setlines({"abcdefghij", "klmnop"});
  ed.view.cursorx = 5, ed.view.cursory = 1;
  // Each press moves the cursor one column, from 5 to 8, while the anchor has to stay at 5.
  for (int i = 0; i < 3; i++) press({RIGHT, SHIFT});
  EXPECT_EQ(ed.view.selectx, 5);
  EXPECT_EQ(ed.view.selecty, 1);
  // A different key with Shift still held must extend the same selection; starting a new one here
  // would put the anchor in column 8.
  press({DOWN, SHIFT});
  EXPECT_EQ(ed.view.selectx, 5);
  EXPECT_EQ(ed.view.cursory, 2);
  EXPECT_EQ(ed.view.selecting, 1);
}

// Only a change sets textchanged; the keys that change text set it even where
// nothing changes, and typing and Backspace feed the merge rule.
TEST_F(EditingKeysTest, ChangeFlagsAndMergeKeys) {
  struct Flag {
    std::string key;
    int16 changed;
    int32 lastkey;
  };
  // The last number is the merge key expected after the press: the character's own code for
  // typing, 8 for Backspace, and 0 for keys that feed no merge. Enter and Del therefore report a
  // change but leave 0.
  const Flag flags[] = {{RIGHT, 0, 0}, {INS, 0, 0}, {"a", 1, 'a'}, {"\b", 1, 8}, {"\r", 1, 0}, {DEL, 1, 0}};
  for (const Flag &f : flags) {
    SCOPED_TRACE(f.key);
    setlines({"abc"});
    ed.view.cursorx = 2, ed.view.cursory = 1;
    ed.program.textchanged = 0;
    // Cleared for each row, otherwise the 8 from Backspace could still be there when Enter is
    // checked.
    ed.undo.undolastkey = 0;
    // The Ins row switches overwrite on, and without this reset the "a" after it would be typed in
    // the other mode.
    ed.keys.overwritemode = 0;
    press({f.key});
    EXPECT_EQ(ed.program.textchanged, f.changed);
    EXPECT_EQ(ed.undo.undolastkey, f.lastkey);
  }
}

}  // namespace
