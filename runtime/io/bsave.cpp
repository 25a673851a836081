// BSAVE and BLOAD: a block of emulated memory to and from a file with a 7-byte
// header (0xFD, segment, offset, length). Blocks never reach past emulated memory.
#include "runtime/io/get_put.h"
#include "runtime/io/file_os.h"
#include "runtime/io/io_strings.h"
#include "runtime/base/dos_memory.h"
#include "runtime/base/errors.h"
#include <fcntl.h>
#include <unistd.h>

// Saving and loading both turn their arguments into a start address and a length, and this check
// must pass before memory is read for a file or overwritten from one. The length is compared with
// the room left after start, so the check needs no end address that might lie outside the block.
// The transfer helpers then hide short reads and writes from the two statements.
static bool inside_cmem(const uint8 *start, int64 length) {
  return start >= cmem && length >= 0 && length <= (cmem + cmem_size) - start;
}

static bool write_all(int fd, const uint8 *p, size_t n) {
  while (n) {
    // write may accept only part of the data, so the loop goes on from where it stopped.
    ssize_t w = write(fd, p, n);
    if (w <= 0) return false;
    p += w;
    n -= (size_t)w;
  }
  return true;
}

static int64 read_all(int fd, uint8 *p, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = read(fd, p + got, n - got);
    // End of file and a read error both end the loop; callers notice either by the short count.
    if (r <= 0) break;
    got += (size_t)r;
  }
  return (int64)got;
}

void file_bsave_bytes(const uint8 *name, int64 name_length, int32 offset, int32 length) {
  if (new_error) return;
  if (offset < -65536 || offset > 65535 || length < -65536 || length > 65536) {
    error(6);
    return;
  }
  // Negative values wrap to 16 bits, so -1 means 65535. A full 65536 is kept, as masking would
  // turn it into 0; its two header bytes are then both 0, the case file_bload_bytes checks for.
  if (length != 65536) length &= 0xFFFF;
  offset &= 0xFFFF;
  uint8 *start = defseg_pointer + offset;
  if (!inside_cmem(start, length)) {
    error(5);
    return;
  }
  if (path_refused(name, name_length)) return;
  std::string path = os_path(name, name_length);
  files_flush_all();  // held writes to the file land before it is emptied
  // Opening empties an existing file, so the range and path checks have to come first.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error(64);
    return;
  }
  file_os_changed(fd);
  uint32 segment = (uint32)((defseg_pointer - cmem) / 16);
  uint8 header[7] = {0xFD,          (uint8)segment,      (uint8)(segment >> 8), (uint8)offset, (uint8)(offset >> 8),
                     (uint8)length, (uint8)(length >> 8)};
  bool ok = write_all(fd, header, 7) && write_all(fd, start, (size_t)length);
  // Closing can report a write that failed late, so it counts towards success.
  if (close(fd) != 0) ok = false;
  if (!ok) error(75);
}

void file_bload_bytes(const uint8 *name, int64 name_length, int32 offset, int32 passed) {
  if (new_error) return;
  if (passed) {
    if (offset < -65536 || offset > 65535) {
      error(6);
      return;
    }
    offset &= 0xFFFF;
  }
  if (path_refused(name, name_length)) return;
  std::string path = case_blind_name(os_path(name, name_length));
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error(53);
    return;
  }
  uint8 h[7];
  if (read_all(fd, h, 7) < 7 || h[0] != 0xFD) {
    close(fd);
    error(54);
    return;
  }
  uint32 segment = h[1] | h[2] << 8, file_offset = h[3] | h[4] << 8;
  int64 length = h[5] | h[6] << 8;
  if (length == 0) {
    // 65,536 bytes when the file holds them, else nothing.
    off_t here = lseek(fd, 0, SEEK_CUR), end = lseek(fd, 0, SEEK_END);
    // Measuring the size moved the file position to the end; the seek below returns it to the
    // first data byte.
    length = (end - here >= 65536) ? 65536 : 0;
    lseek(fd, here, SEEK_SET);
  }
  // A given offset is applied to the current segment, ignoring the address in the header. Without
  // one the block returns to where it was saved: segment 0x1000 with offset 0x20 is byte 0x10020
  // of cmem.
  uint8 *target = passed ? defseg_pointer + offset : cmem + segment * 16 + file_offset;
  if (!inside_cmem(target, length)) {
    close(fd);
    error(5);
    return;
  }
  int64 got = read_all(fd, target, (size_t)length);
  close(fd);
  // A file shorter than its header says raises the error only after the bytes it did hold have
  // been loaded.
  if (got < length) error(54);
}

void sub_bsave(vxs *name, int32 offset, int32 length) {
  std::string n = io_take_bytes(name);
  file_bsave_bytes((const uint8 *)n.data(), (int64)n.size(), offset, length);
}

void sub_bload(vxs *name, int32 offset, int32 passed) {
  std::string n = io_take_bytes(name);
  file_bload_bytes((const uint8 *)n.data(), (int64)n.size(), offset, passed);
}
