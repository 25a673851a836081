// A check that takes long (one line of 200 KB, 50,000 terms) never keeps the
// editor from its keys: the check in hand is left for each key and started
// again, so typed text shows at once and Exit is answered at once.
#include <gtest/gtest.h>
#include "editor/harness/headless_editor.h"
#include "support/file_text.h"

namespace {

TEST(LongCheckRun, TypingNeverWaitsForTheCheck) {
  HeadlessEditor e("long_check");
  ASSERT_TRUE(e.ready());
  std::string program = "a = 1";
  for (int i = 0; i < 50000; i++) program += " + 1";
  program += "\r\nPRINT a\r\n";
  ASSERT_TRUE(write_file(e.path("prog.bas"), program));
  program_run r =
      e.run("wait 2000\nkey down\nkey end\ntype  ' typed\nwait 1500\nsnap\nkey alt+f\nkey x\nwait 800\nkey n\n",
            {e.path("prog.bas")}, 60);
  EXPECT_EQ(r.code, 0) << "(-1: still checking when killed)\n" << r.err.substr(0, 2000);
  EXPECT_NE(e.snap().find("PRINT a ' typed"), std::string::npos) << e.snap().substr(0, 3000);
  EXPECT_TRUE(read_file(e.path("prog.bas")) == program) << "left without saving";
}

}  // namespace
