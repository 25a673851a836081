// Keys typed faster than the editor takes them all arrive, in order: a burst of
// 246 keys sent at once into the real window, and the same typed by a script;
// a key pressed again at once after its release is a key of its own.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "system_session.h"
#include "tests/support/file_text.h"

namespace {

// Six comment lines of 40 characters (kept as typed by the check's layout).
std::vector<std::string> burstlines() {
  const std::string chars = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::vector<std::string> lines;
  for (int l = 0; l < 6; l++) {
    std::string line = "'";
    for (int i = 0; i < 39; i++) line += chars[(size_t)(l * 39 + i * 7) % chars.size()];
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

TEST(SystemTyping, ABurstOfKeysArrivesWholeAndInOrder) {
  SystemSession s;
  if (!s.begin("typing")) GTEST_SKIP() << s.why();
  const std::vector<std::string> lines = burstlines();
  std::vector<std::string> keys;
  for (const std::string &line : lines) {
    for (char c : line) keys.push_back(c == '\'' ? "apostrophe" : std::string(1, c));
    keys.push_back("Return");
  }
  ASSERT_GE(keys.size(), 200u);
  const std::string ready = s.artefact("ready.txt"), typed = s.artefact("typed.txt");
  // The page is taken once the last line shows (or after until's bound).
  s.start({}, "typing.script",
          "until File  Edit  View\nwait 1500\nsnap " + ready + "\nuntil " + lines.back() + "\nsnap " + typed +
              "\nwait 90000\n",
          "typing-screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  ASSERT_TRUE(s.wait_file(ready, 30));
  s.burst(editor, keys);
  ASSERT_TRUE(s.shoot_at_snap(editor, typed, "typed"));
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> page = page_lines(typed);
  ASSERT_GE(page.size(), 25u);
  for (size_t i = 0; i < lines.size(); i++) EXPECT_EQ(page_row(page, 3 + i), lines[i]) << "line " << i + 1;
  EXPECT_EQ(page_row(page, 9), "") << "nothing after the last line";
}

// The same key pressed again at once after its release (a fast typist, a
// bar-code scanner, xdotool) is typed twice, not taken for auto-repeat.
TEST(SystemTyping, DoubledKeysSentAtOnceAreAllTyped) {
  SystemSession s;
  if (!s.begin("typing_doubled")) GTEST_SKIP() << s.why();
  // The last line has no doubled key: the page is taken once it shows.
  const std::vector<std::string> lines = {"'aabbccdd", "'hello  balloon", "'x111222zz", "'aaaa", "'end"};
  std::vector<std::string> keys;
  for (const std::string &line : lines) {
    for (char c : line) keys.push_back(c == '\'' ? "apostrophe" : c == ' ' ? "space" : std::string(1, c));
    keys.push_back("Return");
  }
  const std::string ready = s.artefact("ready.txt"), typed = s.artefact("typed.txt");
  s.start({}, "typing.script",
          "until File  Edit  View\nwait 1500\nsnap " + ready + "\nuntil " + lines.back() + "\nsnap " + typed +
              "\nwait 90000\n",
          "typing-screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  ASSERT_TRUE(s.wait_file(ready, 30));
  s.burst(editor, keys);
  ASSERT_TRUE(s.shoot_at_snap(editor, typed, "typed"));
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> page = page_lines(typed);
  ASSERT_GE(page.size(), 25u);
  for (size_t i = 0; i < lines.size(); i++) EXPECT_EQ(page_row(page, 3 + i), lines[i]) << "line " << i + 1;
}

// A key held down still repeats, once per repeat: the row holds only that key.
TEST(SystemTyping, AHeldKeyRepeats) {
  SystemSession s;
  if (!s.begin("typing_held")) GTEST_SKIP() << s.why();
  const std::string ready = s.artefact("ready.txt"), typed = s.artefact("typed.txt");
  s.start({}, "typing.script",
          "until File  Edit  View\nwait 1500\nsnap " + ready + "\nuntil 'end\nsnap " + typed + "\nwait 90000\n",
          "typing-screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  ASSERT_TRUE(s.wait_file(ready, 30));
  s.burst(editor, {"apostrophe"});
  s.hold(editor, "k", 1500);
  s.burst(editor, {"Return", "apostrophe", "e", "n", "d"});
  ASSERT_TRUE(s.shoot_at_snap(editor, typed, "typed"));
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> page = page_lines(typed);
  ASSERT_GE(page.size(), 25u);
  std::string row = page_row(page, 3);
  EXPECT_GE(row.size(), 6u) << row;
  EXPECT_EQ(row.find_first_not_of('k', 1), std::string::npos) << row;
  EXPECT_EQ(row.substr(0, 1), "'") << row;
}
