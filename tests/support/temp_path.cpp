// Scratch file names keyed by the running test case.
#include "support/temp_path.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

std::string test_temp_path(const std::string &name) {
  std::string dir = std::string(ZELV_BUILD_DIR) + "/test_tmp";
  mkdir(dir.c_str(), 0755);
  const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string key = t ? std::string(t->test_suite_name()) + "." + t->name() : "global";
  return dir + "/" + key + "." + name;
}
