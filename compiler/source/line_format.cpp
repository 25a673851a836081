// lineformat: the scanning loop, identifiers with their type suffixes, symbols and
// string literals, and the finishing of the line's tokens. Numbers are in number_literals.cpp;
// comments, metacommands, DATA and continuation lines in line_comments.cpp.
#include <string_view>
#include "compiler/source/line_format.h"
#include <cstdio>
#include <cstring>
#include "compiler/source/basic_str.h"
#include "compiler/source/check_interrupt.h"
#include "compiler/source/compile_error.h"
#include "compiler/source/elements.h"
#include "compiler/state/state.h"
#include "compiler/source/line_scan.h"
#include "compiler/source/name_hash.h"
#include "compiler/source/number_text.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

bool LineScan::at3(int64 p, const char *s) const {
  for (int64 k = 0; s[k]; k++)
    if (at(p + k) != (unsigned char)s[k]) return false;
  return true;
}

Token &LineScan::push(TokenKind kind, const std::string &text, int64 column, int64 end) {
  std::vector<Token> &tokens = out.tokens;
  if (!tokens.empty() && lastphysical == physical && lastend == column) tokens.back().touchesnext = true;
  tokens.push_back(maketoken(kind, text, (int32)column));
  lastend = end;
  lastphysical = physical;
  return tokens.back();
}

void LineScan::extend(const std::string &text, int64 end) {
  Token &t = out.tokens.back();
  t.text += text;
  t.upper += bas::ucase(text);
  t.suffix += text;
  lastend = end;
}

namespace {

// Type suffixes after an identifier, longest first where one begins another.
struct IdentifierSuffix {
  const char *found;
  bool digits;  // digits that follow belong to the element
};
const IdentifierSuffix identifiersuffixes[] = {
    {"~&&", false}, {"~%%", false}, {"~%&", false}, {"~&", false}, {"~%", false}, {"~`", true},
    {"%%", false},  {"%&", false},  {"%", false},   {"&&", false}, {"&", false},  {"!", false},
    {"##", false},  {"#", false},   {"$", true},    {"`", true},
};

void scanstring(LineScan &s) {
  std::string text = "\"";
  int64 p = s.i + 1, start = s.i;
  for (int64 j = s.i + 1; j <= s.n - 2; j++) {
    int c = s.at(j);
    if (c == 34) {
      text += s.kepttext(p, j) + "," + integertext((int32)(j - s.i - 1));
      s.i = j + 1;
      s.push(TokenKind::String, text, start, s.i);
      return;
    }
    if (c == 92) {
      text += s.kepttext(p, j - 1) + "\\\\";
      p = j + 1;
    } else if (c <= 31 || c >= 127) {
      char oct[5];
      snprintf(oct, sizeof oct, "\\%03o", c);
      text += s.kepttext(p, j - 1) + oct;
      p = j + 1;
    }
  }
  // No closing quote: the literal runs to the end of the line.
  text += s.kepttext(p, s.n - 2) + "\"," + integertext((int32)(s.n - 2 - s.i));
  s.i = s.n - 1;
  s.push(TokenKind::String, text, start, s.n - 1);
}

void scansymbol(LineScan &s) {
  int c = s.at(s.i), d = s.at(s.i + 1);
  const char *pair = nullptr;
  if (c == '<' && d == '=') pair = "<=";
  else if (c == '<' && d == '>') pair = "<>";
  else if (c == '>' && d == '=') pair = ">=";
  else if (c == '>' && d == '<') pair = "<>";
  else if (c == '=' && d == '>') pair = ">=";
  else if (c == '=' && d == '<') pair = "<=";
  if (pair) {
    s.push(TokenKind::Symbol, pair, s.i, s.i + 2);
    s.i += 2;
    return;
  }
  if (c == '$' && !s.out.tokens.empty()) compileerror("Unexpected character on line");
  s.push(TokenKind::Symbol, std::string(1, (char)c), s.i, s.i + 1);
  s.i++;
}

// Statement keywords that take a file number: reserved, so "PRINT#1" is PRINT
// and the file-number mark, never a DOUBLE variable named PRINT.
bool takesfilenumber(const std::string &word) {
  static const std::string_view words[] = {"PRINT", "INPUT", "WRITE",  "GET",  "PUT",   "CLOSE",
                                           "FIELD", "LOCK",  "UNLOCK", "SEEK", "WIDTH", "AS"};
  for (std::string_view w : words)
    if (word == w) return true;
  return false;
}

// A character that begins a type suffix.
bool issuffixcode(int c) { return c == '$' || c == '%' || c == '&' || c == '!' || c == '#' || c == '~' || c == '`'; }

// A character after a word that makes it part of a name or a reference: a type
// suffix, an array's or a call's bracket, a period, an assignment's "=".
bool continuesname(int c) { return issuffixcode(c) || c == '(' || c == '[' || c == '.' || c == '='; }

// REM from s.i to e is a name, not a comment, as part of a dotted name ("my.rem",
// "rem.count") or with a type suffix ("rem$ = x"). A row of suffix characters
// ("REM####", "REM$$$") and a metacommand ("REM$DYNAMIC") stay comments, and so
// does REM before "=" or "(" ("REM=====", "REM(c)"): alone it is reserved.
bool remisname(const LineScan &s, int64 e) {
  if (s.i > 1 && s.at(s.i - 1) == '.') return true;
  int c = s.at(e + 1);
  if (c == '.') {
    int d = s.at(e + 2);
    return d >= 0 && compiler.identchartable[d] == -1;
  }
  if (c == '$') {
    for (const char *meta : {"$STATIC", "$DYNAMIC", "$INCLUDE"})
      if (s.at3(e + 1, meta)) return false;
  }
  for (const IdentifierSuffix &suffix : identifiersuffixes)
    if (s.at3(e + 1, suffix.found)) return !issuffixcode(s.at(e + 1 + (int64)strlen(suffix.found)));
  return false;
}

// Returns false when the word would be underscores only (then it is a symbol).
bool scanidentifier(LineScan &s) {
  int64 j = s.i;
  while (j < s.n && compiler.identchartable[s.at(j)] == -1) j++;
  int64 e = j - 1;
  while (e >= s.i && s.at(e) == '_') e--;
  if (e < s.i) return false;
  std::string word = s.scantext(s.i, e);
  if (word == "REM"sv && !remisname(s, e)) {
    s.i = e + 1;
    scancomment(s, true);
    return true;
  }
  // DATA with a type suffix, brackets or a period, or after a period, is (part of)
  // the name of a variable, an array or a label ("data$ = x", "pic.data:"); only
  // the word alone starts a DATA statement.
  if (word == "DATA"sv && !continuesname(s.at(e + 1)) && !(s.i > 1 && s.at(s.i - 1) == '.')) {
    s.push(TokenKind::Name, "DATA", s.i, e + 1);
    s.i = e + 1;
    scandata(s);
    return true;
  }
  s.push(TokenKind::Name, s.kepttext(s.i, e), s.i, e + 1);
  int64 l = e - s.i + 1;
  s.i = e + 1;
  if (s.at(s.i) == '#' && s.at(s.i + 1) != '#' && takesfilenumber(word)) return true;
  // A keyword ends before an &H, &O or &B literal written against it ("TO&HA").
  int radix = s.at(s.i + 1);
  if (s.at(s.i) == '&' && (radix == 'H' || radix == 'O' || radix == 'B') && isreservedword(word)) return true;
  for (;;) {
    if (l > 40) compileerror("Identifier longer than 40 character limit");
    for (const IdentifierSuffix &suffix : identifiersuffixes) {
      if (!s.at3(s.i, suffix.found)) continue;
      int64 from = s.i;
      s.i += (int64)strlen(suffix.found);
      if (suffix.digits)
        while (s.i < s.n && isdigitcode(s.at(s.i))) s.i++;
      s.extend(s.scantext(from, s.i - 1), s.i);
      return true;
    }
    if (s.at(s.i) == '.' && isdigitcode(s.at(s.i + 1))) {
      int64 q = s.i + 1;
      while (q < s.n && compiler.identchartable[s.at(q)] == -1) q++;
      q--;
      while (q > s.i + 1 && s.at(q) == '_') q--;
      s.push(TokenKind::Symbol, ".", s.i, s.i + 1);
      s.push(TokenKind::Name, s.kepttext(s.i + 1, q), s.i + 1, q + 1);
      l += q - s.i + 1;
      s.i = q + 1;
      continue;
    }
    return true;
  }
}

// A line that ends in ":" ends with an empty comment mark.
SourceLine finishline(LineScan &s) {
  std::vector<Token> &tokens = s.out.tokens;
  if (!tokens.empty() && tokens.back().text.back() == ':') s.pushmark(TokenKind::Comment, "'");
  if (compiler.debugmode) emit(Fragment::Trace, "lineformat():return:" + elementlist(tokens));
  return compiler.compileerrorflag ? SourceLine() : std::move(s.out);
}

}  // namespace

