// KEY n, text: function-key texts, user keys and the numbers refused.
#include <gtest/gtest.h>
#include <string>
#include "runtime/base/base.h"
#include "runtime/input/input.h"
#include "runtime/base/events.h"
#include "runtime/base/thread_flags.h"
#include "runtime/screen/screen.h"

namespace {

class SoftKeys : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    key_bar_redraw = key_bar_redraw_all;
    screen_init();
    strings_init();
    vxg_screen(0, 0, 0, 0, 0, 1);
  }
  void SetUp() override {
    new_error = 0;
    soft_key_texts_clear();
    key_bar_on = key_bar_shown = key_bar_dirty = 0;
  }
  // Runs KEY n, text with no error pending and returns the error it raised. The exchange leaves 0
  // behind, so a refused row does not affect later checks.
  static int32 assign(int32 n, const std::string &text) {
    new_error = 0;
    key_assign(n, vxs_new_txt_len(text.data(), (uint32)text.size()));
    vxs_cleanup(1, 0);
    return new_error.exchange(0);
  }
};

// Function keys take at most 15 characters, while user key 15 accepts 40. The numbers 11 and 14,
// between the two groups, and those below 1 or above 31 give error 5. Row order matters: the
// 15-character text is stored first, so the refused one after it can be shown to change nothing.
TEST_F(SoftKeys, NumbersAndLengths) {
  struct {
    int32 n;
    int32 length;
    int32 err;
  } cases[] = {{1, 15, 0}, {1, 16, 5}, {10, 0, 0}, {30, 3, 0}, {31, 3, 0},  {11, 1, 5},
               {14, 1, 5}, {0, 1, 5},  {32, 1, 5}, {-1, 1, 5}, {15, 40, 0}, {29, 2, 0}};
  for (auto &c : cases) EXPECT_EQ(assign(c.n, std::string(c.length, 'x')), c.err) << c.n << " " << c.length;
  std::string t;
  EXPECT_TRUE(soft_key_text_get(1, &t));
  EXPECT_EQ(t.size(), 15u);  // the refused 16-character text changed nothing
  EXPECT_TRUE(soft_key_text_get(10, &t));
  EXPECT_TRUE(t.empty());  // an empty text is present
  EXPECT_FALSE(soft_key_text_get(2, &t));
}

// The last byte is the scan code and the bytes before it are combined into the mask: 01, 02 and 80
// give 0x83, with scan code 0x48. An empty text removes the definition.
TEST_F(SoftKeys, UserKeyDefinition) {
  assign(15, std::string("\x04\x1e"));
  EXPECT_EQ(key_traps[15].scan_code.load(), 30);
  EXPECT_EQ(key_traps[15].shift_mask.load(), 4);
  assign(16, std::string("\x01\x02\x80\x48"));
  EXPECT_EQ(key_traps[16].scan_code.load(), 0x48);
  EXPECT_EQ(key_traps[16].shift_mask.load(), 0x83);
  assign(15, "");
  EXPECT_EQ(key_traps[15].scan_code.load(), 0);
}

TEST_F(SoftKeys, PendingErrorChangesNothing) {
  // Any nonzero error will do: key_assign must then leave without storing the text.
  new_error = 7;
  key_assign(1, vxs_new_txt("abc"));
  vxs_cleanup(1, 0);
  std::string t;
  EXPECT_FALSE(soft_key_text_get(1, &t));
  new_error = 0;
}

}  // namespace
