// 1-based string helpers with BASIC semantics; see basic_str.h.
#include "compiler/source/basic_str.h"

namespace bas {

std::string left(const std::string &s, int64 n) {
  if (n < 1) return "";
  // The test above leaves n positive, so the cast to unsigned can't turn a negative count into a
  // huge one.
  if ((uint64)n >= s.size()) return s;
  return s.substr(0, (size_t)n);
}

std::string right(const std::string &s, int64 n) {
  if (n < 1) return "";
  if ((uint64)n >= s.size()) return s;
  return s.substr(s.size() - (size_t)n);
}

std::string mid(const std::string &s, int64 start) {
  if (start < 1) start = 1;
  // Without this test a start more than one past the end would make substr throw.
  if ((uint64)start > s.size()) return "";
  return s.substr((size_t)start - 1);
}

std::string mid(const std::string &s, int64 start, int64 n) {
  if (n < 1) return "";
  if (start < 1) start = 1;
  if ((uint64)start > s.size()) return "";
  // A raised start does not shorten n: mid("abc", -1, 2) gives "ab". substr clips a count that
  // runs past the end, so mid("abc", 2, 9) gives "bc".
  return s.substr((size_t)start - 1, (size_t)n);
}

int64 instr(const std::string &s, const std::string &find) { return instr(1, s, find); }

int64 instr(int64 start, const std::string &s, const std::string &find) {
  if (start < 1) start = 1;
  if ((uint64)start > s.size() + 1) return 0;
  if (find.empty()) return (uint64)start <= s.size() ? start : 0;
  size_t p = s.find(find, (size_t)start - 1);
  return p == std::string::npos ? 0 : (int64)p + 1;
}

int64 instrrev(const std::string &s, const std::string &find) { return instrrev(0, s, find); }

int64 instrrev(int64 start, const std::string &s, const std::string &find) {
  // With an empty text, s.size() - 1 below would wrap around.
  if (s.empty() || find.size() > s.size()) return 0;
  size_t from;
  if (start < 1 || (uint64)start > s.size()) from = s.size() - 1;
  else from = (size_t)start - 1;
  // rfind limits where the match begins, not where it ends: in "abab", start 3 finds "ab" at 3,
  // though it ends at 4, and start 2 finds it at 1.
  size_t p = s.rfind(find, from);
  return p == std::string::npos ? 0 : (int64)p + 1;
}

int asc(const std::string &s, int64 pos) {
  if (pos < 1 || (uint64)pos > s.size()) return -1;
  // The cast keeps codes 128 to 255 positive, so no character can be mistaken for the -1 above.
  return (unsigned char)s[(size_t)pos - 1];
}

// Only the low eight bits of code count: 321 gives "A", as 65 does.
std::string chr(int code) { return std::string(1, (char)(unsigned char)code); }

std::string space(int64 n) { return n < 1 ? std::string() : std::string((size_t)n, ' '); }

std::string repeat(int64 n, char c) { return n < 1 ? std::string() : std::string((size_t)n, c); }

std::string ucase(const std::string &s) {
  std::string r = s;
  for (char &c : r)
    if (c >= 'a' && c <= 'z') c = (char)(c - 32);
  return r;
}

std::string lcase(const std::string &s) {
  std::string r = s;
  for (char &c : r)
    if (c >= 'A' && c <= 'Z') c = (char)(c + 32);
  return r;
}

std::string ltrim(const std::string &s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') i++;
  // i is at most s.size(), where substr still gives "", so a text of blanks ends up empty.
  return s.substr(i);
}

std::string rtrim(const std::string &s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') n--;
  return s.substr(0, n);
}

}  // namespace bas
