// The compiler's file helpers over the runtime's file layer. A runtime error that
// one of them meets is taken back (new_error cleared) and reported as a failed
// result, so the compiler itself never carries a pending BASIC error.
#include "compiler/source/files.h"
#include <algorithm>
#include <cstring>
#include "compiler/state/state.h"
#include "runtime/base/errors.h"
#include "runtime/io/io.h"
#include <fcntl.h>
#include <map>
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

// The line ends in [from, to), found by memchr: a kept file runs to megabytes.
size_t lineends(const char *from, const char *to) {
  size_t n = 0;
  while (from < to && (from = (const char *)memchr(from, '\n', size_t(to - from)))) {
    n++;
    from++;
  }
  return n;
}

// The generated text files are kept in memory in compiler.kept.

// A kept file's path as the compiler wrote it: it names the files it makes
// exactly, and a case-blind look for one not made yet would read the whole
// folder, which holds several files for every routine.
std::string diskpath(const std::string &name) {
  files_flush_all();
  return os_path((const uint8 *)name.data(), (int64)name.size());
}

bool keptname(const std::string &name) {
  if (compiler.kept.folder.empty() || name.size() <= compiler.kept.folder.size() + 4) return false;
  if (name.compare(0, compiler.kept.folder.size(), compiler.kept.folder) != 0) return false;
  if (name.find_first_of("/\\", compiler.kept.folder.size()) != std::string::npos) return false;
  // The debug trace goes out as it is written, so that it survives a crash.
  return name.compare(name.size() - 4, 4, ".txt") == 0 &&
         name.compare(compiler.kept.folder.size(), 9, "debug.txt") != 0;
}

// The whole file as the folder holds it; false when it cannot be read.
bool readdisk(const std::string &path, std::string &bytes) {
  bytes.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, (size_t)n);
  close(fd);
  return n == 0;
}

bool writedisk(const std::string &path, const std::string &bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += (size_t)n;
  }
  return close(fd) == 0 && done == bytes.size();
}

bool heldopen(const std::string &name) {
  for (const auto &n : compiler.kept.numbers)
    if (n.second == name) return true;
  return false;
}

// Writes a kept file to the folder unless the folder holds its text already
// (reading is cheap; emptying a file that was just written waits on the disk).
// One that no file number holds then leaves memory; one that could not be
// written stays, so that its text is not lost to what the folder held.
bool flushkept(const std::string &name, KeptFile &f) {
  if (!f.current) return true;
  std::string path = diskpath(name), disk;
  bool ok = (readdisk(path, disk) && disk == f.bytes) || writedisk(path, f.bytes);
  if (ok && !heldopen(name)) {
    f.current = false;
    std::string().swap(f.bytes);
  }
  return ok;
}

bool keptopen(int32 fileno, const std::string &name, int32 mode) {
  if (compiler.kept.numbers.count(fileno) || file_number_used(fileno) == 1) return false;
  KeptFile &f = compiler.kept.files[name];
  // APPEND continues what the folder holds.
  if (mode == COMPILERFILE_OUTPUT) {
    f.bytes.clear();
    f.shapes.clear();
    f.shaped = true;
  } else if (!f.current) {
    readdisk(diskpath(name), f.bytes);
    f.shaped = f.bytes.empty();
    f.shapes.clear();
  }
  f.current = true;
  compiler.kept.numbers[fileno] = name;
  return true;
}

KeptFile *keptfile(int32 fileno) {
  auto n = compiler.kept.numbers.find(fileno);
  return n == compiler.kept.numbers.end() ? nullptr : &compiler.kept.files[n->second];
}

// Before a file is reached on disk, a kept copy of it goes out.
void releasekept(const std::string &name) {
  auto k = compiler.kept.files.find(name);
  if (k != compiler.kept.files.end()) flushkept(name, k->second);
}

}  // namespace

KeptFile *GeneratedFiles::held(const std::string &name) {
  std::string full = kept.folder + name;
  auto k = kept.files.find(full);
  if (k != kept.files.end() && k->second.current) return &k->second;
  std::string bytes;
  if (kept.folder.empty() || !readdisk(diskpath(full), bytes)) return nullptr;
  KeptFile &f = kept.files[full];
  f.bytes = std::move(bytes);
  f.current = true;
  f.shaped = false;
  f.shapes.clear();
  return &f;
}

std::string GeneratedFiles::text(const std::string &name, bool *found) {
  KeptFile *f = held(name);
  if (found) *found = f != nullptr;
  return f ? f->bytes : std::string();
}

std::vector<std::string> textlines(const std::string &text) {
  std::vector<std::string> out;
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    size_t cut = end > from && text[end - 1] == '\r' ? end - 1 : end;
    out.push_back(text.substr(from, cut - from));
    from = end + 1;
  }
  return out;
}

