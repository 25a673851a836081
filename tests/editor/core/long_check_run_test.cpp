// A check that takes long (20,000 lines of 50 terms each, every line inside the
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
  for (int i = 0; i < 50; i++) line += " + 1";
  std::string program;
  for (int i = 0; i < 20000; i++) program += line + "\r\n";
  program += "PRINT a\r\n";
  ASSERT_TRUE(write_file(e.path("prog.bas"), program));
  // A page every 200 ms; the keys go in after the fifth, while the first check
  // runs. The times count only against one another, so load slows both sides.
  const int typed = 5, pages = 120;
  auto page = [&](int n) { return e.path("page" + std::to_string(n) + ".txt"); };
  std::string script;
  for (int n = 0; n < pages; n++) {
    if (n == typed) script += "key ctrl+end\nkey end\ntype  ' typed\n";
    script += "snap " + page(n) + "\nwait 200\n";
  }
  script += "key alt+f\nkey x\nwait 800\nkey n\n";
  program_run r = e.run(script, {e.path("prog.bas")}, 120);
  EXPECT_EQ(r.code, 0) << "(-1: still checking when killed)\n" << r.err.substr(0, 2000);
  EXPECT_TRUE(read_file(e.path("prog.bas")) == program) << "left without saving";
  // The typed text shows, and the check of the changed program then takes far
  // longer than the text took to show: the check in hand did not hold the keys.
  int shown = -1, passed = pages - 1;
  for (int n = typed; n < pages && shown < 0; n++) {
    if (read_file(page(n)).find("PRINT a ' typed") != std::string::npos) shown = n;
  }
  ASSERT_GE(shown, 0) << "the typed text never showed";
  for (int n = shown; n < pages; n++) {
    if (status(read_file(page(n))) == "OK") {
      passed = n;
      break;
    }
  }
  EXPECT_EQ(status(read_file(page(shown))), "...") << read_file(page(shown));
  EXPECT_LT(2 * (shown - typed), passed - shown)
      << "typed text shown after " << shown - typed << " pages, the next check passed " << passed - shown
      << " pages later";
}

}  // namespace
