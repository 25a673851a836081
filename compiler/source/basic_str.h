// 1-based string helpers with BASIC semantics (MID$, INSTR, LEFT$ ...) for the
// compiler and the editor. None of them throws: positions outside the text give
// the empty text or 0, as the BASIC functions do.
#pragma once
#include <string>
#include "runtime/base/types.h"

namespace bas {

// LEFT$, RIGHT$; a count below 1 gives "".
std::string left(const std::string &s, int64 n);
std::string right(const std::string &s, int64 n);
// MID$(s, start[, n]): from 1-based start; a start below 1 counts from 1.
std::string mid(const std::string &s, int64 start);
std::string mid(const std::string &s, int64 start, int64 n);
// INSTR([start,] s, find): 1-based position of find at or after start, 0 when none.
// An empty find gives start when start lies within the text (or 1 past its end).
int64 instr(const std::string &s, const std::string &find);
int64 instr(int64 start, const std::string &s, const std::string &find);
// _INSTRREV: the last occurrence that starts at or before start (0 = from the end).
int64 instrrev(const std::string &s, const std::string &find);
int64 instrrev(int64 start, const std::string &s, const std::string &find);
// ASC(s, pos): the code at a 1-based position, -1 outside the text.
int asc(const std::string &s, int64 pos = 1);
// CHR$, SPACE$, STRING$.
std::string chr(int code);
std::string space(int64 n);
std::string repeat(int64 n, char c);
// UCASE$ and LCASE$ change only the letters a-z / A-Z.
std::string ucase(const std::string &s);
std::string lcase(const std::string &s);
// LTRIM$ and RTRIM$ remove blanks (code 32) only.
std::string ltrim(const std::string &s);
std::string rtrim(const std::string &s);
inline int64 len(const std::string &s) { return (int64)s.size(); }
// A fixed-width field is blank when it is empty or starts with a blank.
inline bool isblank(const std::string &s) { return s.empty() || s[0] == ' '; }
// Values of fixed-width fields compare after their trailing blanks are removed.
inline size_t trimmedsize(const std::string &s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') n--;
  return n;
}
inline bool fieldequal(const std::string &a, const std::string &b) {
  size_t n = trimmedsize(a);
  return n == trimmedsize(b) && a.compare(0, n, b, 0, n) == 0;
}

}  // namespace bas
