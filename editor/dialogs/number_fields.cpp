// The option dialogs' shared parts: their settings written at fixed places of
// the settings file, and the checks that keep a number field to digits: a length limit, a
// single "0" for a leading zero, and a non-digit either cutting the text or
// emptying it.
#include "editor/dialogs/dialogs.h"

void numberfieldcheck(std::string &text, size_t longest, bool emptyonnondigit, bool digitfirst) {
  if (text.size() > longest) text.resize(longest);
  for (size_t i = 0; i < text.size(); i++) {
    bool nondigit = text[i] < '0' || text[i] > '9';
    bool zero = i == 1 && text[0] == '0';
    if (nondigit && (digitfirst || !zero)) {
      if (emptyonnondigit) text.clear();
      else text.resize(i);
      return;
    }
    if (zero) {
      text = "0";
      return;
    }
  }
}

int32 numberfieldvalue(const std::string &text) {
  int64 v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    if (v > 2147483647) return 2147483647;
  }
  return (int32)v;
}

void writeoptionbytes(int64 position, const std::string &bytes) {
  editorfileopen(OPTIONSFILE, EDITORFILE_BINARY);
  try {
    editorfileput(position, bytes.data(), (int32)bytes.size());
  } catch (...) {
    editorfileclose();
    throw;
  }
  editorfileclose();
}

std::string optionint16(int32 value) { return std::string{(char)(uint8)value, (char)(uint8)(value >> 8)}; }
