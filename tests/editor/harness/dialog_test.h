// The dialogs' test set-up: the editor on the scripted host with a guard on
// idle waits, key names and readers of the displayed page.
#pragma once
#include "editor/harness/scripted_host.h"
#include "editor/dialogs/dialogs.h"

namespace keys {
inline std::string ext(int code) { return std::string(1, '\0') + (char)code; }
const std::string TAB = "\t", ENTER = "\r", ESC = "\x1b", SPACE = " ", BACKSPACE = "\b";
const std::string SHIFTTAB = ext(15), UP = ext(72), DOWN = ext(80), LEFT = ext(75), RIGHT = ext(77);
const std::string HOME = ext(71), END = ext(79), PGUP = ext(73), PGDN = ext(81), DEL = ext(83);
const std::string CTRLHOME = ext(119), CTRLEND = ext(117);
inline std::string alt(char letter) {
  const char *rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int first[] = {16, 30, 44};
  for (int r = 0; r < 3; r++)
    for (int k = 0; rows[r][k]; k++)
      if (rows[r][k] == letter) return ext(first[r] + k);
  return "";
}
}  // namespace keys

class DialogTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    host.idlelimit = 20;
    // No window close unless a test asks for one: a close cancels a box.
    host.closeafterwaits = 1 << 30;
    dialogtextreset();
  }
  void script(const std::vector<std::string> &k) { host.keys.assign(k.begin(), k.end()); }
  // The characters of a row of page 0 (what the window shows).
  std::string shown(int32 row, int32 from, int32 to) {
    std::string s;
    for (int32 c = from; c <= to; c++) s += (char)cellchar(0, row, c);
    return s;
  }
  int32 shownattr(int32 row, int32 column) { return cellattr(0, row, column); }
};
