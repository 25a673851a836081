// Lexical tests: decimal and unsigned number texts, identifiers and declarable names.
#include "compiler/source/lexical.h"
#include "compiler/state/state.h"

// Each test walks its text once and stops at the first character that breaks a rule. isvalidname
// works on the form that cppname returns, so its length and character rules apply to the C++ name,
// and it needs the character tables in compiler to be filled first. digitsvalue stops at the first
// character that is no digit and returns the value so far.
int32 isdecimaltext(const std::string &text) {
  if (text.empty()) return 0;
  bool point = false;
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '-' && i == 0) continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return 0;
  }
  return 1;
}

int32 isunsignedtext(const std::string &text) {
  if (text.empty()) return 0;
  // A leading zero is refused, yet "0" alone passes.
  if (text.size() > 1 && text[0] == '0') return 0;
  for (char c : text)
    if (c < '0' || c > '9') return 0;
  return -1;
}

int32 isvalididentifier(const std::string &text) {
  if (text.empty()) return 1;
  char c = text[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ? 1 : 0;
}

namespace {

// What a dot is in a C++ identifier (46 being its character code).
const std::string dotform = "__ASCII_CHR_046__";

}  // namespace

std::string cppname(const std::string &name) {
  size_t p = name.find('.');
  if (p == std::string::npos) return name;
  std::string out = name.substr(0, p);
  for (; p < name.size(); p++) {
    if (name[p] == '.') out += dotform;
    else out += name[p];
  }
  return out;
}

int32 isvalidname(const std::string &written) {
  std::string name = cppname(written);
  int64 l = (int64)name.size();
  if (l == 0) return 0;
  if (l > 40) {
    // The C++ form of a dot has 17 characters, so taking off 16 leaves each dot counting as one.
    for (size_t p = name.find(dotform); p != std::string::npos; p = name.find(dotform, p + dotform.size())) l -= 16;
    if (l > 40) return 0;
  }
  if (name.size() > 1 && name[0] == '_' && name[1] != '_') return 0;
  bool letter = false, underscore = false;
  for (unsigned char c : name) {
    if (compiler.identchartable[c] == 0) return 0;
    if (compiler.digitchartable[c]) {
      underscore = false;
      if (!letter) return 0;
    } else if (c == '_') {
      underscore = true;
    } else {
      letter = true;
      underscore = false;
    }
  }
  // A name may not end in "_", and one without a letter fails here or at its first digit.
  return underscore ? 0 : 1;
}

uint64 digitsvalue(const std::string &digits) {
  uint64 v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    uint64 d = (uint64)(c - '0');
    // Tested before multiplying, since v * 10 + d would wrap: after 1844674407370955161 a 5 still
    // fits, a 6 saturates.
    if (v > (UINT64_MAX - d) / 10) return UINT64_MAX;
    v = v * 10 + d;
  }
  return v;
}