std::string lineformat(std::string &line) {
  SourceLine source;
  lineformat(line, source);
  return elementlist(source.tokens);
}

void lineformat(std::string &line, SourceLine &source) {
  source = formatline(line);
  if (!source.comment.empty()) compiler.line.commentlayout = source.comment;
}

SourceLine formatline(std::string &line) {
  compiler.line.continued = 0;
  LineScan s;
  for (;;) {
    line += "  ";
    s.ca = line;
    s.a = bas::ucase(line);
    line = s.a;
    s.n = bas::len(s.a);
    s.i = 1;
    // Room for the tokens of a line of ordinary words at once (a token and its
    // blank take three characters or so), where the list grew by steps.
    s.out.tokens.reserve(s.out.tokens.size() + (size_t)s.n / 3 + 4);
    while (s.i < s.n && !s.ended) {
      checkinterrupt();
      int c = s.at(s.i);
      if (c == 34) scanstring(s);
      else if (isdigitcode(c) || (c == '.' && isdigitcode(s.at(s.i + 1)))) scandecimalnumber(s);
      else if (c == '&') scanampersandnumber(s);
      else if (((c >= 'A' && c <= 'Z') || c == '_') && scanidentifier(s)) continue;
      else if (isblankcode(c)) s.i++;
      else if (compiler.symbolchartable[c]) scansymbol(s);
      else if (c == 39) scancomment(s, false);
      else compileerror("Unexpected character on line");
    }
    if (s.ended || !fetchcontinuation(s, line)) break;
  }
  return finishline(s);
}
