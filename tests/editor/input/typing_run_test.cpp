// A headless run of zelv's editor typed into faster than it takes keys: a
// script of 246 keys with no wait between them arrives whole and in order, and
// doubled keys are each typed.
#include <gtest/gtest.h>
#include "editor/harness/headless_editor.h"

TEST(TypingRun, AScriptedBurstArrivesWholeAndInOrder) {
  HeadlessEditor e("typing_burst");
  ASSERT_TRUE(e.ready());
  const std::string chars = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::vector<std::string> lines;
  std::string script = "wait 800\n";
  for (int l = 0; l < 6; l++) {
    std::string line = "'";
    for (int i = 0; i < 39; i++) line += chars[(size_t)(l * 39 + i * 7) % chars.size()];
    lines.push_back(line);
    script += "type " + line + "\nkey return\n";
  }
  program_run r = e.run(script + "wait 3000\nsnap\n");
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string page = e.snap();
  size_t at = 0;
  for (const std::string &line : lines) {
    at = page.find("\xe2\x94\x82" + line + "  ", at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << page;
  }
}

// Doubled keys in a script with no wait between them are each typed.
TEST(TypingRun, ScriptedDoubledKeysAreAllTyped) {
  HeadlessEditor e("typing_doubled");
  ASSERT_TRUE(e.ready());
  const std::vector<std::string> lines = {"'aabbccdd", "'hello  balloon", "'x111222zz", "'aaaa"};
  std::string script = "wait 800\n";
  for (const std::string &line : lines) script += "type " + line + "\nkey return\n";
  program_run r = e.run(script + "wait 3000\nsnap\n");
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string page = e.snap();
  for (const std::string &line : lines)
    EXPECT_NE(page.find("\xe2\x94\x82" + line + "  "), std::string::npos) << line << "\n" << page;
}
