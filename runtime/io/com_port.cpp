// The serial device behind a COM record, on termios: raw bytes at the speed,
// parity, data and stop bits of the options, reads that wait at most the DS time
// (0: what has arrived) and writes at most the CS time (0: no limit). Nothing
// else may open the port meanwhile. A few bytes already read are kept, so that
// INPUT #'s step back over the byte after a line end finds it again.
#include "runtime/io/com_port.h"
#include "runtime/io/file_table.h"
#include "runtime/base/thread_flags.h"
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Bytes read from the port per record: the last few, and how many in all, so that
// a position below that total is served again from here.
const int64 history_size = 16;
struct port_history {
  int64 received = 0;
  uint8 bytes[history_size];
};
std::vector<port_history> histories;

port_history &history(int32 index) {
  if ((size_t)index >= histories.size()) histories.resize((size_t)index + 1);
  return histories[(size_t)index];
}

struct speed_entry {
  int32 baud;
  speed_t code;
};
const speed_entry speeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool set_up(int fd, const file_record &r) {
  struct termios t;
  if (tcgetattr(fd, &t) != 0) return false;
  bool other_speed = !com_termios(r, &t);
  if (tcsetattr(fd, TCSANOW, &t) != 0) return false;
  if (other_speed && !com_set_other_speed(fd, r.serial_baud)) return false;
  if (r.serial_rs) {
    int rts = TIOCM_RTS;
    ioctl(fd, TIOCMBIC, &rts);  // a port without modem lines has no RTS to drop
  }
  return true;
}

// Milliseconds left before the deadline; -1 for no limit.
int remaining(std::chrono::steady_clock::time_point deadline, bool limited) {
  if (!limited) return 50;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? (int)left.count() : 0;
}

}  // namespace

bool com_termios(const file_record &r, struct termios *t) {
  cfmakeraw(t);
  t->c_cflag |= CLOCAL | CREAD;
  t->c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
  static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
  t->c_cflag |= sizes[(r.serial_data_bits - 5) & 3];
  if (r.serial_stop_bits != 10) t->c_cflag |= CSTOPB;  // 1.5 with 5 data bits, else 2
  t->c_iflag &= ~INPCK;
  switch (r.serial_parity) {
    case 1: t->c_cflag |= PARENB; break;                    // even
    case 2: t->c_cflag |= PARENB | PARODD; break;           // odd
    case 3: t->c_cflag |= PARENB | CMSPAR; break;           // space
    case 4: t->c_cflag |= PARENB | CMSPAR | PARODD; break;  // mark
    case 5:                                                 // even, checked on input
      t->c_cflag |= PARENB;
      t->c_iflag |= INPCK;
      break;
  }
  if (r.serial_rs) t->c_cflag &= ~CRTSCTS;
  t->c_cc[VMIN] = 0;
  t->c_cc[VTIME] = 0;
  for (const speed_entry &s : speeds)
    if (s.baud == r.serial_baud) {
      cfsetispeed(t, s.code);
      cfsetospeed(t, s.code);
      return true;
    }
  return false;
}

std::string com_device_path(int32 port) {
  std::string setting = "ZELV_COM" + std::to_string(port);
  if (const char *path = getenv(setting.c_str())) return path;
  if (port <= 4) return "/dev/ttyS" + std::to_string(port - 1);
  return "/dev/ttyUSB" + std::to_string(port - 5);
}

int32 com_port_open(int32 index) {
  file_record &r = file_table[index];
  std::string path = com_device_path(r.serial_port);
  int flags =
      O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (r.can_read && r.can_write ? O_RDWR : (r.can_write ? O_WRONLY : O_RDONLY));
  int fd;
  do fd = open(path.c_str(), flags);
  while (fd == -1 && errno == EINTR);
  if (fd < 0) return FILE_DEVICE;
  // The port is not shared, whatever LOCK said.
  if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0 || !set_up(fd, r)) {
    close(fd);
    return FILE_DEVICE;
  }
  file_handles[index] = fd;
  history(index) = port_history();
  r.file_in_use = 1;
  return index;
}

void com_port_close(int32 index) {
  if (!file_table[index].serial_port) return;
  ioctl(file_handles[index], TIOCNXCL);
  if ((size_t)index < histories.size()) histories[(size_t)index] = port_history();
}

int32 com_read(int32 index, void *buffer, int64 count, uint64 *moved) {
  file_record &r = file_table[index];
  port_history &h = history(index);
  uint8 *p = (uint8 *)buffer;
  int64 done = 0;
  // Bytes stepped back over come first.
  if (r.position < h.received && h.received - r.position <= history_size) {
    while (done < count && r.position < h.received) {
      p[done++] = h.bytes[r.position % history_size];
      r.position++;
    }
  } else {
    r.position = h.received;
  }
  bool limited = r.serial_ds_ms > 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.serial_ds_ms);
  int fd = file_handles[index];
  bool hung_up = false;  // the other side of the line has gone: no more will come
  while (done < count) {
    ssize_t n = read(fd, p + done, (size_t)(count - done > 65536 ? 65536 : count - done));
    if (n > 0) {
      for (ssize_t i = 0; i < n; i++) h.bytes[(h.received + i) % history_size] = p[done + i];
      h.received += n;
      r.position += n;
      done += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      *moved = (uint64)done;
      return errno == EIO ? FILE_END : FILE_FAULT;  // EIO: the other side of the line is gone
    }
    if (!limited || stop_program || hung_up) break;
    int wait = remaining(deadline, true);
    if (wait == 0) break;
    pollfd q{fd, POLLIN, 0};
    if (poll(&q, 1, wait) < 0 && errno != EINTR) break;
    if (q.revents & (POLLHUP | POLLERR | POLLNVAL)) hung_up = true;  // read what is left, then stop
  }
  *moved = (uint64)done;
  if (done < count) {
    memset(p + done, 0, (size_t)(count - done));
    r.read_past_end = 1;
    return FILE_END;
  }
  r.read_past_end = 0;
  return 0;
}

int32 com_write(int32 index, const void *bytes, int64 count) {
  file_record &r = file_table[index];
  int fd = file_handles[index];
  const uint8 *p = (const uint8 *)bytes;
  bool limited = r.serial_cs_ms > 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.serial_cs_ms);
  while (count > 0) {
    ssize_t n = write(fd, p, (size_t)(count > 65536 ? 65536 : count));
    if (n > 0) {
      p += n;
      count -= n;
      r.position += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return FILE_FAULT;
    if (stop_program) return FILE_SHORT_WRITE;
    int wait = remaining(deadline, limited);
    if (wait == 0) return FILE_SHORT_WRITE;
    pollfd q{fd, POLLOUT, 0};
    if (poll(&q, 1, wait) < 0 && errno != EINTR) return FILE_FAULT;
  }
  return 0;
}

int64 com_waiting(int32 index) {
  file_record &r = file_table[index];
  port_history &h = history(index);
  int64 kept = r.position < h.received && h.received - r.position <= history_size ? h.received - r.position : 0;
  int waiting = 0;
  if (ioctl(file_handles[index], FIONREAD, &waiting) != 0) waiting = 0;
  return kept + waiting;
}
