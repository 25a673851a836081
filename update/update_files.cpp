// The updater's file operations through the runtime's file layer, under its
// error trap: a failure sets updateerror and the run goes on.
#include "update/updater.h"
#include "runtime/base/base.h"
#include "runtime/io/io.h"

void Updater::trap() {
  if (new_error) {
    updateerror = 1;
    new_error = 0;
  }
}

void Updater::openfile(int32 n, const std::string &name, int32 how, int32 lock) {
  file_open_bytes((const uint8 *)name.data(), (int64)name.size(), how, 0, lock, n, 0, 0);
  trap();
}

void Updater::closefile(int32 n) {
  sub_close(n, 1);
  trap();
}

int64 Updater::filelength(int32 n) {
  int64 v = func_lof(n);
  trap();
  return v;
}

// A missing file reads as empty and is not made.
std::string Updater::readwhole(const std::string &name) {
  std::string bytes;
  if (!path_exists_bytes(name, false)) {
    new_error = 0;
    return bytes;
  }
  int32 before = updateerror;
  updateerror = 0;
  openfile(3, name, OPEN_BINARY);
  if (!updateerror) {
    int64 n = filelength(3);
    if (n > 0 && n < 0x7FFFFFFF) {
      bytes.resize((size_t)n);
      file_number_read(3, 0, &bytes[0], (int32)n);
      trap();
    }
    closefile(3);
  }
  if (updateerror) bytes.clear();
  updateerror |= before;
  return bytes;
}

// OPEN FOR OUTPUT cuts the file to length 0; the bytes go in unchanged in binary mode.
bool Updater::writewhole(const std::string &name, const std::string &bytes) {
  int32 before = updateerror;
  updateerror = 0;
  openfile(3, name, OPEN_OUTPUT);
  closefile(3);
  if (!updateerror) {
    openfile(3, name, OPEN_BINARY);
    if (!updateerror && !bytes.empty()) {
      file_number_write(3, 0, bytes.data(), (int32)bytes.size());
      trap();
    }
    closefile(3);
  }
  bool written = !updateerror;
  updateerror |= before;
  return written;
}

void Updater::putline(int32 n, const std::string &text) {
  std::string line = text + "\r\n";
  file_print_bytes(n, (const uint8 *)line.data(), (int64)line.size(), 0, 0, 0);
  trap();
}

void Updater::killfile(const std::string &name) {
  file_kill_bytes(name);
  trap();
}

void Updater::makefolder(const std::string &name) {
  folder_make_bytes(name);
  trap();
}

std::string Updater::checksumtext(const std::string &name) {
  int64 sum = 0;
  if (filechecksum(name, sum)) updateerror = 1;
  return std::to_string(sum);
}

bool Updater::writelist(const std::string &name) {
  std::string text;
  for (size_t i = 0; i < names.size(); i++) text += names[i] + "," + sums[i] + "\r\n";
  return writewhole(name, text);
}
