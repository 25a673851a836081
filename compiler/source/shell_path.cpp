// Paths as words of the host's command shell.
#include "compiler/source/shell_path.h"
#include "compiler/state/state.h"

std::string quotepath(const std::string &path, const std::string &ostag) {
  if (ostag == "WIN") return "\"" + path + "\"";
  if (ostag != "LNX") return "";
  std::string out = "'";
  for (char ch : path) {
    // Nothing can be escaped between apostrophes, so the quoted stretch is closed, an escaped
    // apostrophe written and a new stretch opened: it's becomes 'it'\''s'.
    if (ch == '\'') out += "'\\''";
    else out += ch;
  }
  return out + "'";
}

std::string quotepath(const std::string &path) { return quotepath(path, compiler.mainmodule.ostag); }
