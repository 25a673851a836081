// Mouse: the message ring, _MOUSEINPUT, positions on text and graphics pages,
// buttons, the wheel and the arrow cursor.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "runtime/base/base.h"
#include "runtime/input/input.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/events.h"
#include "runtime/screen/screen.h"

namespace {

class Mouse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { screen_init(); }
  // Equal indexes of 0 make the ring empty. Entry 0 is then the current message that the position
  // and button functions read before anything is taken, so its buttons are cleared too.
  void SetUp() override {
    mouse_last_written = 0;
    mouse_read_index = 0;
    mouse_message_ring[0].buttons = 0;
    mouse_motion_skip = 0;
    picture_offset_x = picture_offset_y = 0;
    zoom_x = zoom_y = 1;
    new_error = 0;
  }
  // A pointer at window position (x, y), taken as the current message.
  static void point_at(int32 x, int32 y) {
    // One motion queues more than one message, so the loop takes them until none waits and the
    // last one is current.
    mouse_event_motion(x, y, 0, 0, 0);
    while (func__mouseinput()) {
    }
  }
};

// Each motion is followed by a message at the same place with no movement, so that movement falls
// back to 0. Two motions thus make four messages, and the fifth call returns 0.
TEST_F(Mouse, RingSteppedByMouseInput) {
  EXPECT_EQ(func__mouseinput(), 0);
  mouse_event_motion(100, 50, 0, 3, -2);
  float first = func__mousex();  // nothing taken yet: still message 0
  mouse_event_motion(120, 50, 0, 1, 1);
  EXPECT_EQ(func__mousex(), first);
  EXPECT_EQ(func__mouseinput(), -1);
  EXPECT_EQ(func__mousemovementx(), 3);
  EXPECT_EQ(func__mousemovementy(), -2);
  EXPECT_EQ(func__mouseinput(), -1);  // the same place, standing still
  EXPECT_EQ(func__mousemovementx(), 0);
  EXPECT_EQ(func__mouseinput(), -1);
  EXPECT_EQ(func__mouseinput(), -1);
  EXPECT_EQ(func__mouseinput(), 0);
  EXPECT_EQ(func__mousemovementx(), 0);
  // SetUp leaves this mode alone, so the tests that read movement put it back themselves.
  mouse_relative_mode = 0;
}

TEST_F(Mouse, FullRingLosesOldest) {
  // 70000 - 65535 = 4465 of the oldest messages are lost. The mask keeps x between 0 and 32767.
  for (int32 i = 1; i <= 70000; i++) mouse_message_write(i & 0x7FFF, 0, 0, 0, 0);
  int32 waiting = 0;
  while (func__mouseinput()) waiting++;
  EXPECT_EQ(waiting, 65535);
}

TEST_F(Mouse, MotionSkipAfterModeChange) {
  // Two motions use up the skip count, so just the third reports movement; messages standing still
  // add 0 to moved.
  mouse_motion_skip = 2;
  for (int32 i = 0; i < 3; i++) mouse_event_motion(10, 10, 0, 5, 5);
  int32 moved = 0;
  while (func__mouseinput()) moved += func__mousemovementx() != 0;
  EXPECT_EQ(moved, 1);
  mouse_relative_mode = 0;

  mouse_push_state();  // the pushed message is current, nothing waits
  EXPECT_EQ(func__mouseinput(), 0);
}

// Whole numbers lie at the middle of an 8-pixel cell: x = 4 reads 1 and x = 7 reads 1 + 3/8. Left
// edges of odd columns read .501, because rounding half to even would turn 2.5 into column 2,
// while 2.501 gives 3. At x = 8, 1.5 already rounds to 2.
TEST_F(Mouse, TextPagePositions) {
  vxg_screen(0, 0, 0, 0, 0, 1);
  struct {
    int32 x;
    float want;
  } cases[] = {{0, 0.501f}, {4, 1.0f}, {7, 1.375f}, {8, 1.5f}, {16, 2.501f}, {639, 80.375f}, {5000, 80.375f}};
  for (auto &c : cases) {
    point_at(c.x, 0);
    EXPECT_FLOAT_EQ(func__mousex(), c.want) << c.x;
  }
  // Row 25 has its middle at 384 + 8 = 392, so 399 reads 25 + 7/16.
  point_at(0, 399);
  EXPECT_FLOAT_EQ(func__mousey(), 25.0f + 0.4375f);
  EXPECT_EQ((int32)std::nearbyint(func__mousey()), 25);
}