std::vector<std::string> GeneratedFiles::lines(const std::string &name, bool *found) {
  KeptFile *f = held(name);
  if (found) *found = f != nullptr;
  return f ? textlines(f->bytes) : std::vector<std::string>();
}

BlockShapes GeneratedFiles::shapes(const std::string &name) {
  KeptFile *f = held(name);
  if (!f) return {};
  size_t lines = lineends(f->bytes.data(), f->bytes.data() + f->bytes.size());
  if (!f->bytes.empty() && f->bytes.back() != '\n') lines++;
  if (f->shaped && f->shapes.size() == lines) return f->shapes;
  return BlockShapes(lines);
}

void GeneratedFiles::settext(const std::string &name, std::string text) {
  KeptFile &f = kept.files[kept.folder + name];
  f.bytes = std::move(text);
  f.current = true;
  f.shaped = false;
  f.shapes.clear();
}

void GeneratedFiles::setlines(const std::string &name, const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &l : lines) text.append(l).push_back('\n');
  settext(name, std::move(text));
}

void GeneratedFiles::setlines(const std::string &name, const std::vector<std::string> &lines,
                              const BlockShapes &shapes) {
  setlines(name, lines);
  if (shapes.size() != lines.size()) return;
  KeptFile &f = kept.files[kept.folder + name];
  // A line that holds line ends is several lines whose shapes are not known.
  for (size_t i = 0; i < lines.size(); i++) {
    size_t ends = (size_t)std::count(lines[i].begin(), lines[i].end(), '\n');
    if (ends) f.shapes.insert(f.shapes.end(), ends + 1, BlockShape());
    else f.shapes.push_back(shapes[i]);
  }
  f.shaped = true;
}

std::vector<std::string> GeneratedFiles::names() const {
  std::vector<std::string> out;
  for (const auto &k : kept.files)
    if (k.second.current && k.first.size() > kept.folder.size() &&
        k.first.compare(0, kept.folder.size(), kept.folder) == 0)
      out.push_back(k.first.substr(kept.folder.size()));
  return out;
}

GeneratedFiles generatedfiles() { return GeneratedFiles(compiler.kept); }

void keepfilesinmemory(const std::string &folder) {
  if (folder == compiler.kept.folder) return;
  flushkeptfiles();
  for (auto k = compiler.kept.files.begin(); k != compiler.kept.files.end();)
    k = k->second.current ? std::next(k) : compiler.kept.files.erase(k);
  compiler.kept.folder = folder;
}

bool flushkeptfiles(std::string *unwritten) {
  bool ok = true;
  for (auto &k : compiler.kept.files) {
    if (flushkept(k.first, k.second)) continue;
    if (ok && unwritten) *unwritten = k.first;
    ok = false;
  }
  return ok;
}

