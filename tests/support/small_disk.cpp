// A small tmpfs of a test's own, filled to a given free room.
#include "support/small_disk.h"
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <filesystem>
#include "support/file_text.h"

// Mounts a tmpfs for the object's lifetime and uses one filler file to set its free room. leave()
// drops the old filler before measuring, so it can be called again with another count.
SmallDisk::SmallDisk(const std::string &folder) : dir_(folder) {
  std::filesystem::create_directories(dir_);
  mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k") == 0;
}

SmallDisk::~SmallDisk() {
  if (mounted_) umount(dir_.c_str());
}

bool SmallDisk::leave(size_t pages) {
  std::filesystem::remove(dir_ + "/filler");
  struct statvfs v;
  if (statvfs(dir_.c_str(), &v) != 0) return false;
  size_t page = (size_t)v.f_frsize, free = (size_t)v.f_bavail * page;
  if (free < pages * page) return false;
  // With 60 pages free, leave(3) writes 57 pages.
  if (!write_file(dir_ + "/filler", std::string(free - pages * page, 'f'))) return false;
  // Measured again, so that true means exactly this many pages are left.
  return statvfs(dir_.c_str(), &v) == 0 && (size_t)v.f_bavail == pages;
}
