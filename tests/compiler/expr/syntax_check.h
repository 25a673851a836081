// g++ -fsyntax-only over a generated C++ file, against the runtime's public headers.
#pragma once
#include <cstdio>
#include <string>

// The exit status of the check; output receives the compiler's messages.
inline int syntaxcheck(const std::string &path, std::string &output) {
  std::string cmd = "g++ -std=c++17 -fsyntax-only -I'" + std::string(ZELV_SOURCE_DIR) + "' '" + path + "' 2>&1";
  FILE *pipe = popen(cmd.c_str(), "r");
  if (!pipe) return -1;
  output.clear();
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) output += buf;
  return pclose(pipe);
}
