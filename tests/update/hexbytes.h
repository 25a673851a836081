// Byte strings written and shown as blank-separated hexadecimal pairs ("01 02 61").
#pragma once
#include <cstdio>
#include <sstream>
#include <string>

// Keeps exact bytes readable in test tables: hexbytes accepts either letter case, but showhex
// writes uppercase pairs, so expected text such as "0A FF" must be uppercase.
inline std::string hexbytes(const std::string &text) {
  std::istringstream in(text);
  std::string out, pair;
  while (in >> pair) out.push_back((char)std::stoi(pair, nullptr, 16));
  return out;
}

inline std::string showhex(const std::string &bytes) {
  std::string out;
  char pair[4];
  for (unsigned char b : bytes) {
    snprintf(pair, sizeof pair, "%02X", b);
    if (!out.empty()) out += ' ';
    out += pair;
  }
  return out;
}
