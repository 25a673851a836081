// Keys typed faster than the editor takes them all arrive, in order: a burst of
// 246 keys sent at once into the real window, and the same typed by a script;
// a key pressed again at once after its release is a key of its own, in the
// editor and in a built program, and a held key still repeats.
#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>
#include <functional>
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

// The key names that type the lines, each ended by Return.
std::vector<std::string> keysof(const std::vector<std::string> &lines) {
  std::vector<std::string> keys;
  for (const std::string &line : lines) {
    for (char c : line) keys.push_back(c == '\'' ? "apostrophe" : c == ' ' ? "space" : std::string(1, c));
    keys.push_back("Return");
  }
  return keys;
}

// The editor's page in the real window once send has typed into it and the
// text last shows (or after until's bound); empty, with a failure, when the
// editor does not come or the page is not taken.
std::vector<std::string> typedpage(SystemSession &s, const std::string &last,
                                   const std::function<void(unsigned long)> &send) {
  const std::string ready = s.artefact("ready.txt"), typed = s.artefact("typed.txt");
  s.start({}, "typing.script",
          "until File  Edit  View\nwait 1500\nsnap " + ready + "\nuntil " + last + "\nsnap " + typed + "\nwait 90000\n",
          "typing-screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  if (editor == 0 || !s.wait_file(ready, 30)) {
    ADD_FAILURE() << "the editor's window did not come";
    return {};
  }
  send(editor);
  bool shot = s.shoot_at_snap(editor, typed, "typed");
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> page = page_lines(typed);
  if (!shot || page.size() < 25) {
    ADD_FAILURE() << "no page taken";
    return {};
  }
  return page;
}

}  // namespace

TEST(SystemTyping, ABurstOfKeysArrivesWholeAndInOrder) {
  SystemSession s;
  if (!s.begin("typing")) GTEST_SKIP() << s.why();
  const std::vector<std::string> lines = burstlines();
  std::vector<std::string> keys = keysof(lines);
  ASSERT_GE(keys.size(), 200u);
  std::vector<std::string> page = typedpage(s, lines.back(), [&](unsigned long w) { s.burst(w, keys); });
  if (page.empty()) return;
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
  std::vector<std::string> page = typedpage(s, lines.back(), [&](unsigned long w) { s.burst(w, keysof(lines)); });
  if (page.empty()) return;
  for (size_t i = 0; i < lines.size(); i++) EXPECT_EQ(page_row(page, 3 + i), lines[i]) << "line " << i + 1;
}

// A key held down still repeats, once per repeat: the row holds only that key.
TEST(SystemTyping, AHeldKeyRepeats) {
  SystemSession s;
  if (!s.begin("typing_held")) GTEST_SKIP() << s.why();
  std::vector<std::string> page = typedpage(s, "'end", [&](unsigned long w) {
    s.burst(w, {"apostrophe"});
    s.hold(w, "k", 1500);
    s.burst(w, {"Return", "apostrophe", "e", "n", "d"});
  });
  if (page.empty()) return;
  std::string row = page_row(page, 3);
  EXPECT_GE(row.size(), 6u) << row;
  EXPECT_EQ(row.substr(0, 1), "'") << row;
  EXPECT_EQ(row.find_first_not_of('k', 1), std::string::npos) << row;
}

// A built program's LINE INPUT takes doubled keys sent at once as well.
TEST(SystemTyping, ABuiltProgramTakesDoubledKeys) {
  SystemSession s;
  if (!s.begin("typing_program")) GTEST_SKIP() << s.why();
  std::ofstream(s.startfolder() + "/t.bas", std::ios::binary) << "LINE INPUT a$\r\nPRINT \"[\"; a$; \"]\"\r\n";
  s.start({"t.bas"}, "typing.script", "until File  Edit  View\nwait 1500\nkey f5\nwait 90000\n", "screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  unsigned long program = s.wait_windows(2, 60);
  ASSERT_NE(program, 0u) << "F5 builds the program and starts it in a window of its own";
  // zelv has read its script; the program it starts must take real keys.
  unlink(s.artefact("typing.script").c_str());
  usleep(1500000);
  // Within the 15 keys of a built program's key ring.
  s.burst(program, keysof({"aabbcc hello"}));
  usleep(1000000);
  s.shoot(program, "program");
  s.key(program, "space");
  ASSERT_TRUE(s.wait_text(s.artefact("screen.txt"), "]", 20));
  std::vector<std::string> ran = page_lines(s.artefact("screen.txt"));
  ASSERT_GE(ran.size(), 2u);
  EXPECT_EQ(ran[1], "[aabbcc hello]");
  for (int i = 0; i < 100 && s.windows().size() > 1; i++) usleep(100000);
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;
}
