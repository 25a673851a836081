// Stand-in for the runtime's file layer behind the compiler's file helpers
// (files.h): plain C++ streams keyed by BASIC file number. To be replaced by
// calls of the runtime's OPEN, LINE INPUT #, PRINT #, PUT # and CLOSE.
#include <fstream>
#include <map>
#include <memory>
#include "compiler/source/files.h"

namespace {

struct OpenFile {
  std::fstream stream;
  int32 mode = 0;
};

// The map owns the streams, so taking an entry out destroys its stream, which closes the file. A
// pointer from findfile is good only until then.
std::map<int32, std::unique_ptr<OpenFile>> &openfiles() {
  static std::map<int32, std::unique_ptr<OpenFile>> files;
  return files;
}

OpenFile *findfile(int32 fileno) {
  auto it = openfiles().find(fileno);
  return it == openfiles().end() ? nullptr : it->second.get();
}

} // namespace

bool readsourcebytes(const std::string &name, std::string &bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching the end of the file is not a failure here; only a read error sets badbit.
  return !in.bad();
}

// The lowest number not in use, counted from 1. Nothing is reserved: two calls with no successful
// open between them return the same number.
int32 compilerfreefile() {
  int32 n = 1;
  while (findfile(n)) n++;
  return n;
}

bool compilerfileopen(int32 fileno, const std::string &name, int32 mode) {
  if (findfile(fileno)) return false;
  auto f = std::make_unique<OpenFile>();
  f->mode = mode;
  if (mode == COMPILERFILE_INPUT) {
    f->stream.open(name, std::ios::in | std::ios::binary);
  } else if (mode == COMPILERFILE_OUTPUT) {
    f->stream.open(name, std::ios::out | std::ios::trunc | std::ios::binary);
  } else {
    f->stream.open(name, std::ios::in | std::ios::out | std::ios::binary);
    // Opening for both reading and writing fails when the file does not exist, so only then is it
    // opened again with trunc, which creates it. Using trunc at once would empty an existing file.
    if (!f->stream.is_open()) f->stream.open(name, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
  }
  if (!f->stream.is_open()) return false;
  // The number is taken only after the open succeeded, so a failed open leaves it free.
  openfiles()[fileno] = std::move(f);
  return true;
}

void compilerfileclose(int32 fileno) { openfiles().erase(fileno); }

void compilerfilecloseall() { openfiles().clear(); }

bool compilerfileisopen(int32 fileno) { return findfile(fileno) != nullptr; }

bool compilerfileeof(int32 fileno) {
  OpenFile *f = findfile(fileno);
  // A number that is not open counts as at its end, so a loop that reads until the end stops.
  if (!f) return true;
  return f->stream.peek() == std::char_traits<char>::eof();
}

// A line ends at CR, LF, CR LF or LF CR; a CHR$(26) ends the input.
std::string compilerfilelineinput(int32 fileno) {
  OpenFile *f = findfile(fileno);
  std::string line;
  if (!f) return line;
  std::fstream &s = f->stream;
  for (;;) {
    int c = s.get();
    if (c == std::char_traits<char>::eof()) break;
    if (c == 26) {
      // Going to the end makes compilerfileeof true from here on, so text after the CHR$(26) is
      // not read as further lines.
      s.seekg(0, std::ios::end);
      break;
    }
    if (c == 13 || c == 10) {
      int d = s.peek();
      // Only a differing second character belongs to the same line end: CR LF is one, while LF LF
      // ends this line and leaves an empty one.
      if ((d == 13 || d == 10) && d != c) s.get();
      break;
    }
    line += (char)c;
  }
  s.clear(s.rdstate() & ~std::ios::failbit);
  return line;
}

void compilerfileprint(int32 fileno, const std::string &text) {
  OpenFile *f = findfile(fileno);
  if (!f) return;
  f->stream << text << "\r\n";
  f->stream.flush();
}

void compilerfileput(int32 fileno, const std::string &bytes) {
  OpenFile *f = findfile(fileno);
  if (!f) return;
  f->stream.write(bytes.data(), (std::streamsize)bytes.size());
  f->stream.flush();
}
