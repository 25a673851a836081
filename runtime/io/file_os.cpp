// Linux file layer. Share modes and byte-range locks are built on open-file-
// description locks, so they hold between openers in this process and in others:
//
//   * byte-range LOCK takes a lock on the range itself, below lock_area_end;
//   * every opener marks its access (read, write) and its denials (deny read,
//     deny write) with locks on marker bytes above lock_area_end, beyond any data,
//     and an open fails with the sharing code when a marker held by another opener
//     contradicts it;
//   * reads and writes first ask whether another opener holds a lock on their
//     range, so the byte locks behave as mandatory locks.
//
// A descriptor opened read-only can only take shared locks and a write-only one
// only exclusive locks, so each marker is a row of slots: readable openers share
// slot 0, write-only openers take a free slot of their own.
//
// Files open FOR INPUT are read a byte at a time; file_read_byte serves those
// bytes from a read-ahead buffer per record (or, for a FIFO or device, from what
// was read from it in sequence), and files open FOR OUTPUT gather their small
// writes in a write-behind buffer per record (see below).
//
// COM ports are opened and moved by com_port.cpp; these calls hand them over.
#include "runtime/io/file_os.h"
#include "runtime/io/com_port.h"
#include "runtime/io/file_open.h"
#include "runtime/io/file_table.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

static const int64 lock_area_end = (int64)1 << 62;
static const int64 marker_slots = 4096;
enum { MARK_READ = 0, MARK_WRITE = 1, MARK_DENY_READ = 2, MARK_DENY_WRITE = 3 };

static uint64 last_read_count = 0;

// The ranges each record has locked, so that, as on the systems the programs come
// from, a range overlapping one of its own locks cannot be locked again and only a
// range locked before can be unlocked.
struct locked_range {
  int64 first, end;
};
static std::vector<std::vector<locked_range>> own_locks;

static void read_ahead_drop(int32 index);
static void read_ahead_drop_file(int fd);
static void write_behind_write_file(int32 index);
static int32 write_behind_report(int32 index);
static void write_behind_forget(int32 index);
static bool write_behind_take(int32 index, const void *bytes, int64 count, int32 *code);
static void stream_drop(int32 index);

// What each record's descriptor names, taken when it opens, so that the buffers of
// one file are found without a system call.
struct file_identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool regular = false;  // a plain file (not a device, FIFO or COM port)
  bool stream = false;   // a FIFO, socket or character device: read in sequence only
};
static std::vector<file_identity> identities;

static file_identity identity_of(int32 index) {
  return index >= 0 && (size_t)index < identities.size() ? identities[(size_t)index] : file_identity();
}

static bool same_file(int32 a, int32 b) {
  file_identity x = identity_of(a), y = identity_of(b);
  return x.regular && y.regular && x.device == y.device && x.inode == y.inode;
}

static int lock_call(int fd, int cmd, short type, int64 start, int64 length) {
  struct flock fl;
  memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  int rc;
  do rc = fcntl(fd, cmd, &fl);
  while (rc == -1 && errno == EINTR);
  if (cmd == F_OFD_GETLK) return rc == -1 ? -1 : (fl.l_type != F_UNLCK ? 1 : 0);
  return rc;
}

// 1 when another opener holds any lock that overlaps the range.
static int held_by_other(int fd, int64 start, int64 length) {
  return lock_call(fd, F_OFD_GETLK, F_WRLCK, start, length);
}

static int64 marker_start(int mark) { return lock_area_end + mark * marker_slots; }

static bool take_marker(int fd, int mark, bool readable) {
  int64 base = marker_start(mark);
  if (readable) return lock_call(fd, F_OFD_SETLK, F_RDLCK, base, 1) == 0;
  for (int64 slot = 1; slot < marker_slots; slot++)
    if (lock_call(fd, F_OFD_SETLK, F_WRLCK, base + slot, 1) == 0) return true;
  return false;
}

static bool marker_held_by_other(int fd, int mark) { return held_by_other(fd, marker_start(mark), marker_slots) != 0; }

