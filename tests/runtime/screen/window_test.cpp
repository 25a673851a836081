// The window's icon, title and placement statements, and the display hold that
// mode and width changes take while a refresh may run.
#include <SDL/SDL.h>
#include <atomic>
#include <thread>
#include "screen_fixture.h"

class WindowTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
  }
  static uint32 icon_px(int32 x, int32 y) {
    return ((uint32 *)((uint8 *)icon_surface->pixels + y * icon_surface->pitch))[x];
  }
};

TEST_F(WindowTest, IconIsTheImageScaledTo32With0Or255Alpha) {
  int32 handle = func__newimage(16, 16, 32, 1);
  uint32 *px = (uint32 *)image_at(-handle)->image_data;
  px[0] = 0x7E112233;  // alpha below 127: transparent
  px[1] = 0x7F445566;  // 127 and above: opaque
  px[15 * 16 + 15] = 0xFFABCDEF;
  sub__icon(handle);
  ASSERT_EQ(take_error(), 0);
  ASSERT_TRUE(icon_surface);
  EXPECT_EQ(icon_surface->w, 32);
  EXPECT_EQ(icon_px(0, 0), 0x00112233u);
  EXPECT_EQ(icon_px(1, 1), 0x00112233u);  // each pixel covers 2 x 2
  EXPECT_EQ(icon_px(2, 0), 0xFF445566u);
  EXPECT_EQ(icon_px(31, 31), 0xFFABCDEFu);
  sub__freeimage(handle, 1);

  vxg_screen(2, 0, 0, 0, 0, 1);
  dest_image->image_data[0] = 1;
  sub__icon(0);  // SCREEN 2's palette has alpha 0: a transparent icon
  EXPECT_EQ(icon_px(0, 0) >> 24, 0u);
  vxg_screen(0, 0, 0, 0, 0, 1);
  sub__icon(0);
  EXPECT_EQ(take_error(), 5);
  sub__icon(-12345);
  EXPECT_EQ(take_error(), 258);
}

TEST_F(WindowTest, TitleSetsWindowAndIconTitle) {
  sub__title(str("My program"));
  char *title = nullptr, *icon = nullptr;
  SDL_WM_GetCaption(&title, &icon);
  ASSERT_TRUE(title && icon);
  EXPECT_STREQ(title, "My program");
  EXPECT_STREQ(icon, "My program");
}

TEST_F(WindowTest, ScreenMoveNeedsExactlyOneForm) {
  sub__screenmove(10, 10, 3);  // _MIDDLE, 10, 10
  EXPECT_EQ(take_error(), 5);
  sub__screenmove(0, 0, 0);
  EXPECT_EQ(take_error(), 5);
  sub__screenmove(0, 0, 1);  // no window information here: nothing happens
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(func__screenx(), 0);
  EXPECT_EQ(func__screeny(), 0);
}

// A stand-in for the window thread's refresh that grants holds and counts them.
struct hold_granter {
  std::atomic<bool> done{false};
  std::atomic<int> grants{0};
  std::thread t;
  hold_granter() {
    t = std::thread([this] {
      while (!done) {
        if (display_hold == 1) display_hold = 2, grants++;
        SDL_Delay(0);
      }
    });
  }
  ~hold_granter() {
    done = true;
    t.join();
  }
};

TEST_F(WindowTest, ModeAndGraphicsWidthChangesHoldTheRefresh) {
  threads_started = 1;
  auto_refresh = 1;
  {
    hold_granter g;
    vxg_screen(12, 0, 0, 0, 0, 1);
    EXPECT_EQ(g.grants, 1);
    EXPECT_EQ(display_hold, 0);     // released at the end
    vxg_screen(12, 0, 1, 0, 0, 5);  // a page switch takes no hold
    EXPECT_EQ(g.grants, 1);
    vxsub_width(0, 80, 60, 3);  // a new font: the pages are released under the hold
    EXPECT_EQ(g.grants, 2);
    EXPECT_EQ(page_count, 1);
    EXPECT_EQ(dest_image.index, page_table[0]);
    EXPECT_EQ(dest_image->font_number, 8);
  }
  // Nobody answers, but the program is stopping: the wait ends.
  stop_program = 1;
  vxg_screen(13, 0, 0, 0, 0, 1);
  EXPECT_EQ(dest_image->screen_mode, 13);
  stop_program = 0;
  display_hold = 0;
  threads_started = 0;
}
