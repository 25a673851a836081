// The display refresh into a window surface (the dummy video driver): text cells,
// the cursor shapes, blinking, paletted and 32-bit pages, full-screen choice,
// _DISPLAY and _AUTODISPLAY, and the ZELV_SCREEN page writer.
#include <SDL/SDL.h>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include "screen_fixture.h"

class RefreshTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    auto_refresh = 0;
    fullscreen_request = -1;
    fullscreen_mode = 0;
    window_drawn = 0;
  }
  void TearDown() override { auto_refresh = 1; }
  // Refreshes with the cursor and blink phases given (bits 2 and 3 of the count).
  static void refresh(bool cursor_phase = false, bool blink_phase = false) {
    refresh_count = (cursor_phase ? 4 : 0) + (blink_phase ? 8 : 0) - 1;
    display_refresh();
  }
  static uint32 window_px(int32 x, int32 y) {
    SDL_Surface *s = video_surface;
    const uint8 *p = (const uint8 *)s->pixels + y * s->pitch + x * 4;
    uint32 v = *(const uint32 *)p;
    uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return (uint32)r << 16 | g << 8 | b;
  }
  // The 8 x 16 glyph of c drawn at cell (x, y) in fore on back, zoom 1.
  static void expect_cell(int32 col, int32 row, uint8 c, uint32 fore, uint32 back, int32 width = 8) {
    for (int32 gy = 0; gy < 16; gy++)
      for (int32 gx = 0; gx < width; gx++) {
        bool ink = font16_glyphs[c * 128 + gy * 8 + gx * 8 / width] != 0;
        ASSERT_EQ(window_px(col * width + gx, row * 16 + gy), (ink ? fore : back) & 0xFFFFFF)
            << "cell " << col << "," << row << " pixel " << gx << "," << gy;
      }
  }
};

TEST_F(RefreshTest, TextPageCellsBecomeGlyphPixels) {
  image_record *im = dest_image.rec;
  im->fore_color = 14, im->back_color = 1;
  print("A");
  refresh();
  ASSERT_TRUE(video_surface);
  EXPECT_EQ(video_width, 640);
  EXPECT_EQ(video_height, 400);
  uint32 *pal = im->image_palette;
  expect_cell(0, 0, 'A', pal[14], pal[1]);
  expect_cell(1, 0, ' ', pal[7], pal[0]);
  // A changed cell is redrawn on the next refresh; the others stay.
  vxg_sub_locate(1, 2, 0, 0, 0, 3);
  print("z");
  refresh();
  expect_cell(1, 0, 'z', pal[14], pal[1]);
  // 40 x 25 with the doubled font fills the same window.
  vxsub_width(0, 40, 25, 3);
  print("W");
  refresh();
  EXPECT_EQ(video_width, 640);
  EXPECT_EQ(video_height, 400);
  pal = dest_image->image_palette;
  expect_cell(0, 0, 'W', pal[7], pal[0], 16);
}

TEST_F(RefreshTest, CursorShapes) {
  struct row {
    int32 start, stop, first, count;
  } rows[] = {{0, 0, 0, 1},  {5, 0, 0, 0},  {4, 4, 14, 1}, {0, 7, 0, 16}, {4, 7, 8, 8}, {7, 3, 3, 13}, {2, 3, 2, 2},
              {2, 4, 12, 3}, {2, 9, 2, 14}, {3, 4, 13, 2}, {3, 5, 12, 3}, {1, 3, 1, 3}, {2, 2, 2, 1}};
  image_record *im = dest_image.rec;
  uint32 fore = im->image_palette[7] & 0xFFFFFF;
  for (auto &r : rows) {
    SCOPED_TRACE(r.start * 100 + r.stop);
    vxg_sub_locate(3, 4, 1, r.start, r.stop, 15);
    window_drawn = 0;
    refresh(true);
    for (int32 y = 0; y < 16; y++) {
      bool lit = y >= r.first && y < r.first + r.count;
      for (int32 x = 0; x < 8; x++) ASSERT_EQ(window_px(3 * 8 + x, 2 * 16 + y), lit ? fore : 0u) << y;
    }
  }
  vxg_sub_locate(0, 0, 1, 0, 7, 12);
  window_drawn = 0;
  refresh(false);  // the cursor's off phase
  EXPECT_EQ(window_px(3 * 8, 2 * 16 + 8), 0u);
  vxg_sub_locate(0, 0, 0, 0, 0, 4);  // hidden
  refresh(true);
  EXPECT_EQ(window_px(3 * 8, 2 * 16 + 8), 0u);
}

