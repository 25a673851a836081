// The scan state that the branches of lineformat share (internal to compiler/source).
#pragma once
#include <string>
#include <string_view>
#include "compiler/source/tokens.h"
#include "runtime/base/types.h"

struct LineScan {
  std::string a;       // scan text: the line, two guard blanks, upper case
  std::string ca;      // kept-case text at the same positions
  SourceLine out;      // the line's tokens so far
  int64 i = 1;         // 1-based position in a
  int64 n = 0;         // length of a
  bool ended = false;  // a comment or metacommand ended the scan
  int32 physical = 0;  // the physical line being read (0 for the first)

  // Appends a token that covers the positions from column to end (exclusive).
  Token &push(TokenKind kind, const std::string &text, int64 column, int64 end);
  // Appends a token the formatter adds, which stands nowhere in the line (column 0).
  void pushmark(TokenKind kind, const std::string &text) { push(kind, text, 0, 0); }
  // Extends the last token by text written up to end (a type suffix).
  void extend(const std::string &text, int64 end);
  // The last token is the word (upper case) given.
  bool lastis(std::string_view upper) const { return !out.tokens.empty() && out.tokens.back().upper == upper; }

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

 private:
  int64 lastend = 0;  // where the last token ends, for touchesnext
  int32 lastphysical = 0;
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
