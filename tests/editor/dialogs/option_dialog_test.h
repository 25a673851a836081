// The option dialogs' test set-up: a settings file of distinct bytes, readers
// of what was stored, and key lists where a longer text stands for its keys.
#pragma once
#include <fstream>
#include <sstream>
#include "editor/harness/dialog_test.h"

class OptionDialogTest : public DialogTest {
 protected:
  std::string options;
  void SetUp() override {
    DialogTest::SetUp();
    for (int i = 0; i < 1100; i++) options += (char)(i * 7 + 3);
    std::ofstream("internal/temp/options.bin", std::ios::binary) << options;
    setlines(std::vector<std::string>(40, "x"));
    ed.settings.undolimit = 100;
    ed.settings.autospacing = 1, ed.settings.autoindent = 1, ed.settings.indentsize = 4;
  }
  static std::string read(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string stored() { return read("internal/temp/options.bin"); }
  // The settings file as it should be with bytes put at a 1-based position.
  std::string with(int64 position, const std::string &bytes) {
    std::string s = options;
    s.replace((size_t)position - 1, bytes.size(), bytes);
    return s;
  }
};

inline std::string repeat(int n, const std::string &k) {
  std::string s;
  for (int i = 0; i < n; i++) s += k;
  return s;
}

inline std::vector<std::string> split(std::vector<std::string> parts) {
  std::vector<std::string> k;
  for (const std::string &p : parts) {
    if (p.size() > 1 && p[0] != '\0') {
      for (char c : p) k.push_back(std::string(1, c));
    } else {
      k.push_back(p);
    }
  }
  return k;
}
