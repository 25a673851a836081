// END: the prompt on the bottom row of the display page, then the key wait,
// which ends through end() once the program must stop.
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "runtime/runtime.h"

// Runs sub_end as the program thread would, with the shutdown already begun, so
// its key wait ends at once and end() unwinds to this root.
static bool end_unwinds() {
  bool unwound = false;
  std::thread program([&] {
    try {
      sub_end();
    } catch (program_thread_unwind &) {
      unwound = true;
    }
  });
  program.join();
  return unwound;
}

static std::string row_text(image_record *im, int32 row) {
  std::string t;
  for (int32 c = 0; c < im->image_width; c++) t += (char)((uint16 *)im->image_data)[(row - 1) * im->image_width + c];
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

TEST(ProgramEnd, EndPrintsThePromptOnTheBottomRowAndEnds) {
  strings_init();
  screen_init();
  vxg_screen(0, 0, 0, 0, 0, 1);
  exit_enabled = 1;
  stop_program = 1;
  threads_exited = 0;
  EXPECT_TRUE(end_unwinds());
  EXPECT_EQ(threads_exited & 1, 1);
  EXPECT_EQ(exit_enabled, 0);
  EXPECT_EQ(auto_refresh, 1);
  image_record *page = display_image.rec;
  EXPECT_EQ(row_text(page, 25), "Press any key to continue");
  EXPECT_EQ(row_text(page, 24), "");
  stop_program = 0;
}

TEST(ProgramEnd, OnAGraphicsPageThePromptRowComesFromTheFontHeight) {
  // 480 pixels with a 16-pixel font: row 30.
  strings_init();
  screen_init();
  vxg_screen(12, 0, 0, 0, 0, 1);
  ASSERT_FALSE(display_image.rec->is_text);
  ASSERT_EQ(font_height[display_image.rec->font_number], 16);
  stop_program = 1;
  EXPECT_TRUE(end_unwinds());
  EXPECT_EQ(display_image.rec->cursor_row, 30);
  EXPECT_EQ(display_image.rec->print_top_row, 30);
  stop_program = 0;
}
