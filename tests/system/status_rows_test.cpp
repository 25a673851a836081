// The status rows in the real window say the check's "OK" again once a box or
// dialog has been over the screen and the text has not changed, and a failed
// check's error with its line in red.
#include <gtest/gtest.h>
#include <fstream>
#include "system_session.h"
#include "tests/support/file_text.h"

TEST(SystemStatusRows, TheCheckIsShownAgainAfterABox) {
  const char *errorbox = "key alt+f\nwait 300\nkey o\nwait 800\ntype nosuch.bas\nkey return\nwait 1000\nkey return\n";
  const char *display = "key alt+o\nwait 300\nkey d\nwait 800\nkey return\n";
  struct Case {
    const char *name, *keys;
    bool failed;  // the program's line 2 fails the check, else it passes
  };
  const Case cases[] = {
      {"error-box", errorbox, false},
      {"save-question", "type X\nwait 1500\nkey backspace\nwait 1500\nkey alt+f\nwait 300\nkey x\nwait 800\nkey c\n",
       false},
      {"display-dialog", display, false},
      {"error-box-red", errorbox, true},
      {"display-dialog-red", display, true},
      {"not-found-box-red", "key alt+s\nwait 300\nkey f\nwait 800\ntype zzz\nkey return\nwait 1000\nkey return\n",
       true},
  };
  SystemSession s;
  if (!s.begin("status_rows")) GTEST_SKIP() << s.why();
  for (const Case &c : cases) {
    std::ofstream(s.startfolder() + "/t.bas", std::ios::binary | std::ios::trunc)
        << (c.failed ? "PRINT 1\r\nPRINT (\r\n" : "PRINT 1\r\n");
    const std::string after = s.artefact(std::string(c.name) + ".txt");
    s.start({"t.bas"}, std::string(c.name) + ".script",
            std::string("wait 2000\n") + c.keys + "wait 2000\nsnap " + after + "\nwait 90000\n",
            std::string(c.name) + "-screen.txt");
    unsigned long editor = s.wait_windows(1, 20);
    ASSERT_NE(editor, 0u) << c.name;
    xwd_image shot;
    EXPECT_TRUE(s.shoot_at_snap(editor, after, c.name, &shot)) << c.name;
    program_run run = s.close_zelv(editor);
    EXPECT_EQ(run.code, 0) << c.name << "\n" << run.err;
    std::vector<std::string> page = page_lines(after);
    ASSERT_GE(page.size(), 25u) << c.name;
    EXPECT_EQ(page_row(page, 3), "PRINT 1") << c.name;
    if (!c.failed) {
      EXPECT_EQ(page_row(page, 22), "OK") << c.name;
      continue;
    }
    EXPECT_NE(page_row(page, 22).find("on line 2"), std::string::npos) << c.name << ": " << page_row(page, 22);
    // A blank cell of each line (column 60 of rows 3 and 4, 8 x 16 cells).
    ASSERT_GE(shot.height, 64u) << c.name;
    EXPECT_EQ(shot.rgb(59 * 8 + 4, 2 * 16 + 8), 0x0000AAu) << c.name << ": line 1 on blue";
    EXPECT_EQ(shot.rgb(59 * 8 + 4, 3 * 16 + 8), 0xAA0000u) << c.name << ": line 2 on red";
  }
}
