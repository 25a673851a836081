// lineformat's text that does not become ordinary elements: comments and their
// layout text, the $STATIC, $DYNAMIC and $INCLUDE metacommands, DATA statements
// (their bytes go to the DATA file, the list carries them hex-coded) and lines
// that end with "_" and continue on the next physical line.
#include "compiler/source/basic_str.h"
#include "compiler/source/compile_error.h"
#include "compiler/state/state.h"
#include "compiler/source/editor_requests.h"
#include "compiler/source/files.h"
#include "compiler/source/line_scan.h"
#include "compiler/source/source_reader.h"

namespace {

constexpr int32 DATAFILE = 16;

// Recognises the commands in rest, which is upper case, and takes the file name from restkept,
// where letters keep their case, so both must have the same offsets. Nothing is carried out here:
// the requests are left in compiler.pass. Of several $STATIC and $DYNAMIC the last one wins.
void scanmetacommands(const std::string &rest, const std::string &restkept) {
  const std::string bad = "Expected $INCLUDE:'filename'";
  int mode = 0;
  int64 x = 1, l = bas::len(rest);
  auto at = [&](int64 p) { return p >= 1 && p <= l ? (unsigned char)rest[(size_t)p - 1] : -1; };
  while (x <= l) {
    if (at(x) != '$') {
      x++;
      continue;
    }
    bool isstatic = bas::mid(rest, x, 7) == "$STATIC", isdynamic = bas::mid(rest, x, 8) == "$DYNAMIC";
    if (isstatic || isdynamic) {
      mode = isstatic ? 1 : 2;
      x = bas::instr(x + 1, rest, "$");
      if (!x) break;
      continue;
    }
    if (bas::mid(rest, x, 8) == "$INCLUDE") {
      int64 y = x + 8;
      while (isblankcode(at(y))) y++;
      if (at(y) != ':') compileerror(bad);
      y++;
      while (isblankcode(at(y))) y++;
      if (at(y) != '\'') compileerror(bad);
      int64 close = bas::instr(y + 1, rest, "'");
      if (!close) compileerror(bad);
      // With $INCLUDE:'a.bi' at x = 1 the opening quote is at y = 10 and close is 15, so four
      // characters from 11 are taken.
      std::string name = bas::mid(restkept, y + 1, close - y - 1);
      if (name.empty()) compileerror(bad);
      compiler.pass.includerequested = name;
      // Text after the file name is not scanned, but a $STATIC or $DYNAMIC before it still takes
      // effect below.
      break;
    }
    x++;
  }
  if (mode == 1) compiler.pass.staticrequested = 1;
  if (mode == 2) compiler.pass.dynamicrequested = 1;
}

// The low half of a byte comes first: "A" (hex 41) becomes "14".
std::string hexbytes(const std::string &bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string h;
  for (unsigned char b : bytes) {
    h += digits[b & 15];
    h += digits[b >> 4];
  }
  return h;
}

}  // namespace

void scancomment(LineScan &s, bool rem) {
  std::string &comment = s.out.comment;
  if (rem) {
    if (s.lastis("THEN")) s.pushmark(TokenKind::Comment, "'");
    comment = "REM";
  } else {
    comment = "'";
    s.i++;
  }
  // Set before the early returns, so that formatline asks for no continuation: a comment that ends
  // in "_" stays on its line.
  s.ended = true;
  if (s.i >= s.n) return;
  std::string rest = s.a.substr((size_t)s.i - 1), restkept = s.ca.substr((size_t)s.i - 1);
  comment += restkept;
  size_t blanks = rest.find_first_not_of(' ');
  if (blanks == std::string::npos) return;
  rest.erase(0, blanks);
  restkept.erase(0, blanks);
  if (rest[0] != '$') return;
  scanmetacommands(rest, restkept);
}

// Takes one item per turn of the outer loop. p1 and p2 hold its first and last non-blank columns,
// so outer blanks drop out, while commas and colons inside a quoted item stay. In a prepass the
// items are still checked, but no byte is written and no element added.
void scandata(LineScan &s) {
  const bool writing = compiler.pass.prepassactive == 0;
  std::string bytes;
  int64 p1 = 0, p2 = 0, first = 0;
  bool started = false, inquotes = false, commaexpected = false;
  for (;;) {
    bool last = true;
    while (s.i < s.n) {
      int c = s.at(s.i);
      if (isblankcode(c) && !started) {
        s.i++;
        continue;
      }
      if (c == ':' && !inquotes) break;
      if (c == ',' && !inquotes) {
        last = false;
        break;
      }
      if (commaexpected && !isblankcode(c)) compileerror("Expected , after quoted string in DATA statement");
      if (c == 34) {
        if (inquotes) {
          commaexpected = true;
          inquotes = false;
        }
        if (!started) inquotes = true;
      }
      started = true;
      if (p1 == 0) p1 = p2 = s.i;
      if (first == 0) first = s.i;
      if (!isblankcode(c)) p2 = s.i;
      s.i++;
    }
    if (writing) {
      if (p1) bytes += s.kepttext(p1, p2);
      if (inquotes) bytes += "\"";
      bytes += ",";
    }
    if (last) break;
    p1 = p2 = 0;
    started = inquotes = commaexpected = false;
    s.i++;
  }
  std::string hex;
  if (writing) {
    compilerfileput(DATAFILE, bytes);
    compiler.pass.databytecount += (int32)bytes.size();
    // DATA 1, "a,b" writes 1,"a,b", to the file. The element leaves out the last comma, so a bare
    // DATA, whose only byte is that comma, gets none.
    hex = hexbytes(bytes.substr(0, bytes.size() - 1));
  }
  if (!hex.empty()) s.push(TokenKind::DataText, "_" + hex, first, s.i);
}

// The "_" is removed even when no further line follows; false then ends the statement. A DATA
// element begins with "_" but ends in a hex digit, so it never asks for a continuation.
bool fetchcontinuation(LineScan &s, std::string &line) {
  std::vector<Token> &tokens = s.out.tokens;
  if (tokens.empty() || tokens.back().text.back() != '_') return false;
  compiler.line.continued = 1;
  compiler.line.layout.clear();
  Token &last = tokens.back();
  last.text.pop_back();
  last.upper.pop_back();
  if (last.text.empty()) tokens.pop_back();
  if (!tokens.empty()) tokens.back().touchesnext = false;
  int32 level = compiler.pass.includelevel;
  if (level == 0) {
    if (compiler.linefed) {
      line = compiler.continuationline ? compiler.continuationline() : std::string();
      if (line.empty()) return false;
    } else {
      line = nextsourceline();
      if (line == "\r") return false;
    }
    auto first = compiler.pass.continuedfrom.find(compiler.pass.sourceline);
    int32 from = first == compiler.pass.continuedfrom.end() ? compiler.pass.sourceline : first->second;
    compiler.pass.continuedfrom[++compiler.pass.sourceline] = from;
    s.physical = ++s.out.continuations;
    return true;
  }
  if (compilerfileeof(level + 99)) return false;
  line = compilerfilelineinput(level + 99);
  if ((size_t)level < compiler.pass.includelinenumber.size()) compiler.pass.includelinenumber[level]++;
  s.physical = ++s.out.continuations;
  return true;
}