TEST_F(Mouse, GraphicsPageWithOffsetAndZoom) {
  vxg_screen(13, 0, 0, 0, 0, 1);
  // The offset comes off first, then the zoom divides: (43 - 40) / 2 gives 1 and (678 - 40) / 2
  // gives 319. Positions beside the picture are held to its edges.
  picture_offset_x = 40;
  zoom_x = zoom_y = 2;
  struct {
    int32 x;
    float want;
  } cases[] = {{0, 0}, {40, 0}, {43, 1}, {40 + 638, 319}, {1000, 319}};
  for (auto &c : cases) {
    point_at(c.x, 0);
    EXPECT_EQ(func__mousex(), c.want) << c.x;
  }
  point_at(0, 399);
  EXPECT_EQ(func__mousey(), 199);
}

// Window events number the middle button 2 and the right one 3; _MOUSEBUTTON has them the other
// way round. Number 4 reads 0 without an error, number 0 raises error 5.
TEST_F(Mouse, ButtonsAndWheel) {
  mouse_event_button(5, 5, 3, 1);  // right
  mouse_event_button(5, 5, 2, 1);  // middle
  func__mouseinput();
  EXPECT_EQ(func__mousebutton(2), -1);
  EXPECT_EQ(func__mousebutton(1), 0);
  EXPECT_EQ(func__mousebutton(3), 0);
  func__mouseinput();
  EXPECT_EQ(func__mousebutton(3), -1);
  EXPECT_EQ(func__mousebutton(4), 0);
  EXPECT_EQ(new_error.load(), 0);
  EXPECT_EQ(func__mousebutton(0), 0);
  EXPECT_EQ(new_error.load(), 5);
  while (func__mouseinput()) {
  }

  // A wheel step is a press and release of button 4 or 5. The press carries the step and the
  // release reads 0.
  struct {
    int32 button;
    int32 wheel;
  } steps[] = {{4, -1}, {5, 1}};
  for (auto &s : steps) {
    mouse_event_button(5, 5, s.button, 1);
    mouse_event_button(5, 5, s.button, 0);
    func__mouseinput();
    EXPECT_EQ(func__mousewheel(), s.wheel);
    func__mouseinput();
    EXPECT_EQ(func__mousewheel(), 0);
    EXPECT_EQ(func__mousebutton(2), -1);  // the right button is still down
  }
}

TEST_F(Mouse, MoveRefusesPositionsOffThePage) {
  pending_width[0] = 80, pending_width[1] = 25, pending_width[2] = 16;  // 80 x 25 whatever came before
  vxg_screen(0, 0, 0, 0, 0, 1);
  // A text page accepts half a cell beyond its last column and row, but 0.4 is too small. Graphics
  // positions count from 0, so 320 is already off a page 320 wide.
  sub__mousemove(0.4f, 1);
  EXPECT_EQ(new_error.load(), 5);
  new_error = 0;
  sub__mousemove(80.5f, 25.5f);
  EXPECT_EQ(new_error.load(), 0);
  vxg_screen(13, 0, 0, 0, 0, 1);
  sub__mousemove(320, 0);
  EXPECT_EQ(new_error.load(), 5);
  new_error = 0;
  sub__mousemove(319, 199);
  EXPECT_EQ(new_error.load(), 0);
}

// The 32 picture rows start at index 4, so 4 + 31 is the last one and the hot spot follows at 36.
TEST_F(Mouse, ArrowCursorPicture) {
  EXPECT_STREQ(mouse_cursor_picture[36], "0,0");
  EXPECT_EQ(std::strlen(mouse_cursor_picture[4 + 31]), 32u);
  EXPECT_STREQ(mouse_cursor_picture[4 + 11], "X......XXXXX                    ");
}

}  // namespace
