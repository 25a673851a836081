// A headless run of zelv without "-c": the editor starts, the background check of
// the empty program passes, and the window close that a headless run gets
// while the editor waits for input ends it.
#include <gtest/gtest.h>
#include "support/subprocess.h"

TEST(EditorRun, HeadlessStartChecksAndEnds) {
  program_run r = program_start(ZELV_DIST_DIR "/zelv", {}, {"ZELV_SCREEN=-"}, 30);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("   File  Edit  View  Search  Run  Options"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" Untitled "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" Status "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\xe2\x94\x82OK"), std::string::npos) << "the check's result on the first status row\n" << r.out;
  EXPECT_NE(r.out.find("1:1"), std::string::npos) << r.out;
}
