// The installation folder holds what a built program needs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>

static bool exists(const std::string &p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

TEST(InstallTree, HoldsRuntimeLibraryHeadersAndShell) {
  std::string c = std::string(ZELV_DIST_DIR) + "/internal/c/";
  EXPECT_TRUE(exists(c + "libzelvrt.a"));
  EXPECT_TRUE(exists(c + "runtime/runtime.h"));
  EXPECT_TRUE(exists(c + "vxx.cpp"));
  EXPECT_TRUE(exists(c + "link_libs.txt"));
  EXPECT_TRUE(exists(std::string(ZELV_DIST_DIR) + "/zelv"));
  EXPECT_TRUE(exists(std::string(ZELV_DIST_DIR) + "/internal/temp"));
}
