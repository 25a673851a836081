// Scratch file names that stay apart when CTest runs test cases in parallel.
#pragma once
#include <string>

// ZELV_BUILD_DIR/test_tmp/<suite>.<test>.<name>; the folder is made on first use.
std::string test_temp_path(const std::string &name);
