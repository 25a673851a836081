// The editor's clipboard is the X CLIPBOARD selection: what Ctrl+C copies in
// zelv another program reads with xclip, and what xclip puts there Ctrl+V
// pastes, by the one-line and several-line selection rules; the shortcuts work
// also when Ctrl goes up right after the key.
#include <gtest/gtest.h>
#include <unistd.h>
#include "system_session.h"
#include "tests/support/file_text.h"

namespace {

// The clipboard's text as xclip reads it, once it equals want or after 5 s.
std::string clipboard_when(SystemSession &s, const std::string &want) {
  std::string got;
  for (int i = 0; i < 50; i++) {
    s.x_command("xclip -o -selection clipboard 2>/dev/null", &got);
    if (got == want) break;
    usleep(100000);
  }
  return got;
}

}  // namespace

TEST(SystemClipboard, CopyAndPasteGoThroughTheXClipboard) {
  if (access("/usr/bin/xclip", X_OK) != 0) GTEST_SKIP() << "xclip is not installed (tools/deps.sh)";
  SystemSession s;
  if (!s.begin("clipboard")) GTEST_SKIP() << s.why();
  const std::string copied = s.artefact("copied.txt");
  s.start({}, "clipboard.script",
          "wait 1500\n"
          "type PRINT \"copied\"\n"
          "key shift+home\nkey ctrl+c\n"
          "wait 500\nsnap " +
              copied +
              "\n"
              "wait 90000\n",
          "screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  ASSERT_TRUE(s.wait_file(copied, 30));
  EXPECT_EQ(clipboard_when(s, "PRINT \"copied\""), "PRINT \"copied\"") << "one line: the selected columns";

  // Another program's text, with LF line breaks, pasted on a new line 2.
  ASSERT_EQ(s.x_command("printf 'x = 42\\nPRINT x\\n' | xclip -i -selection clipboard"), 0);
  // xclip takes the selection after it has gone to the background.
  ASSERT_EQ(clipboard_when(s, "x = 42\nPRINT x\n"), "x = 42\nPRINT x\n");
  s.key(editor, "End");
  s.key(editor, "Return");
  s.key(editor, "ctrl+v");
  // Lines 1 to 3 from column 1 down to column 1: the cursor's line is left out.
  s.key(editor, "ctrl+Home");
  s.key(editor, "shift+Down");
  s.key(editor, "shift+Down");
  s.key(editor, "ctrl+c");
  EXPECT_EQ(clipboard_when(s, "PRINT \"copied\"\r\nx = 42\r\n"), "PRINT \"copied\"\r\nx = 42\r\n");
  usleep(500000);
  s.shoot(editor, "pasted");
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> page = page_lines(s.artefact("screen.txt"));
  ASSERT_GE(page.size(), 25u);
  EXPECT_EQ(page_row(page, 3), "PRINT \"copied\"");
  EXPECT_EQ(page_row(page, 4), "x = 42");
  EXPECT_EQ(page_row(page, 5), "PRINT x");
  EXPECT_EQ(page_row(page, 6), "");
}

TEST(SystemClipboard, ShortcutsTakeCtrlWithTheKeyThoughItIsReleasedAtOnce) {
  if (access("/usr/bin/xclip", X_OK) != 0) GTEST_SKIP() << "xclip is not installed (tools/deps.sh)";
  SystemSession s;
  if (!s.begin("quick_ctrl")) GTEST_SKIP() << s.why();
  const std::string typed = s.artefact("typed.txt");
  s.start({}, "quick_ctrl.script", "wait 1500\ntype PRINT \"cut me\"\nwait 1000\nsnap " + typed + "\nwait 90000\n",
          "screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  ASSERT_TRUE(s.wait_file(typed, 30));
  s.key(editor, "shift+Home");
  s.key(editor, "ctrl+x", true);
  EXPECT_EQ(clipboard_when(s, "PRINT \"cut me\""), "PRINT \"cut me\"") << "cut, not a typed control character";
  s.key(editor, "ctrl+v", true);
  s.key(editor, "ctrl+v", true);
  ASSERT_EQ(s.x_command("printf other | xclip -i -selection clipboard"), 0);
  ASSERT_EQ(clipboard_when(s, "other"), "other");
  // A paste leaves the cursor where it was, in column 1.
  s.key(editor, "shift+End");
  s.key(editor, "ctrl+c", true);
  const std::string twice = "PRINT \"cut me\"PRINT \"cut me\"";
  EXPECT_EQ(clipboard_when(s, twice), twice);
  usleep(500000);
  s.shoot(editor, "after-shortcuts");
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> page = page_lines(s.artefact("screen.txt"));
  ASSERT_GE(page.size(), 25u);
  EXPECT_EQ(page_row(page, 3), twice) << "pasted twice, no control characters";
}