// Claims the share marks of a new opener; false on a sharing violation.
static bool claim_share(int fd, bool read, bool write, bool deny_read, bool deny_write) {
  bool readable = read;
  if (read && !take_marker(fd, MARK_READ, readable)) return false;
  if (write && !take_marker(fd, MARK_WRITE, readable)) return false;
  if (deny_read && !take_marker(fd, MARK_DENY_READ, readable)) return false;
  if (deny_write && !take_marker(fd, MARK_DENY_WRITE, readable)) return false;
  // Claim first, then check: of two racing openers at worst both fail.
  if (read && marker_held_by_other(fd, MARK_DENY_READ)) return false;
  if (write && marker_held_by_other(fd, MARK_DENY_WRITE)) return false;
  if (deny_read && marker_held_by_other(fd, MARK_READ)) return false;
  if (deny_write && marker_held_by_other(fd, MARK_WRITE)) return false;
  return true;
}

static bool folder_exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ENOENT is "file not found" when the folder exists, else "path not found".
static int32 missing_code(const char *name) {
  std::string path(name);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  return folder_exists(parent) ? FILE_NOT_FOUND : FILE_PATH_NOT_FOUND;
}

static int32 open_errno_code(int e, const char *name) {
  switch (e) {
    case ENOENT: return missing_code(name);
    case ENOTDIR: return FILE_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR:
    case EBUSY:
    case EAGAIN: return FILE_DENIED;
    case EMFILE:
    case ENFILE:
    case EIO: return FILE_FAULT;
    case ENXIO:
    case ENODEV: return FILE_DEVICE;
    default: return FILE_NOT_FOUND;
  }
}

static int32 io_errno_code(int e) { return (e == EACCES || e == EPERM || e == EAGAIN) ? FILE_DENIED : FILE_FAULT; }

// One attempt: returns a descriptor or a negative layer code.
static int open_attempt(const char *name, bool read, bool write, bool deny_read, bool deny_write, int32 kind) {
  // Non-blocking only while opening, so a FIFO without a partner cannot hang OPEN.
  int flags = O_CLOEXEC | O_NONBLOCK | (read && write ? O_RDWR : (write ? O_WRONLY : O_RDONLY));
  if (kind != OPEN_EXISTING_ONLY) flags |= O_CREAT;
  int fd;
  do fd = open(name, flags, 0666);
  while (fd == -1 && errno == EINTR);
  if (fd == -1) return open_errno_code(errno, name);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return FILE_DENIED;
  }
  if (!claim_share(fd, read, write, deny_read, deny_write)) {
    close(fd);
    return FILE_DENIED;
  }
  if (kind == OPEN_CREATE_EMPTY && st.st_size != 0) {
    if (ftruncate(fd, 0) != 0) {
      int e = errno;
      close(fd);
      return io_errno_code(e);
    }
    read_ahead_drop_file(fd);
  }
  return fd;
}

int32 file_open_os(const char *name, int32 access, int32 deny, int32 kind) {
  files_flush_all();  // an open may empty the file, or read what was written
  int32 index = file_record_new();
  if (index < 0) return FILE_FAULT;
  if ((size_t)index < identities.size()) identities[(size_t)index] = file_identity();
  write_behind_forget(index);
  file_record &r = file_table[index];
  r.can_read = (access & FILE_ACCESS_READ) ? 1 : 0;
  r.can_write = (access & FILE_ACCESS_WRITE) ? 1 : 0;
  r.deny_read = (deny & FILE_ACCESS_READ) ? 1 : 0;
  r.deny_write = (deny & FILE_ACCESS_WRITE) ? 1 : 0;
  r.position = 0;
  if (com_options_parse(name, &r) < 0) {
    file_record_discard(index);
    return FILE_BAD_COM_NAME;
  }
  if (r.serial_port) {
    int32 opened = com_port_open(index);
    if (opened < 0) file_record_discard(index);
    return opened;
  }
  int fd = open_attempt(name, r.can_read, r.can_write, r.deny_read, r.deny_write, kind);
  if (fd < 0 && kind == OPEN_READ_WRITE_FALLBACK) {
    fd = open_attempt(name, true, false, r.deny_read, r.deny_write, kind);
    if (fd >= 0) {
      r.can_read = 1;
      r.can_write = 0;
    } else {
      fd = open_attempt(name, false, true, r.deny_read, r.deny_write, kind);
      if (fd >= 0) {
        r.can_read = 0;
        r.can_write = 1;
      }
    }
  }
  if (fd < 0) {
    file_record_discard(index);
    return fd;
  }
  file_handles[index] = fd;
  r.file_in_use = 1;
  if ((size_t)index >= identities.size()) identities.resize((size_t)index + 1);
  struct stat st;
  if (fstat(fd, &st) == 0)
    identities[(size_t)index] = {st.st_dev, st.st_ino, S_ISREG(st.st_mode),
                                 S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode)};
  return index;
}

