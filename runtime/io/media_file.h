// Bounded reads of a sound or picture file, for the checks that the loaders make
// before a decoder sees the file: every read names its offset, and none reaches
// past the end of the file.
#pragma once
#include <iosfwd>  // std::string declared only (runtime/program.h)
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

// Bytes read in order from an offset through a buffer, for the checks that walk
// coded data to its end.
class media_stream {
 public:
  media_stream(const media_file &f, uint64 at) : f_(f), at_(at) {}
  // The next byte; false at the end of the file.
  bool next(uint32 *b) {
    if (pos_ == have_) {
      uint64 left = f_.size() > at_ ? f_.size() - at_ : 0;
      have_ = left < sizeof buf_ ? (uint32)left : (uint32)sizeof buf_;
      pos_ = 0;
      if (!have_ || !f_.read(at_, buf_, have_)) return false;
      at_ += have_;
    }
    *b = buf_[pos_++];
    return true;
  }
  // Past n bytes; false when the file ends first.
  bool skip(uint64 n) {
    uint64 buffered = have_ - pos_;
    if (n <= buffered) return pos_ += (uint32)n, true;
    at_ += n - buffered, pos_ = have_ = 0;
    return at_ <= f_.size();
  }

 private:
  const media_file &f_;
  uint64 at_;
  uint8 buf_[65536];
  uint32 pos_ = 0, have_ = 0;
};
