// Whole files as text.
#include "tests/support/file_text.h"
#include <fstream>
#include <sstream>

// Moves whole files in and out of strings in binary mode, so line ends stay as they are.
std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool write_file(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  // Closing flushes the buffer, so a late write error still shows in fail().
  out.close();
  return !out.fail();
}
