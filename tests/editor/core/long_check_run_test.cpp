// A check that takes long (20,000 lines of 100 terms each, every line inside the
// compiler's limits: some seconds) never keeps the editor from its keys: the check
// in hand stops for each key and starts again, so typed text shows at once, while
// the new check still runs, and Exit is answered at once.
#include <gtest/gtest.h>
#include "editor/harness/headless_editor.h"
#include "support/file_text.h"

namespace {

// The first word of the status row (row 22 of the page, inside its frame): "..."
// while a check runs, "OK" once it has passed.
std::string status(const std::string &page) {
  size_t at = 0;
  for (int row = 1; row < 22 && at != std::string::npos; row++) at = page.find('\n', at + 1);
  if (at == std::string::npos) return "";
  std::string line = page.substr(at + 1, page.find('\n', at + 1) - at - 1);
  size_t first = line.find_first_not_of("\xe2\x94\x82 ");  // the frame's bar, U+2502
  return first == std::string::npos ? "" : line.substr(first, line.find(' ', first) - first);
}

TEST(LongCheckRun, TypingNeverWaitsForTheCheck) {
  HeadlessEditor e("long_check");
  ASSERT_TRUE(e.ready());
  std::string line = "a = a";
  for (int i = 0; i < 100; i++) line += " + 1";
  std::string program;
  for (int i = 0; i < 20000; i++) program += line + "\r\n";
  program += "PRINT a\r\n";
  ASSERT_TRUE(write_file(e.path("prog.bas"), program));
  const std::string before = e.path("before.txt");
  program_run r = e.run("wait 1000\nsnap " + before +
                            "\nkey ctrl+end\nkey end\ntype  ' typed\nwait 1500\nsnap\nkey alt+f\nkey x\n"
                            "wait 800\nkey n\n",
                        {e.path("prog.bas")}, 90);
  EXPECT_EQ(r.code, 0) << "(-1: still checking when killed)\n" << r.err.substr(0, 2000);
  // Typed while a check ran, and shown while the check of the changed text runs.
  EXPECT_EQ(status(read_file(before)), "...") << read_file(before);
  std::string after = e.snap();
  EXPECT_NE(after.find("PRINT a ' typed"), std::string::npos) << after;
  EXPECT_EQ(status(after), "...") << after;
  EXPECT_TRUE(read_file(e.path("prog.bas")) == program) << "left without saving";
}

}  // namespace
