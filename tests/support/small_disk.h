// A small file system of a test's own, for saves on a full disk: a tmpfs of
// 256 KiB mounted on a folder, filled to leave a given room free.
#pragma once
#include <cstddef>
#include <string>

class SmallDisk {
 public:
  // Mounts it on folder (made if need be); mounted() says whether this process
  // could (it needs root).
  explicit SmallDisk(const std::string &folder);
  ~SmallDisk();
  bool mounted() const { return mounted_; }
  const std::string &path() const { return dir_; }
  // Fills all but pages of free room with the file "filler"; false when there
  // is not that much room.
  bool leave(size_t pages);

 private:
  std::string dir_;
  bool mounted_ = false;
};
