// Input devices: the key-symbol to button table, the scalings, the keyboard's
// capped history, and the device functions without a controller.
#include <gtest/gtest.h>
#include "runtime/io/device_history.h"
#include <cstring>

// The expected buttons are spot checks; the loop after them covers the whole symbol range from 1
// to 512.
TEST(Devices, KeySymbolButtons) {
  const struct {
    int32 symbol, button;
  } cases[] = {{27, 177}, {97, 203}, {1, 171}, {300, 386}, {301, 391}, {512, 342}, {13, 167}};
  for (const auto &c : cases) EXPECT_EQ(device_key_button(c.symbol), c.button) << c.symbol;
  // Every symbol has a button of its own.
  bool seen[513] = {};
  for (int32 s = 1; s <= 512; s++) {
    int32 b = device_key_button(s);
    // This is an ASSERT because b indexes seen on the next lines. With 512 symbols, 512 possible
    // buttons and no repeats, the table must be a permutation.
    ASSERT_TRUE(b >= 1 && b <= 512);
    EXPECT_FALSE(seen[b]) << s;
    seen[b] = true;
  }
}

TEST(Devices, Scalings) {
  EXPECT_FLOAT_EQ(device_axis_scale(-32768), -1);
  EXPECT_FLOAT_EQ(device_axis_scale(32767), 1);
  EXPECT_FLOAT_EQ(device_axis_scale(0), 0);
  // Positions run from margin to margin + extent - 1: {60, 10, 101} is 50 steps into 100, the
  // middle, so 0. Positions outside are clamped to -1 or 1, and an extent of 1 or less has no span
  // to divide by and gives 0.
  const struct {
    int32 position, margin, extent;
    float axis;
  } cases[] = {{0, 0, 640, -1},  {639, 0, 640, 1}, {-5, 10, 100, -1}, {5000, 10, 100, 1},
               {60, 10, 101, 0}, {3, 0, 1, 0},     {3, 0, 0, 0},      {3, 0, -4, 0}};
  for (const auto &c : cases)
    EXPECT_FLOAT_EQ(device_pointer_axis(c.position, c.margin, c.extent), c.axis) << c.position << " " << c.extent;
}

TEST(Devices, KeyboardHistoryKeepsTheNewest256) {
  device_record d;
  device_record_make(d, DEVICE_KEYBOARD, 512, 0, 0);
  // Read before the loop because add number i is stamped first + i, so the last of 300 carries
  // first + 299.
  uint64 first = device_event_counter;
  for (int32 i = 0; i < 300; i++) device_entry_add(d)[i % 512] = 1;
  EXPECT_EQ(d.history_count, 256);
  EXPECT_EQ(d.history_capacity, 256);
  uint64 newest;
  // The event number fills the last 8 bytes of an entry, after the button, axis and wheel state.
  std::memcpy(&newest, device_entry(d, 255) + d.state_size - 8, 8);
  EXPECT_EQ(newest, first + 299);
  // Each entry copies the one before it, so earlier presses stay down.
  EXPECT_EQ(device_entry(d, 255)[100], 1);
  device_record m;
  device_record_make(m, DEVICE_MOUSE, 3, 2, 3);
  // 3 button bytes, 4 bytes for each of 2 axes and 3 wheels, and the 8-byte event number: 3 + 20 +
  // 8 = 31.
  EXPECT_EQ(m.state_size, 31);
  for (int32 i = 0; i < 1100; i++) device_entry_add(m);
  EXPECT_EQ(m.history_count, 1024);
}

TEST(Devices, WithoutControllers) {
  EXPECT_EQ(func__devices(), 2);
  // The second call must find the same two devices and not register them again.
  EXPECT_EQ(func__devices(), 2);
  EXPECT_EQ(func_stick(0, 0, 0), 128);
  EXPECT_EQ(func_stick(3, 2, 1), 128);
  for (int32 n : {0, 1, 2, 3, 4, 7}) EXPECT_EQ(func_strig(n, 0, 0), 0) << n;
  EXPECT_EQ(func__lastbutton(1, 1), 512);
  EXPECT_EQ(func__lastaxis(2, 1), 2);
  EXPECT_EQ(func__lastwheel(2, 1), 3);
  EXPECT_EQ(func__deviceinput(0, 0), 0);
}
