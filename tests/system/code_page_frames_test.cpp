// With the TrueType font, a Windows code page chosen in the Language dialog
// shows the program's text through that page, while the editor's frame and
// scroll bars keep their line-drawing glyphs in the window.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include "system_session.h"
#include "tests/support/file_text.h"

namespace {

const char *const mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const uint32_t grey = 0xAAAAAA;  // the frame's colour 7

// The longest run of grey pixels along a line of n pixels from (x, y), a step
// (dx, dy) at a time, as a share of n.
double longest_run(const xwd_image &image, uint32_t x, uint32_t y, uint32_t dx, uint32_t dy, uint32_t n) {
  uint32_t run = 0, best = 0;
  for (uint32_t k = 0; k < n; k++, x += dx, y += dy) {
    run = image.rgb(x, y) == grey ? run + 1 : 0;
    best = std::max(best, run);
  }
  return (double)best / n;
}

}  // namespace

TEST(SystemCodePage, WindowsCodePageKeepsTheFramesOfTheTrueTypeScreen) {
  if (access(mono, R_OK) != 0) GTEST_SKIP() << mono << " is not installed (fonts-dejavu-core)";
  SystemSession s;
  if (!s.begin("code_page_frames")) GTEST_SKIP() << s.why();
  write_file(s.startfolder() + "/lines.bas", "PRINT \"\xc4\xb3\xb0\"\r\n");
  const std::string truetype = s.artefact("truetype.txt"), chosen = s.artefact("chosen.txt");
  std::string clear, downs;
  for (int i = 0; i < 64; i++) clear += "key backspace\n";
  for (int i = 1; i < 19; i++) downs += "key down\n";  // Windows-1252
  s.start({"lines.bas"}, "code_page_frames.script",
          "wait 1500\n"
          // Display: Width, Height, then the Custom Font box, ticked; its file name.
          "key alt+o\nwait 300\nkey d\nwait 600\nkey tab\nkey tab\nkey space\nkey tab\n" +
              clear + "type " + mono + "\nwait 300\nkey return\nwait 2000\nsnap " + truetype +
              "\nwait 600\n"
              // Language: Windows-1252.
              "key alt+o\nwait 300\nkey l\nwait 600\n" +
              downs + "key return\nwait 1500\nsnap " + chosen + "\nwait 90000\n",
          "screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  xwd_image before, after;
  ASSERT_TRUE(s.shoot_at_snap(editor, truetype, "code-page-437", &before));
  ASSERT_TRUE(s.shoot_at_snap(editor, chosen, "windows-1252", &after));
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;

  std::vector<std::string> page = page_lines(chosen);
  ASSERT_GE(page.size(), 25u);
  EXPECT_EQ(page[1].substr(0, 6), "\u250c\u2500") << page[1];
  EXPECT_EQ(page_row(page, 3), "PRINT \"\u00c4\u00b3\u00b0\"") << "the text through the code page";
  ASSERT_EQ(after.height, 25u * 21);
  ASSERT_EQ(after.width % 80, 0u);
  const uint32_t fw = after.width / 80, fh = 21;
  // The top line of the frame (row 2, columns 2 to 20): a pixel row of it is
  // one unbroken line, as it was before the code page was chosen.
  for (const xwd_image *image : {&before, &after}) {
    double across = 0;
    for (uint32_t y = fh; y < 2 * fh; y++) across = std::max(across, longest_run(*image, fw, y, 1, 0, 19 * fw));
    EXPECT_GT(across, 0.95) << (image == &before ? "code page 437" : "Windows-1252");
    // The frame's left side (column 1, rows 4 to 18): a pixel column drawn
    // from cell to cell.
    double side = 0;
    for (uint32_t x = 0; x < fw; x++) side = std::max(side, longest_run(*image, x, 3 * fh, 0, 1, 15 * fh));
    EXPECT_GT(side, 0.95) << (image == &before ? "code page 437" : "Windows-1252");
  }
  // The frame's cells look as they did under code page 437: the top line, the
  // left side, and the scroll bar on the right (its end and track).
  auto differing = [&](uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2) {
    uint32_t n = 0;
    for (uint32_t y = y1; y < y2; y++)
      for (uint32_t x = x1; x < x2; x++) n += before.rgb(x, y) != after.rgb(x, y);
    return n;
  };
  EXPECT_EQ(differing(fw, fh, 20 * fw, 2 * fh), 0u) << "top line";
  EXPECT_EQ(differing(0, 2 * fh, fw, 19 * fh), 0u) << "left side";
  EXPECT_EQ(differing(79 * fw, 2 * fh, 80 * fw, 19 * fh), 0u) << "scroll bar";
}