void file_os_close(int32 index) {
  if (index < 0 || index >= file_table_count || file_handles[index] < 0) return;
  read_ahead_drop(index);
  stream_drop(index);
  write_behind_forget(index);
  if ((size_t)index < identities.size()) identities[(size_t)index] = file_identity();
  com_port_close(index);
  close(file_handles[index]);
  file_handles[index] = -1;
  if ((size_t)index < own_locks.size()) own_locks[(size_t)index].clear();
}

int32 file_seek(int32 index, int64 position) {
  if (!file_record_valid(index)) return FILE_BAD_RECORD;
  if (position < 0) return FILE_NEGATIVE;
  if (int32 code = write_behind_report(index)) return code;
  read_ahead_drop(index);
  file_table[index].position = position;
  return 0;
}

int64 file_position(int32 index) {
  if (!file_record_valid(index)) return FILE_BAD_RECORD;
  return file_table[index].position;
}

int64 file_size(int32 index) {
  if (!file_record_valid(index)) return FILE_BAD_RECORD;
  write_behind_write_file(index);
  struct stat st;
  if (fstat(file_handles[index], &st) != 0) return FILE_NO_ACCESS;
  return st.st_size;
}

// 1 when a byte lock of another opener covers part of the transfer.
static bool transfer_locked(int fd, int64 position, int64 count) {
  if (position >= lock_area_end) return false;
  if (count > lock_area_end - position) count = lock_area_end - position;
  return held_by_other(fd, position, count) == 1;
}

static int32 transfer_start(int32 index, int64 position, int64 count, bool write) {
  if (!file_record_valid(index)) return FILE_BAD_RECORD;
  file_record &r = file_table[index];
  if (!(write ? r.can_write : r.can_read)) return FILE_NO_ACCESS;
  if (count < 0) return FILE_NEGATIVE;
  write_behind_write_file(index);
  if (int32 code = write_behind_report(index)) return code;
  read_ahead_drop(index);
  if (position != -1) {
    int32 code = file_seek(index, position);
    if (code) return code;
  }
  if (count > INT64_MAX - r.position) return FILE_NEGATIVE;
  return 0;
}

// Writes count bytes at *position, moving it past what was written.
static int32 write_at(int fd, int64 *position, const uint8 *p, int64 count) {
  while (count > 0) {
    size_t piece = count > 0x7FFFF000 ? 0x7FFFF000 : (size_t)count;
    ssize_t n = pwrite(fd, p, piece, *position);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == ENOSPC || errno == EFBIG ? FILE_SHORT_WRITE : io_errno_code(errno);
    }
    *position += n;
    p += n;
    count -= n;
    if (n == 0) return FILE_SHORT_WRITE;
  }
  return 0;
}

int32 file_write(int32 index, int64 position, const void *bytes, int64 count) {
  int32 code = 0;
  if (position == -1 && write_behind_take(index, bytes, count, &code)) return code;
  code = transfer_start(index, position, count, true);
  if (code) return code;
  if (count == 0) return 0;
  file_record &r = file_table[index];
  if (r.serial_port) return com_write(index, bytes, count);
  int fd = file_handles[index];
  if (transfer_locked(fd, r.position, count)) return FILE_DENIED;
  read_ahead_drop_file(fd);
  return write_at(fd, &r.position, (const uint8 *)bytes, count);
}