TEST_F(RefreshTest, BlinkingCellsShowTheirBackgroundInTheBlinkPhase) {
  image_record *im = dest_image.rec;
  ((uint16 *)im->image_data)[0] = 'B' | 0x9F << 8;  // blinking white on blue
  uint32 *pal = im->image_palette;
  refresh(false, false);
  expect_cell(0, 0, 'B', pal[15], pal[1]);
  refresh(false, true);
  expect_cell(0, 0, 'B', pal[1], pal[1]);
  refresh(false, false);
  expect_cell(0, 0, 'B', pal[15], pal[1]);
}

TEST_F(RefreshTest, PalettedAnd32BitPages) {
  vxg_screen(13, 0, 0, 0, 0, 1);
  image_record *im = dest_image.rec;
  im->image_data[5 * 320 + 7] = 40;
  refresh();
  EXPECT_EQ(video_width, 320);
  EXPECT_EQ(video_height, 200);
  EXPECT_EQ(window_px(7, 5), default_palette[40] & 0xFFFFFF);
  vxg_palette(40, 63, 1);  // a palette change alone redraws
  refresh();
  EXPECT_EQ(window_px(7, 5), 0xFF0000u);

  vxg_screen(10, 0, 0, 0, 0, 1);
  dest_image->image_data[0] = 1;  // attribute 1 shows pseudo-colour 4: grey in both phases
  refresh();
  EXPECT_EQ(window_px(0, 0), 0x808080u);
  EXPECT_EQ(page_colour(dest_image.rec, 1, 0), 0x808080u);
  vxg_palette(1, 1, 1);  // pseudo-colour 1: black, then grey
  EXPECT_EQ(page_colour(dest_image.rec, 1, 0), 0u);
  EXPECT_EQ(page_colour(dest_image.rec, 1, 1), 0x808080u);

  int32 handle = func__newimage(100, 50, 32, 1);
  vxg_screen(handle, 0, 0, 0, 0, 1);
  ((uint32 *)dest_image->image_data)[49 * 100 + 99] = 0xFF123456;
  refresh();
  EXPECT_EQ(video_width, 100);
  EXPECT_EQ(window_px(99, 49), 0x123456u);
  vxg_screen(0, 0, 0, 0, 0, 1);
  sub__freeimage(handle, 1);
}

// A picture wider or taller than SDL can make a window shows its top-left part
// in the largest window, drawn with whole rows.
TEST_F(RefreshTest, APictureBeyondTheLargestWindowShowsItsTopLeftPart) {
  struct Case {
    int32 w, h, shown_w, shown_h;
  } cases[] = {{16384, 4, 16383, 4}, {20000, 3, 16383, 3}, {16383, 2, 16383, 2}, {2, 40000, 2, 32767}};
  for (const Case &c : cases) {
    int32 handle = func__newimage(c.w, c.h, 32, 1);
    vxg_screen(handle, 0, 0, 0, 0, 1);
    uint32 *px = (uint32 *)dest_image->image_data;
    px[0] = 0xFF102030;
    px[(size_t)(c.shown_h - 1) * c.w + c.shown_w - 1] = 0xFF405060;
    refresh();
    ASSERT_TRUE(video_surface) << c.w << " x " << c.h;
    EXPECT_EQ(video_width, c.shown_w) << c.w;
    EXPECT_EQ(video_height, c.shown_h) << c.h;
    EXPECT_GE(video_surface->pitch, c.shown_w * 4) << c.w;
    EXPECT_EQ(window_px(0, 0), 0x102030u) << c.w;
    EXPECT_EQ(window_px(c.shown_w - 1, c.shown_h - 1), 0x405060u) << c.w;
    vxg_screen(0, 0, 0, 0, 0, 1);
    sub__freeimage(handle, 1);
  }
}

TEST_F(RefreshTest, FullScreenSizesAndRequests) {
  fullscreen_mode_rect modes[] = {{0, 0, 1024, 768}, {0, 0, 800, 600}, {0, 0, 640, 480}, {0, 0, 512, 384}};
  fullscreen_mode_rect *saved = fullscreen_modes;
  int32 saved_count = fullscreen_mode_count;
  fullscreen_modes = modes, fullscreen_mode_count = 4;
  vxg_screen(13, 0, 0, 0, 0, 1);
  dest_image->image_data[0] = 4;

  sub__fullscreen(0);  // stretch: 640 x 480 wastes least, the picture doubled and centred
  EXPECT_EQ(func__fullscreen(), 1);
  EXPECT_EQ(video_width, 640);
  EXPECT_EQ(video_height, 480);
  EXPECT_EQ(picture_offset_y, 40);
  EXPECT_EQ(zoom_x, 2);
  EXPECT_EQ(window_px(1, 41), default_palette[4] & 0xFFFFFF);
  EXPECT_EQ(fullscreen_request, -1);

  sub__fullscreen(3);  // square pixels refused: the best size is 4:3 already, so stretch again
  EXPECT_EQ(func__fullscreen(), 1);
  sub__fullscreen(1);
  EXPECT_EQ(func__fullscreen(), 0);
  EXPECT_EQ(video_width, 320);

  alt_enter_count = 2;  // two presses are served over two refreshes
  refresh();
  EXPECT_EQ(func__fullscreen(), 1);
  EXPECT_EQ(alt_enter_count, 1);
  refresh();
  EXPECT_EQ(func__fullscreen(), 0);
  EXPECT_EQ(alt_enter_count, 0);

  fullscreen_mode_count = 0;  // no size fits: stretch changes nothing
  sub__fullscreen(2);
  EXPECT_EQ(func__fullscreen(), 0);
  fullscreen_modes = saved, fullscreen_mode_count = saved_count;
}

