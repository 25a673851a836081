// Whole files as text, for tests that compare what a program or the compiler wrote.
#pragma once
#include <string>

// The bytes of the file at path; "" when it cannot be read.
std::string read_file(const std::string &path);
// Writes bytes as the whole content of the file at path; false on failure.
bool write_file(const std::string &path, const std::string &bytes);
