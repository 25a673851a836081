// The scan state that the branches of lineformat share (internal to compiler/source).
#pragma once
#include <string>
#include "runtime/base/types.h"

struct LineScan {
  std::string a;       // scan text: the line, two guard blanks, upper case
  std::string ca;      // kept-case text at the same positions
  std::string out;     // the element list under construction, starting with a separator
  int64 i = 1;         // 1-based position in a
  int64 n = 0;         // length of a
  std::string sep;     // compiler.elementseparator
  bool ended = false;  // a comment or metacommand ended the scan

  // The code at a 1-based position of the scan text, -1 outside it.
  int at(int64 p) const { return p >= 1 && p <= n ? (unsigned char)a[(size_t)p - 1] : -1; }
  // Text of the scan (or kept-case) text from p1 to p2, both included.
  std::string scantext(int64 p1, int64 p2) const {
    return p2 < p1 ? "" : a.substr((size_t)p1 - 1, (size_t)(p2 - p1 + 1));
  }
  std::string kepttext(int64 p1, int64 p2) const {
    return p2 < p1 ? "" : ca.substr((size_t)p1 - 1, (size_t)(p2 - p1 + 1));
  }
  bool at3(int64 p, const char *s) const;  // the characters at p equal s
};

inline bool isdigitcode(int c) { return c >= '0' && c <= '9'; }
inline bool isblankcode(int c) { return c == ' ' || c == 9; }

// Branches of lineformat.
void scandecimalnumber(LineScan &s);
void scanampersandnumber(LineScan &s);
void scancomment(LineScan &s, bool rem);
void scandata(LineScan &s);
// End of the scan text: true when a continuation line was fetched into line.
bool fetchcontinuation(LineScan &s, std::string &line);