int32 file_read(int32 index, int64 position, void *buffer, int64 count) {
  last_read_count = 0;
  int32 code = transfer_start(index, position, count, false);
  if (code) return code;
  file_record &r = file_table[index];
  if (count == 0) {
    r.read_past_end = 0;
    return 0;
  }
  if (r.serial_port) return com_read(index, buffer, count, &last_read_count);
  int fd = file_handles[index];
  if (transfer_locked(fd, r.position, count)) return FILE_DENIED;
  uint8 *p = (uint8 *)buffer;
  while (count > 0) {
    size_t piece = count > 0x7FFFF000 ? 0x7FFFF000 : (size_t)count;
    ssize_t n = pread(fd, p, piece, r.position);
    if (n < 0) {
      if (errno == EINTR) continue;
      return io_errno_code(errno);
    }
    r.position += n;
    last_read_count += n;
    p += n;
    count -= n;
    if (n == 0) {
      memset(p, 0, (size_t)count);
      r.read_past_end = 1;
      return FILE_END;
    }
  }
  r.read_past_end = 0;
  return 0;
}

uint64 file_read_count() { return last_read_count; }

// Read-ahead of files open FOR INPUT. INPUT #, LINE INPUT # and INPUT$ take their
// bytes one at a time; a record of that mode keeps the bytes from one larger read
// and serves the byte at its position from them. The position, the end flag and
// the read count move exactly as for a read of that one byte, so LOC, EOF and SEEK
// answer as without the buffer. Byte locks of other openers are checked for the
// range that fills the buffer, which ends before any locked byte; a locked byte
// at the position itself is read (and refused) as a single byte. The buffer goes
// with any other transfer or seek of the record, its close, any write to or
// emptying of the same file through this layer or reported by file_os_changed,
// and any byte lock taken on the file.
static const int64 read_ahead_size = 65536;

struct read_ahead {
  uint64 serial = 0;  // open_serial of the opening it holds bytes for; 0 none
  int64 start = 0;
  int64 length = 0;
  dev_t device = 0;
  ino_t inode = 0;
  std::vector<uint8> bytes;
};
static std::vector<read_ahead> read_aheads;
static int32 read_aheads_held = 0;

static void read_ahead_drop(int32 index) {
  if (index < 0 || (size_t)index >= read_aheads.size() || !read_aheads[(size_t)index].serial) return;
  read_ahead &b = read_aheads[(size_t)index];
  b.serial = 0;
  b.length = 0;
  std::vector<uint8>().swap(b.bytes);
  read_aheads_held--;
}

static void read_ahead_drop_file(int fd) {
  if (!read_aheads_held) return;
  struct stat st;
  if (fstat(fd, &st) != 0) return;
  for (size_t i = 0; i < read_aheads.size(); i++)
    if (read_aheads[i].serial && read_aheads[i].device == st.st_dev && read_aheads[i].inode == st.st_ino)
      read_ahead_drop((int32)i);
}

// The end of the unlocked run of bytes from position up to end.
static int64 unlocked_end(int fd, int64 position, int64 end) {
  while (end > position && position < lock_area_end) {
    struct flock fl;
    memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = position;
    fl.l_len = (end < lock_area_end ? end : lock_area_end) - position;
    int rc;
    do rc = fcntl(fd, F_OFD_GETLK, &fl);
    while (rc == -1 && errno == EINTR);
    if (rc == -1) return position;
    if (fl.l_type == F_UNLCK) break;
    end = fl.l_start > position ? fl.l_start : position;
  }
  return end;
}

