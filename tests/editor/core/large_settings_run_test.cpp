// Display settings that no window can have, stored by an earlier version or by
// hand: the editor starts in 80 x 25 cells of the built-in font instead, runs
// and ends normally, and leaves the stored settings as they are.
#include <gtest/gtest.h>
#include "editor/harness/headless_editor.h"
#include "support/file_text.h"

namespace {

std::string settings(int width, int height, int customfont, int rowheight) {
  std::string r;
  auto add16 = [&](int v) { r += (char)(v & 255), r += (char)(v >> 8 & 255); };
  for (int v : {1, 1, 4, width, height, customfont}) add16(v);
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  font.resize(1024, ' ');
  r += font;
  for (int v : {rowheight, 1, 1, 0}) add16(v);
  r += std::string(4, '\0');
  add16(0);
  r += std::string("\x64\0\0\0", 4);
  return r;
}

TEST(LargeSettingsRun, ASizeNoWindowCanHaveStartsIn80By25) {
  struct Case {
    const char *name;
    int width, height, customfont, rowheight;
  };
  // Without a display the window holds 999 x 999 cells of the built-in font
  // and no more.
  const Case cases[] = {{"custom font at 99 pixels", 999, 999, 1, 99}, {"custom font at 40 pixels", 999, 999, 1, 40}};
  for (const Case &c : cases) {
    HeadlessEditor e("large_settings");
    ASSERT_TRUE(e.ready());
    const std::string stored = settings(c.width, c.height, c.customfont, c.rowheight);
    write_file(e.path("internal/temp/options.bin"), stored);
    program_run r = e.run("wait 1000\ntype PRINT 1\nwait 800\nkey alt+f\nkey x\nwait 500\nkey n\n", {}, 60);
    EXPECT_EQ(r.code, 0) << c.name << "\n" << r.err.substr(0, 2000);
    std::string first = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(first, "   File  Edit  View  Search  Run  Options") << c.name;
    size_t frame = r.out.find('\n') + 1;
    std::string row2 = r.out.substr(frame, r.out.find('\n', frame) - frame);
    size_t cells = 0;
    for (unsigned char ch : row2) cells += (ch & 0xC0) != 0x80;
    EXPECT_EQ(cells, 80u) << c.name << "\n" << row2;
    EXPECT_EQ(read_file(e.path("internal/temp/options.bin")).substr(0, 1038), stored.substr(0, 1038)) << c.name;
  }
}

}  // namespace
