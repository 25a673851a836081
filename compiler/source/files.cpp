// The compiler's file helpers over the runtime's file layer. A runtime error that
// one of them meets is taken back (new_error cleared) and reported as a failed
// result, so the compiler itself never carries a pending BASIC error.
#include "compiler/source/files.h"
#include "runtime/base/errors.h"
#include "runtime/io/io.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs a runtime call; false when it raised an error, which is then cleared.
template <class F> bool runtimecall(F call) {
  if (new_error) return false;
  call();
  if (!new_error) return true;
  new_error = 0;
  return false;
}

const uint8 *bytesof(const std::string &s) { return (const uint8 *)s.data(); }

}  // namespace

bool readsourcebytes(const std::string &name, std::string &bytes) {
  bytes.clear();
  int32 f = func_freefile();
  // INPUT opens existing files only, for reading; the bytes are read raw.
  if (!runtimecall([&] { file_open_bytes(bytesof(name), (int64)name.size(), OPEN_INPUT, 0, 0, f, 0, 0); }))
    return false;
  int64 size = 0;
  bool ok = runtimecall([&] { size = func_lof(f); });
  if (ok && size > 0x7FFFFFFF) ok = false;
  if (ok && size > 0) {
    bytes.resize((size_t)size);
    ok = runtimecall([&] { file_number_read(f, 0, &bytes[0], (int32)size); });
  }
  runtimecall([&] { sub_close(f, 1); });
  if (!ok) bytes.clear();
  return ok;
}

int32 includablefile(const std::string &name, int64 limit) {
  // Found as the file layer finds it; non-blocking, so a FIFO cannot hold the open.
  std::string path = case_blind_name(os_path((const uint8 *)name.data(), (int64)name.size()));
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return INCLUDE_NOT_REGULAR;
  struct stat st;
  int32 verdict = INCLUDABLE;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) verdict = INCLUDE_NOT_REGULAR;
  else if (st.st_size > limit) verdict = INCLUDE_TOO_LARGE;
  else if (st.st_size == 0) {
    char byte;
    if (read(fd, &byte, 1) != 0) verdict = INCLUDE_NOT_REGULAR;
  }
  close(fd);
  return verdict;
}

int32 compilerfreefile() { return func_freefile(); }

bool compilerfileopen(int32 fileno, const std::string &name, int32 mode) {
  int32 basicmode = mode == COMPILERFILE_INPUT    ? OPEN_INPUT
                    : mode == COMPILERFILE_OUTPUT ? OPEN_OUTPUT
                    : mode == COMPILERFILE_APPEND ? OPEN_APPEND
                                                  : OPEN_BINARY;
  return runtimecall([&] { file_open_bytes(bytesof(name), (int64)name.size(), basicmode, 0, 0, fileno, 0, 0); });
}

bool compilerfileopenlocked(int32 fileno, const std::string &name) {
  return runtimecall([&] { file_open_bytes(bytesof(name), (int64)name.size(), OPEN_OUTPUT, 0, 2, fileno, 0, 0); });
}

bool compilermakefolder(const std::string &name) {
  return runtimecall([&] { folder_make_bytes(name); });
}

void compilerfileclose(int32 fileno) {
  runtimecall([&] { sub_close(fileno, 1); });
}

void compilerfilecloseall() {
  runtimecall([&] { sub_close(0, 0); });
}

bool compilerfileisopen(int32 fileno) { return file_number_used(fileno) == 1; }

bool compilerfileeof(int32 fileno) {
  int32 eof = -1;
  if (!runtimecall([&] { eof = func_eof(fileno); })) return true;
  return eof != 0;
}

std::string compilerfilelineinput(int32 fileno) {
  std::string line;
  if (!runtimecall([&] { file_line_input_bytes(fileno, &line); })) line.clear();
  return line;
}

void compilerfileprint(int32 fileno, const std::string &text) {
  runtimecall([&] { file_print_bytes(fileno, bytesof(text), (int64)text.size(), 0, 0, 1); });
}

void compilerfileput(int32 fileno, const std::string &bytes) {
  if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return;
  runtimecall([&] { file_number_write(fileno, -1, bytes.data(), (int32)bytes.size()); });
}

int64 compilerfilelength(int32 fileno) {
  int64 size = -1;
  if (!runtimecall([&] { size = func_lof(fileno); })) return -1;
  return size;
}

bool compilerfileget(int32 fileno, int64 position, void *buffer, int32 count) {
  if (position < 1 || position > 0x7FFFFFFF) return false;
  return runtimecall([&] { file_number_read(fileno, (int32)(position - 1), buffer, count); });
}

bool compilerfileputat(int32 fileno, int64 position, const void *buffer, int32 count) {
  if (position < 1 || position > 0x7FFFFFFF) return false;
  return runtimecall([&] { file_number_write(fileno, (int32)(position - 1), buffer, count); });
}
