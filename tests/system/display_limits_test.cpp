// The Display dialog in a real window on a 1024 x 768 display asked for 999 x
// 999 cells of a 99-pixel font: the font, whose 80 x 25 cells the display
// cannot hold, is refused, the size is bounded to what the display holds of
// the built-in font, and that setting starts again.
#include <gtest/gtest.h>
#include <unistd.h>
#include "system_session.h"
#include "tests/support/file_text.h"

namespace {

const char *const mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

int16_t int16at(const std::string &s, size_t at) {
  return (int16_t)((unsigned char)s[at] | (unsigned char)s[at + 1] << 8);
}

}  // namespace

TEST(SystemDisplay, SettingsTheDisplayCannotShowAreBoundedAndStartAgain) {
  if (access(mono, R_OK) != 0) GTEST_SKIP() << mono << " is not installed (fonts-dejavu-core)";
  SystemSession s;
  if (!s.begin("display_limits")) GTEST_SKIP() << s.why();
  std::string clear;
  for (int i = 0; i < 64; i++) clear += "key backspace\n";
  const std::string asked = s.artefact("asked.txt"), after = s.artefact("after.txt");
  s.start({}, "limits.script",
          "wait 1500\nkey alt+o\nwait 300\nkey d\nwait 600\n"
          "key backspace\nkey backspace\ntype 999\nkey tab\nkey backspace\nkey backspace\ntype 999\nkey tab\n"
          "key space\nkey tab\n" +
              clear + "type " + mono + "\nkey tab\nkey backspace\nkey backspace\ntype 99\nwait 300\nsnap " + asked +
              "\nwait 600\nkey return\nwait 3000\nsnap " + after + "\nwait 90000\n",
          "screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  EXPECT_TRUE(s.shoot_at_snap(editor, asked, "asked"));
  xwd_image image;
  ASSERT_TRUE(s.shoot_at_snap(editor, after, "after", &image)) << "zelv ended on the settings";
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(read_file(asked).find("[X] Custom Font:"), std::string::npos) << read_file(asked);
  std::string options = read_file(s.install() + "/internal/temp/options.bin");
  ASSERT_GE(options.size(), 1040u);
  EXPECT_EQ(int16at(options, 6), 1024 / 8) << "columns";
  EXPECT_EQ(int16at(options, 8), 768 / 16) << "rows";
  EXPECT_EQ(int16at(options, 10), 0) << "the font is refused";
  EXPECT_EQ(image.width, 1024u);
  EXPECT_EQ(image.height, 768u);

  // The stored setting starts.
  const std::string again = s.artefact("again.txt");
  s.start({}, "again.script", "until File  Edit  View\nsnap " + again + "\nwait 90000\n", "screen2.txt");
  editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  ASSERT_TRUE(s.shoot_at_snap(editor, again, "again", &image));
  run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(image.width, 1024u);
  std::vector<std::string> page = page_lines(again);
  EXPECT_EQ(page.size(), 48u);
}
