// Bounded reads of a media file (see media_file.h).
#include "runtime/io/media_file.h"
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A regular file is opened once and its size noted; anything else is closed again, and every later
// read fails. Reads are checked against that size and use pread, so they share no file position.
// The number readers go through read and turn a failure into 0.
media_file::media_file(const std::string &path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ >= 0) size_ = (uint64)st.st_size;
}

media_file::~media_file() {
  if (fd_ >= 0) ::close(fd_);
}

bool media_file::read(uint64 at, void *out, uint64 count) const {
  if (fd_ < 0 || !fits(at, count)) return false;
  uint8 *p = (uint8 *)out;
  // pread may deliver less than was asked. If the file has shrunk since opening, it returns 0 and
  // the read fails, possibly with out partly filled.
  while (count) {
    ssize_t n = pread(fd_, p, count, (off_t)at);
    if (n <= 0) return false;
    p += n, at += (uint64)n, count -= (uint64)n;
  }
  return true;
}

uint32 media_file::byte(uint64 at) const {
  uint8 b = 0;
  return read(at, &b, 1) ? b : 0;
}

uint32 media_file::le16(uint64 at) const {
  uint8 b[2] = {};
  return read(at, b, 2) ? b[0] | (uint32)b[1] << 8 : 0;
}

uint32 media_file::le32(uint64 at) const {
  uint8 b[4] = {};
  return read(at, b, 4) ? b[0] | (uint32)b[1] << 8 | (uint32)b[2] << 16 | (uint32)b[3] << 24 : 0;
}

uint32 media_file::be16(uint64 at) const {
  uint8 b[2] = {};
  // Bytes 12 34 give 0x1234 here and 0x3412 in le16.
  return read(at, b, 2) ? (uint32)b[0] << 8 | b[1] : 0;
}

uint32 media_file::be32(uint64 at) const {
  uint8 b[4] = {};
  return read(at, b, 4) ? (uint32)b[0] << 24 | (uint32)b[1] << 16 | (uint32)b[2] << 8 | b[3] : 0;
}
