// Whole files as text.
#include "tests/support/file_text.h"
#include <fstream>
#include <sstream>

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
