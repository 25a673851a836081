// Bounded reads of a sound or picture file, for the checks that the loaders make
// before a decoder sees the file: every read names its offset, and none reaches
// past the end of the file.
#pragma once
#include <string>
#include "runtime/base/types.h"

class media_file {
 public:
  explicit media_file(const std::string &path);
  ~media_file();
  media_file(const media_file &) = delete;
  media_file &operator=(const media_file &) = delete;

  bool open() const { return fd_ >= 0; }
  uint64 size() const { return size_; }
  // False when the bytes [at, at + count) are not all in the file.
  bool read(uint64 at, void *out, uint64 count) const;
  // Little- and big-endian numbers; 0 past the end (fits() tells them apart).
  uint32 le16(uint64 at) const;
  uint32 le32(uint64 at) const;
  uint32 be16(uint64 at) const;
  uint32 be32(uint64 at) const;
  uint32 byte(uint64 at) const;
  bool fits(uint64 at, uint64 count) const { return at <= size_ && count <= size_ - at; }

 private:
  int fd_ = -1;
  uint64 size_ = 0;
};