// Fills the record's buffer from its position; false when nothing was kept.
static bool read_ahead_fill(int32 index) {
  read_ahead_drop(index);
  write_behind_write_file(index);
  file_record &r = file_table[index];
  int fd = file_handles[index];
  if ((size_t)index >= read_aheads.size()) read_aheads.resize((size_t)index + 1);
  read_ahead &b = read_aheads[(size_t)index];
  std::vector<uint8> bytes((size_t)read_ahead_size);
  ssize_t n;
  do n = pread(fd, bytes.data(), bytes.size(), r.position);
  while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  int64 end = unlocked_end(fd, r.position, r.position + n);
  if (end <= r.position) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  b.bytes.swap(bytes);
  b.serial = r.open_serial;
  b.start = r.position;
  b.length = end - r.position;
  b.device = st.st_dev;
  b.inode = st.st_ino;
  read_aheads_held++;
  return true;
}

void file_os_changed(int fd) { read_ahead_drop_file(fd); }

// Input from a file open FOR INPUT that cannot be read at a position (a FIFO, a
// pipe such as /dev/stdin, a terminal or another device): the record reads on in
// sequence and keeps what it has read, with a few bytes before the last read, as
// the input code steps back over a byte it looked ahead at. The position counts
// the bytes taken, so LOC answers as for a file; a position further on skips what
// lies between; the end comes when a read answers nothing (the writer closed).
static const int64 stream_kept = 16;

struct stream_input {
  uint64 serial = 0;   // open_serial of the opening it holds bytes for; 0 none
  int64 start = 0;     // position of the first byte held
  bool ended = false;  // a read answered nothing
  std::vector<uint8> bytes;
};
static std::vector<stream_input> stream_inputs;

static void stream_drop(int32 index) {
  if (index < 0 || (size_t)index >= stream_inputs.size()) return;
  stream_inputs[(size_t)index] = stream_input();
}

// Reads on until the record's position lies in what is held: 0, FILE_END, or the
// code of a failed read. A position before what is held cannot be read again.
static int32 stream_reach(int32 index) {
  file_record &r = file_table[index];
  if ((size_t)index >= stream_inputs.size()) stream_inputs.resize((size_t)index + 1);
  stream_input &s = stream_inputs[(size_t)index];
  if (s.serial != r.open_serial) {
    s = stream_input();
    s.serial = r.open_serial;
  }
  if (r.position < s.start) return FILE_FAULT;
  while (r.position >= s.start + (int64)s.bytes.size()) {
    if (s.ended) return FILE_END;
    int64 drop = (int64)s.bytes.size() - stream_kept;
    if (r.position - s.start > (int64)s.bytes.size()) drop = (int64)s.bytes.size();  // skipped over
    if (drop > 0) {
      s.bytes.erase(s.bytes.begin(), s.bytes.begin() + (long)drop);
      s.start += drop;
    }
    size_t held = s.bytes.size();
    s.bytes.resize(held + (size_t)read_ahead_size);
    ssize_t n;
    do n = read(file_handles[index], s.bytes.data() + held, (size_t)read_ahead_size);
    while (n < 0 && errno == EINTR);
    int e = errno;
    s.bytes.resize(held + (n > 0 ? (size_t)n : 0));
    if (n < 0) return io_errno_code(e);
    if (n == 0) s.ended = true;
  }
  return 0;
}

static int32 stream_read_byte(int32 index, uint8 *byte) {
  file_record &r = file_table[index];
  last_read_count = 0;
  int32 code = stream_reach(index);
  if (code) {
    *byte = 0;
    if (code == FILE_END) r.read_past_end = 1;
    return code;
  }
  const stream_input &s = stream_inputs[(size_t)index];
  *byte = s.bytes[(size_t)(r.position - s.start)];
  r.position++;
  r.read_past_end = 0;
  last_read_count = 1;
  return 0;
}

int32 file_read_byte(int32 index, uint8 *byte) {
  if (!file_record_valid(index)) return FILE_BAD_RECORD;
  file_record &r = file_table[index];
  if (r.file_mode != OPEN_INPUT || !r.can_read || r.serial_port) return file_read(index, -1, byte, 1);
  if (identity_of(index).stream) return stream_read_byte(index, byte);
  bool held = (size_t)index < read_aheads.size() && read_aheads[(size_t)index].serial == r.open_serial;
  if (held) {
    read_ahead &b = read_aheads[(size_t)index];
    held = r.position >= b.start && r.position < b.start + b.length;
    if (!held) read_ahead_drop(index);
  }
  if (!held && !read_ahead_fill(index)) return file_read(index, -1, byte, 1);
  read_ahead &b = read_aheads[(size_t)index];
  *byte = b.bytes[(size_t)(r.position - b.start)];
  r.position++;
  r.read_past_end = 0;
  last_read_count = 1;
  return 0;
}

