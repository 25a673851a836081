// The Display dialog, opened from the Options menu by its keys, switches the
// editor to a TrueType font: the window takes the font's cells, the screenshot
// shows its glyphs, and the settings file keeps the choice.
#include <gtest/gtest.h>
#include <unistd.h>
#include "system_session.h"
#include "tests/support/file_text.h"

namespace {

const char *const mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Pixels of the text colour (grey) in a band of rows.
int ink(const xwd_image &image, uint32_t top, uint32_t bottom) {
  int n = 0;
  for (uint32_t y = top; y < bottom && y < image.height; y++)
    for (uint32_t x = 0; x < image.width; x++) n += image.rgb(x, y) == 0xAAAAAA;
  return n;
}

}  // namespace

TEST(SystemDisplay, DisplayDialogSwitchesToATrueTypeFont) {
  if (access(mono, R_OK) != 0) GTEST_SKIP() << mono << " is not installed (fonts-dejavu-core)";
  SystemSession s;
  if (!s.begin("display")) GTEST_SKIP() << s.why();
  const std::string bitmap = s.artefact("bitmap.txt"), dialog = s.artefact("dialog.txt"),
                    truetype = s.artefact("truetype.txt");
  std::string clear;
  for (int i = 0; i < 64; i++) clear += "key backspace\n";  // longer than the default name
  s.start({}, "display.script",
          "wait 1500\ntype PRINT \"TrueType\"\nwait 1500\nsnap " + bitmap +
              "\nwait 600\n"
              "key alt+o\nwait 300\nkey d\nwait 600\n"
              // Width, Height, then the Custom Font box, ticked; its file name.
              "key tab\nkey tab\nkey space\nkey tab\n" +
              clear + "type " + mono + "\nwait 300\nsnap " + dialog +
              "\nwait 600\n"
              "key return\nwait 2000\nsnap " +
              truetype + "\nwait 90000\n",
          "screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  xwd_image before, after;
  ASSERT_TRUE(s.shoot_at_snap(editor, bitmap, "bitmap-font", &before));
  EXPECT_TRUE(s.shoot_at_snap(editor, dialog, "dialog"));
  ASSERT_TRUE(s.shoot_at_snap(editor, truetype, "truetype-font", &after));
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;

  EXPECT_NE(read_file(dialog).find("[X] Custom Font:"), std::string::npos) << read_file(dialog);
  EXPECT_EQ(before.width, 640u);
  EXPECT_EQ(before.height, 400u);
  // 80 by 25 cells of the font at 21 pixels a row: wider and taller cells.
  EXPECT_EQ(after.height, 25u * 21);
  EXPECT_EQ(after.width % 80, 0u);
  EXPECT_GT(after.width, 640u);
  // Line 1's text on the third row of cells, drawn in the new cells.
  EXPECT_GT(ink(after, 2 * 21, 3 * 21), 60);
  EXPECT_GT(ink(after, 2 * 21, 3 * 21), ink(before, 2 * 16, 3 * 16)) << "larger glyphs than the 8 by 16 ones";
  std::vector<std::string> page = page_lines(truetype);
  ASSERT_GE(page.size(), 25u);
  EXPECT_EQ(page_row(page, 3), "PRINT \"TrueType\"");
  std::string options = read_file(s.install() + "/internal/temp/options.bin");
  ASSERT_GE(options.size(), 1040u);
  EXPECT_EQ(options.substr(10, 2), std::string("\x01\x00", 2)) << "the custom font is on";
  EXPECT_EQ(options.substr(12, std::string(mono).size()), mono);
}
