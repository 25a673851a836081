// The input-method overlay in a real window under Xvfb, with the fonts Debian
// installs: a composition of a Latin sign and a CJK character with the caret after
// them must show their glyphs, not missing-glyph boxes.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/support/subprocess.h"
#include "tests/support/x_server.h"

namespace {

const char overlay_program_source[] = R"CPP(
#include "runtime/runtime.h"
#include <cstdio>
#include <cstdlib>
#include <string>

void *VXMAIN(void *) {
  sub__screenmove(120, 70, 2);
  SDL_Delay(300);
  // "-" and U+4EBA with the cursor at the end, as an input method sends it.
  static const uint16 text[] = {'-', 0x4EBA, 0};
  ime_overlay_state = 1;
  InputMethod_PostEvent(1, text, 2, 0, 0);
  for (int i = 0; i < 100 && InputMethod_GetEventNumber() > 0; i++) SDL_Delay(20);
  SDL_Delay(400);
  std::printf("overlay %d %d %d\n", func__screenx(), func__screeny(), ime_overlay_width.load());
  std::fflush(stdout);
  std::string shot = std::string("xwd -root -silent -out '") + std::getenv("ZELV_TEST_SHOT") + "'";
  std::printf("xwd %d\n", std::system(shot.c_str()));
  std::fflush(stdout);
  close_program = 1;
  end();
}
)CPP";

// The dark pixels of one glyph: its bounding box and the share of its top row
// that is dark (a missing-glyph box is dark across the whole of it).
struct glyph_ink {
  int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
  double top_row = 0;
};

const std::vector<std::string> font_files = {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

}  // namespace

TEST(OverlayWindow, LatinAndCjkGlyphsAndTheCaretShow) {
  for (const std::string &f : font_files)
    if (access(f.c_str(), R_OK) != 0) GTEST_SKIP() << f << " is not installed";
  xvfb_server x;
  if (!x.start()) GTEST_SKIP() << "Xvfb cannot start here";
  std::string log;
  std::string exe = program_build("overlay_window", overlay_program_source, &log);
  ASSERT_FALSE(exe.empty()) << log;
  std::string shot = test_file("overlay_shot.xwd", "");
  unlink(shot.c_str());
  program_run run;
  for (int attempt = 0; attempt < 3; attempt++) {
    if (attempt) usleep(300000);
    run = program_start(exe, {},
                        {"SDL_VIDEODRIVER=x11", "DISPLAY=:" + std::to_string(x.display), "ZELV_TEST_SHOT=" + shot,
                         "ASAN_OPTIONS=detect_leaks=0"});
    if (run.code != 100) break;
  }
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  int wx = -1, wy = -1, width = 0;
  ASSERT_EQ(sscanf(run.out.c_str(), "overlay %d %d %d", &wx, &wy, &width), 3) << run.out;
  ASSERT_GT(width, 0);
  xwd_image image;
  ASSERT_TRUE(image.load(shot)) << run.out;
  xwd_to_png(shot, shot.substr(0, shot.size() - 4) + ".png");

  // The overlay stands in the top-right corner of the 640-pixel-wide text window,
  // black on white: split its dark pixels into glyphs at the blank columns.
  int left = wx + 640 - width;
  auto dark = [&](int x, int y) { return (image.rgb((uint32_t)x, (uint32_t)y) & 0xFF) < 128; };
  std::vector<glyph_ink> glyphs;
  bool inside = false;
  for (int x = left; x < wx + 640; x++) {
    bool any = false;
    for (int y = wy; y < wy + 32; y++) any = any || dark(x, y);
    if (any && !inside) glyphs.emplace_back();
    inside = any;
    if (!any) continue;
    glyph_ink &g = glyphs.back();
    g.x0 = std::min(g.x0, x), g.x1 = std::max(g.x1, x);
    for (int y = wy; y < wy + 32; y++)
      if (dark(x, y)) g.y0 = std::min(g.y0, y), g.y1 = std::max(g.y1, y);
  }
  ASSERT_GE(glyphs.size(), 3u) << "the text and the caret";
  for (glyph_ink &g : glyphs) {
    int n = 0;
    for (int x = g.x0; x <= g.x1; x++) n += dark(x, g.y0);
    g.top_row = (double)n / g.width();
  }
  const glyph_ink &minus = glyphs.front(), &caret = glyphs.back(), &cjk = glyphs[glyphs.size() - 2];
  // "-": a short horizontal bar.
  EXPECT_LE(minus.height(), 5) << "the minus sign is a box";
  EXPECT_GE(minus.width(), 5);
  // "|": a tall, narrow bar.
  EXPECT_LE(caret.width(), 4) << "the caret is a box";
  EXPECT_GE(caret.height(), 12);
  // The CJK character (two strokes that meet at the top): no dark top edge.
  EXPECT_LT(cjk.top_row, 0.5) << "the CJK character is a box";
  EXPECT_GE(cjk.height(), 12);
}