// _DISPLAY with a window thread that refreshes while automatic refresh is on.
TEST_F(RefreshTest, DisplayAndAutoDisplay) {
  vxg_screen(13, 0, 0, 0, 0, 1);
  refresh();
  auto_refresh = 1;
  std::atomic<bool> done{false};
  std::thread window([&] {
    while (!done) {
      if (auto_refresh) display_refresh();
      SDL_Delay(1);
    }
  });
  sub__display();  // waits for the window thread's last refresh
  EXPECT_EQ(auto_refresh, 0);
  dest_image->image_data[0] = 2;
  SDL_Delay(30);
  EXPECT_EQ(window_px(0, 0), 0u);  // not shown until the next _DISPLAY
  sub__display();
  EXPECT_EQ(window_px(0, 0), default_palette[2] & 0xFFFFFF);
  dest_image->image_data[0] = 3;
  sub__autodisplay();
  for (int32 i = 0; i < 500 && window_px(0, 0) != (default_palette[3] & 0xFFFFFF); i++) SDL_Delay(2);
  EXPECT_EQ(window_px(0, 0), default_palette[3] & 0xFFFFFF);
  done = true;
  window.join();
}

TEST_F(RefreshTest, DisplayWaitEndsWhenTheProgramStops) {
  auto_refresh = 1;  // nobody refreshes
  stop_program = 1;
  sub__display();
  stop_program = 0;
  auto_refresh = 0;
  SUCCEED();
}

static std::string file_text(const std::string &name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(RefreshTest, ScreenPageWriterGivesTextLinesOrABitmap) {
  std::string name = testing::TempDir() + "zelv_screen_page";
  print("Hello ");
  ((uint16 *)dest_image->image_data)[80] = 0x07C9;  // box corner on row 2
  ((uint16 *)dest_image->image_data)[81] = 0x0700;
  screen_page_write(name.c_str());
  std::string text = file_text(name);
  std::string want = "Hello\n\u2554\n";
  for (int32 i = 2; i < 25; i++) want += "\n";
  EXPECT_EQ(text, want);

  vxg_screen(13, 0, 0, 0, 0, 1);
  dest_image->image_data[0] = 4;              // top-left pixel
  dest_image->image_data[199 * 320 + 1] = 1;  // bottom row, second pixel
  screen_page_write(name.c_str());
  std::string bmp = file_text(name);
  ASSERT_EQ(bmp.size(), 54u + 320 * 3 * 200);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  auto pixel = [&](int32 x, int32 y) {
    size_t at = 54 + (size_t)(199 - y) * 960 + x * 3;
    return (uint32)(uint8)bmp[at + 2] << 16 | (uint32)(uint8)bmp[at + 1] << 8 | (uint8)bmp[at];
  };
  EXPECT_EQ(pixel(0, 0), 0xAA0000u);
  EXPECT_EQ(pixel(1, 199), 0x0000AAu);
  EXPECT_EQ(pixel(2, 2), 0u);
  std::remove(name.c_str());
}

// While a composition is shown, its drawn part stands in the window's top-right
// corner, and the next refresh redraws what it covered.
TEST_F(RefreshTest, InputMethodOverlay) {
  if (!ime_overlay) {
    ASSERT_TRUE(ime_overlay_create());
  }
  SDL_FillRect(ime_overlay, nullptr, SDL_MapRGB(ime_overlay->format, 255, 0, 0));
  ime_overlay_width = 100;
  ime_overlay_state = 1;
  refresh();
  EXPECT_EQ(window_px(639, 0), 0xFF0000u);
  EXPECT_EQ(window_px(540, 31), 0xFF0000u);
  EXPECT_EQ(window_px(539, 0), 0u);
  EXPECT_EQ(window_px(540, 32), 0u);
  EXPECT_EQ(window_drawn.load(), 0);
  ime_overlay_state = 2;  // the composition has ended
  refresh();
  EXPECT_EQ(window_px(639, 0), 0u);
  EXPECT_EQ(window_drawn.load(), 1);
  ime_overlay_state = 0;
}