bool readsourcebytes(const std::string &name, std::string &bytes) {
  bytes.clear();
  auto k = compiler.kept.files.find(name);
  if (k != compiler.kept.files.end() && k->second.current) {
    bytes = k->second.bytes;
    return true;
  }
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

int32 includablefile(const std::string &name, int64 limit, int64 *size) {
  releasekept(name);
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
  if (size) *size = verdict == INCLUDE_NOT_REGULAR ? 0 : (int64)st.st_size;
  return verdict;
}

int32 compilerfreefile() {
  int32 n = func_freefile();
  while (compiler.kept.numbers.count(n) || file_number_used(n) == 1) n++;
  return n;
}

bool compilerfileopen(int32 fileno, const std::string &name, int32 mode) {
  if ((mode == COMPILERFILE_OUTPUT || mode == COMPILERFILE_APPEND) && keptname(name))
    return keptopen(fileno, name, mode);
  if (compiler.kept.numbers.count(fileno)) return false;
  releasekept(name);
  int32 basicmode = mode == COMPILERFILE_INPUT    ? OPEN_INPUT
                    : mode == COMPILERFILE_OUTPUT ? OPEN_OUTPUT
                    : mode == COMPILERFILE_APPEND ? OPEN_APPEND
                                                  : OPEN_BINARY;
  return runtimecall([&] { file_open_bytes(bytesof(name), (int64)name.size(), basicmode, 0, 0, fileno, 0, 0); });
}

bool compilerfileopenlocked(int32 fileno, const std::string &name) {
  if (compiler.kept.numbers.count(fileno)) return false;
  releasekept(name);
  return runtimecall([&] { file_open_bytes(bytesof(name), (int64)name.size(), OPEN_OUTPUT, 0, 2, fileno, 0, 0); });
}

bool compilermakefolder(const std::string &name) {
  return runtimecall([&] { folder_make_bytes(name); });
}

void compilerfileclose(int32 fileno) {
  if (compiler.kept.numbers.erase(fileno)) return;
  runtimecall([&] { sub_close(fileno, 1); });
}

void compilerfilecloseall() {
  compiler.kept.numbers.clear();
  flushkeptfiles();
  runtimecall([&] { sub_close(0, 0); });
}

bool compilerfileisopen(int32 fileno) { return compiler.kept.numbers.count(fileno) || file_number_used(fileno) == 1; }

// A kept file is open for writing only: nothing to read.
bool compilerfileeof(int32 fileno) {
  if (compiler.kept.numbers.count(fileno)) return true;
  int32 eof = -1;
  if (!runtimecall([&] { eof = func_eof(fileno); })) return true;
  return eof != 0;
}

std::string compilerfilelineinput(int32 fileno) {
  std::string line;
  if (compiler.kept.numbers.count(fileno)) return line;
  if (!runtimecall([&] { file_line_input_bytes(fileno, &line); })) line.clear();
  return line;
}

void compilerfileprint(int32 fileno, const std::string &text, const BlockShape &shape, const BlockShapes *pieces) {
  if (KeptFile *f = keptfile(fileno)) {
    f->bytes += text;
    f->bytes += "\r\n";
    // A text that holds line ends is several lines, of the shapes of its pieces
    // where they are given one a line (else not known).
    size_t ends = text.find('\n') == std::string::npos ? 0 : (size_t)std::count(text.begin(), text.end(), '\n');
    if (pieces && pieces->size() == ends + 1) f->shapes.insert(f->shapes.end(), pieces->begin(), pieces->end());
    else if (ends) f->shapes.insert(f->shapes.end(), ends + 1, BlockShape());
    else f->shapes.push_back(shape);
    return;
  }
  runtimecall([&] { file_print_bytes(fileno, bytesof(text), (int64)text.size(), 0, 0, 1); });
}

void compilerfileput(int32 fileno, const std::string &bytes) {
  if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return;
  if (KeptFile *f = keptfile(fileno)) {
    f->bytes += bytes;
    f->shaped = false;
    return;
  }
  runtimecall([&] { file_number_write(fileno, -1, bytes.data(), (int32)bytes.size()); });
}

bool compilerfileerase(int32 fileno, int64 position, const std::string &text) {
  KeptFile *f = keptfile(fileno);
  if (!f || position < 0 || (size_t)position > f->bytes.size() ||
      f->bytes.compare((size_t)position, text.size(), text) != 0)
    return false;
  // The shapes of the whole lines it held go with them (the lines after them
  // counted from the end).
  size_t from = (size_t)position, lines = (size_t)std::count(text.begin(), text.end(), '\n');
  size_t after = lineends(f->bytes.data() + from + text.size(), f->bytes.data() + f->bytes.size());
  bool whole = (from == 0 || f->bytes[from - 1] == '\n') && !text.empty() && text.back() == '\n';
  f->bytes.erase(from, text.size());
  if (!whole || lines + after > f->shapes.size()) f->shaped = false;
  else if (f->shaped)
    f->shapes.erase(f->shapes.end() - (std::ptrdiff_t)(lines + after), f->shapes.end() - (std::ptrdiff_t)after);
  return true;
}

std::string compilerfilelastline(int32 fileno) {
  KeptFile *f = keptfile(fileno);
  if (!f) return "";
  size_t end = f->bytes.size();
  if (end >= 2 && f->bytes.compare(end - 2, 2, "\r\n") == 0) end -= 2;
  size_t start = f->bytes.rfind('\n', end ? end - 1 : 0);
  start = start == std::string::npos || start >= end ? 0 : start + 1;
  return f->bytes.substr(start, end - start);
}

int64 compilerfilelength(int32 fileno) {
  if (KeptFile *f = keptfile(fileno)) return (int64)f->bytes.size();
  int64 size = -1;
  if (!runtimecall([&] { size = func_lof(fileno); })) return -1;
  return size;
}

bool compilerfileget(int32 fileno, int64 position, void *buffer, int32 count) {
  if (position < 1 || position > 0x7FFFFFFF || compiler.kept.numbers.count(fileno)) return false;
  return runtimecall([&] { file_number_read(fileno, (int32)(position - 1), buffer, count); });
}

bool compilerfileputat(int32 fileno, int64 position, const void *buffer, int32 count) {
  if (position < 1 || position > 0x7FFFFFFF) return false;
  if (KeptFile *f = keptfile(fileno)) {
    if (count < 0) return false;
    size_t at = (size_t)(position - 1);
    if (f->bytes.size() < at + (size_t)count) f->bytes.resize(at + (size_t)count, '\0');
    f->bytes.replace(at, (size_t)count, (const char *)buffer, (size_t)count);
    f->shaped = false;
    return true;
  }
  return runtimecall([&] { file_number_write(fileno, (int32)(position - 1), buffer, count); });
}
