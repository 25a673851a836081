// OUT, INP and WAIT: the DAC registers on the destination palette, the retrace
// bit, the keyboard data port and the ports that nothing serves.
#include <gtest/gtest.h>
#include "runtime/base/base.h"
#include "runtime/input/input.h"
#include "runtime/machine/machine.h"
#include "runtime/screen/screen.h"

namespace {

class IoPorts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { screen_init(); }
  void SetUp() override {
    vxg_screen(13, 0, 0, 0, 0, 1);
    new_error = 0;
    sub_out(0x3C8, 0);
    sub_out(0x3C7, 0);
  }
};

TEST_F(IoPorts, DacWritesAndReadsBack) {
  uint32 *pal = dest_image->image_palette;
  pal[1] = 0x80123456;
  sub_out(0x3C8, 1);
  for (int32 v : {63, 0, 0}) sub_out(0x3C9, v);
  EXPECT_EQ(pal[1], 0x80FF0000u);  // alpha kept
  sub_out(0x3C9, 1);               // the fourth value starts on colour 2
  EXPECT_EQ((pal[2] >> 16) & 255, 4u);

  sub_out(0x3C7, 1);
  EXPECT_EQ(func_inp(0x3C9), 63);
  EXPECT_EQ(func_inp(0x3C9), 0);
  EXPECT_EQ(func_inp(0x3C9), 0);

  // Every 6-bit value reads back unchanged.
  sub_out(0x3C8, 10);
  for (int32 v = 0; v < 63; v++) sub_out(0x3C9, v);
  sub_out(0x3C7, 10);
  for (int32 v = 0; v < 63; v++) EXPECT_EQ(func_inp(0x3C9), v);
}

TEST_F(IoPorts, DacIndexWraps) {
  sub_out(0x3C8, 255);
  for (int32 v : {1, 2, 3, 4}) sub_out(0x3C9, v);
  EXPECT_EQ(dac_write_index, 0);
  EXPECT_EQ((dest_image->image_palette[0] >> 16) & 255, 16u);
}

TEST_F(IoPorts, DacWithoutPalette) {
  int32 h = func__newimage(8, 8, 32, 7);
  sub__dest(h);
  sub_out(0x3C8, 3);
  sub_out(0x3C9, 20);
  EXPECT_EQ(dac_write_component, 1);
  sub_out(0x3C7, 3);
  EXPECT_EQ(func_inp(0x3C9), 0);
  EXPECT_EQ(dac_read_component, 0);
  sub__dest(0);
  sub__freeimage(h, 1);
}

TEST_F(IoPorts, RetraceAndKeyboardPort) {
  retrace_pending = 1;
  EXPECT_EQ(func_inp(0x3DA), 8);
  EXPECT_EQ(func_inp(0x3DA), 0);
  retrace_pending = 1;
  sub_wait(0x3DA, 8, 0, 0);  // returns once the bit is up

  keyboard_stores_reset();
  EXPECT_EQ(func_inp(0x60), 129);
  port60_press(30);
  port60_release(30);
  EXPECT_EQ(func_inp(0x60), 30);
  EXPECT_EQ(func_inp(0x60), 158);
  EXPECT_EQ(func_inp(0x60), 158);
}

TEST_F(IoPorts, PortRanges) {
  EXPECT_EQ(func_inp(70000), 0);
  EXPECT_EQ(new_error.load(), 6);
  new_error = 0;
  sub_out(70000, 1);  // port 4464: nothing there
  EXPECT_EQ(new_error.load(), 0);
  EXPECT_EQ(port_unknown, 1);
  EXPECT_EQ(func_inp(0x100), 0);
  EXPECT_EQ(port_unknown, 1);
  sub_wait(0x100, 1, 0, 0);  // an unknown port ends the wait at once
  sub_wait(0x3DA, 70000, 0, 0);
  EXPECT_EQ(new_error.load(), 6);
}

}  // namespace
