// Headless runs of zelv's editor on a loaded program: the first status row says
// what the check found, names the error's line once, and says it again after a
// box or dialog has been over the screen and the text has not changed.
#include <gtest/gtest.h>
#include <sstream>
#include "editor/harness/headless_editor.h"
#include "support/file_text.h"

namespace {

// Row 22 of a snapped 80 x 25 (or wider) page without its frame and blanks.
std::string firststatusrow(const std::string &page) {
  std::stringstream lines(page);
  std::string row;
  for (int n = 0; n < 22 && std::getline(lines, row); n++) {
  }
  const std::string bar = "\xe2\x94\x82";  // the frame's left side
  if (row.compare(0, bar.size(), bar) != 0) return "(no frame) " + row;
  row = row.substr(bar.size(), row.size() - bar.size() - 3);  // and the scroll bar's arrow
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

TEST(StatusRowsRun, TheRowsSayWhatTheCheckFoundAfterEveryBox) {
  const std::string passes = "PRINT 1\r\n", fails = "\r\nPRINT ~\r\n";
  const std::string badbyte = "Unexpected character on line 2";
  const std::string openmissing = "key alt+f\nkey o\nwait 500\ntype nosuch.bas\nkey return\nwait 800\nkey return\n";
  const std::string widen =
      "key alt+o\nkey d\nwait 500\nkey alt+w\nkey backspace\nkey backspace\ntype 90\nkey return\n";
  struct Case {
    const char *what;
    std::string file, keys, row;
  };
  const Case cases[] = {
      {"bytes of no line", std::string("\x01\xfe\xff\r\n", 5), "", "Unexpected character on current line"},
      {"NUL bytes on line 2", std::string("\r\n\0\0\0\r\n", 7), "", badbyte},
      {"an error box", passes, openmissing, "OK"},
      {"an error box, the check failed", fails, openmissing, badbyte},
      {"the Display dialog's new width", passes, widen, "OK"},
      {"the Display dialog's new width, the check failed", fails, widen, badbyte},
      {"the Display dialog kept", passes, "key alt+o\nkey d\nwait 500\nkey return\n", "OK"},
      {"the save question cancelled", "PRINT 2\r\n",
       "type X\nwait 1500\nkey backspace\nwait 1500\nkey alt+f\nkey x\nwait 500\nkey c\n", "OK"},
      {"the overwrite question", passes, "key alt+f\nkey a\nwait 500\nkey return\nwait 500\nkey n\n", "OK"},
  };
  for (const Case &c : cases) {
    HeadlessEditor e("status_rows");
    ASSERT_TRUE(e.ready());
    write_file(e.startfolder() + "/t.bas", c.file);
    program_run r = e.run("wait 1500\n" + c.keys + "wait 1500\nsnap\n", {"t.bas"});
    EXPECT_EQ(r.code, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(firststatusrow(e.snap()), c.row) << c.what << "\n" << e.snap();
  }
}

}  // namespace