int32 file_at_end(int32 index) {
  if (!file_record_valid(index)) return FILE_BAD_RECORD;
  file_record &r = file_table[index];
  if (r.serial_port) return r.read_past_end;  // a port has no end
  // Input in sequence ends when the writer has closed and every byte is taken.
  if (r.file_mode == OPEN_INPUT && r.can_read && identity_of(index).stream) {
    int32 code = stream_reach(index);
    return code == FILE_END ? 1 : 0;
  }
  int64 size = file_size(index);
  return file_table[index].position >= size ? 1 : 0;
}

int32 file_past_end(int32 index) {
  if (!file_record_valid(index)) return FILE_BAD_RECORD;
  return file_table[index].read_past_end ? 1 : 0;
}

// Byte ranges live below the marker area; "to every position" ends there.
static int32 lock_range(int32 index, int64 first, int64 last, bool unlock) {
  if (!file_record_valid(index)) return FILE_BAD_RECORD;
  if (first == -1) first = 0;
  if (first < 0 || (last < 0 && last != -1)) return FILE_NEGATIVE;
  if (last != -1 && last < first) return FILE_NEGATIVE;
  if (first >= lock_area_end) return 0;
  int64 end = (last == -1 || last >= lock_area_end) ? lock_area_end : last + 1;
  int fd = file_handles[index];
  file_record &r = file_table[index];
  write_behind_write_file(index);  // what was written before the lock reaches the file first
  if ((size_t)index >= own_locks.size()) own_locks.resize((size_t)index + 1);
  std::vector<locked_range> &mine = own_locks[(size_t)index];
  if (unlock) {
    for (size_t i = 0; i < mine.size(); i++) {
      if (mine[i].first != first || mine[i].end != end) continue;
      if (lock_call(fd, F_OFD_SETLK, F_UNLCK, first, end - first) != 0) return FILE_FAULT;
      mine.erase(mine.begin() + (long)i);
      return 0;
    }
    return FILE_DENIED;
  }
  for (const locked_range &l : mine)
    if (l.first < end && first < l.end) return FILE_DENIED;
  if (held_by_other(fd, first, end - first) == 1) return FILE_DENIED;
  short type = r.can_write ? F_WRLCK : F_RDLCK;
  if (lock_call(fd, F_OFD_SETLK, type, first, end - first) != 0)
    return (errno == EAGAIN || errno == EACCES) ? FILE_DENIED : FILE_FAULT;
  read_ahead_drop_file(fd);  // buffers of other openers may hold the range now locked
  mine.push_back({first, end});
  return 0;
}

// Write-behind of files open FOR OUTPUT (and APPEND). PRINT #, WRITE # and PRINT
// USING # write small pieces at the position; the record of a plain file gathers
// them and writes them as one piece when the buffer is full and before anything
// else meets the file: a seek, read, size or lock of it, a write of another record
// to it, its close, any open, a SHELL or program start, BSAVE and BLOAD, a name
// looked up for a loader, and the program's end (files_flush_all). The position
// moves with each piece as for a direct write, so LOC answers as without the
// buffer. At most one record holds bytes of a file, and no read-ahead of that file
// is kept while it does. Other openers' byte locks are asked for once over the
// whole buffer when it starts, and again when it is written. A write that fails
// leaves the position where the bytes stopped and its code with the record, for
// its next write, seek or close to report.
static const int64 write_behind_size = 65536;

struct write_behind {
  uint64 serial = 0;  // open_serial of the opening it holds bytes for; 0 none
  int64 start = 0;    // position of the first byte held
  int32 failed = 0;   // layer code of a write not yet reported
  std::vector<uint8> bytes;
};
static std::vector<write_behind> write_behinds;
static int32 write_behinds_held = 0;

