// The FILES statement's listing (runtime/io/files_list.cpp).
#pragma once
#include <string>
#include <vector>
#include "runtime/base/types.h"

// FILES: the lines it prints, without the screen.
struct files_listing {
  std::string folder;              // the current folder line
  std::vector<std::string> items;  // 18-character items, one per entry
  int64 bytes_free = 0;
  int32 error = 0;  // 53 when nothing matched
};
files_listing files_list_bytes(const std::string &filespec, bool given);
std::string files_item(const std::string &name, bool folder);