static void write_behind_write(int32 index) {
  if ((size_t)index >= write_behinds.size() || !write_behinds[(size_t)index].serial) return;
  write_behind &w = write_behinds[(size_t)index];
  uint64 serial = w.serial;
  w.serial = 0;
  write_behinds_held--;
  // The record may be closing already (no longer in use), but keeps its descriptor.
  if (index >= file_table_count || file_handles[index] < 0 || file_table[index].open_serial != serial) {
    w.bytes.clear();
    return;
  }
  file_record &r = file_table[index];
  int fd = file_handles[index];
  int64 at = w.start;
  int32 code = transfer_locked(fd, at, (int64)w.bytes.size()) ? FILE_DENIED : 0;
  if (!code) {
    read_ahead_drop_file(fd);
    code = write_at(fd, &at, w.bytes.data(), (int64)w.bytes.size());
  }
  w.bytes.clear();
  if (code) {
    r.position = at;
    if (!w.failed) w.failed = code;
  }
}

static int32 write_behind_report(int32 index) {
  if ((size_t)index >= write_behinds.size()) return 0;
  write_behind_write(index);
  int32 code = write_behinds[(size_t)index].failed;
  write_behinds[(size_t)index].failed = 0;
  return code;
}

// Writes the bytes held for the record's file, by whichever record holds them.
static void write_behind_write_file(int32 index) {
  if (!write_behinds_held) return;
  for (size_t i = 0; i < write_behinds.size(); i++)
    if (write_behinds[i].serial && ((int32)i == index || same_file((int32)i, index))) write_behind_write((int32)i);
}

static void write_behind_forget(int32 index) {
  if ((size_t)index >= write_behinds.size()) return;
  write_behind_write(index);
  write_behinds[(size_t)index].failed = 0;
  std::vector<uint8>().swap(write_behinds[(size_t)index].bytes);
}

// Takes a write at the position into the record's buffer; false when the write
// goes to the file directly. A failure of writing what was held comes back in code.
static bool write_behind_take(int32 index, const void *bytes, int64 count, int32 *code) {
  if (!file_record_valid(index) || count <= 0 || count > write_behind_size) return false;
  file_record &r = file_table[index];
  if (r.file_mode != OPEN_OUTPUT || !r.can_write || r.serial_port || !identity_of(index).regular) return false;
  if ((size_t)index >= write_behinds.size()) write_behinds.resize((size_t)index + 1);
  write_behind &w = write_behinds[(size_t)index];
  if (w.serial && (w.start + (int64)w.bytes.size() != r.position || (int64)w.bytes.size() + count > write_behind_size))
    write_behind_write(index);
  if (w.failed) {
    *code = w.failed;
    w.failed = 0;
    return true;
  }
  if (!w.serial) {
    int fd = file_handles[index];
    if (r.position > INT64_MAX - write_behind_size) return false;
    if (transfer_locked(fd, r.position, write_behind_size)) return false;
    write_behind_write_file(index);
    read_ahead_drop_file(fd);
    w.serial = r.open_serial;
    w.start = r.position;
    w.bytes.reserve((size_t)write_behind_size);
    write_behinds_held++;
  }
  const uint8 *p = (const uint8 *)bytes;
  w.bytes.insert(w.bytes.end(), p, p + count);
  r.position += count;
  return true;
}

int32 file_os_flush(int32 index) { return write_behind_report(index); }

void files_flush_all() {
  for (size_t i = 0; write_behinds_held && i < write_behinds.size(); i++) write_behind_write((int32)i);
}

int32 file_lock_range(int32 index, int64 first, int64 last) { return lock_range(index, first, last, false); }
int32 file_unlock_range(int32 index, int64 first, int64 last) { return lock_range(index, first, last, true); }

// True when some opener (in this process or another) holds the file open through
// the layer: every opener holds marker locks, and byte locks count as well.
bool file_os_in_use(const char *path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool used = held_by_other(fd, 0, 0) == 1;
  close(fd);
  return used;
}
