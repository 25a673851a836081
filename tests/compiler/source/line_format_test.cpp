// lineformat golden tables: element lists, layout text and errors of whole lines,
// every row of the number-literal table, comments, metacommands and DATA.
#include <gtest/gtest.h>
#include <initializer_list>
#include "compile_start.h"

namespace {

// The tests here are tables: a row holds a source line with the element list, error and comment
// text expected from it, and check runs lineformat on it and compares. Elements are joined by a
// carriage return, which L adds when building the expected list and show replaces when a failure
// is printed. The metacommand table has its own loop, since its results are requests left in
// compiler.pass. Rows of a test run in order after a single startcompile, so whatever a row could
// leave behind for the next is cleared before it runs.
const std::string SEP = "\r";

// Joins the elements with SEP between neighbours: {"a", "<=", "b"} gives a, SEP, "<=", SEP, b. The
// address comparison singles out the first element by position, so an empty first element is still
// followed by a separator.
std::string L(std::initializer_list<std::string> elements) {
  std::string r;
  for (const std::string &e : elements) r += (r.empty() && &e == elements.begin() ? "" : SEP) + e;
  return r;
}

// Shows a list with visible separators for failure messages.
std::string show(const std::string &list) {
  std::string r;
  // A raw carriage return would send a terminal back to the line start and hide part of the
  // message.
  for (char c : list) r += c == '\r' ? std::string(" | ") : std::string(1, c);
  return r;
}

// The last two members have defaults, so a plain row needs just the line and its elements. A row
// with an error leaves elements empty, and check does not look at them.
struct Row {
  std::string line;
  std::string elements;
  std::string error = "";
  std::string commentlayout = "";
};

// Compares the error first, and the elements and comment text only when the row expects no error,
// since a line that fails returns no list.
void check(const Row &r) {
  // Emptied so that a row without a comment cannot pass or fail on the text of an earlier one.
  compiler.line.commentlayout.clear();
  // The marker stays in place if lineformat raises an error, so an unexpected failure cannot look
  // like an empty list.
  std::string line = r.line, got = "<error>";
  std::string error = compileerrorof([&] { got = lineformat(line); });
  EXPECT_EQ(error, r.error) << "line: " << r.line;
  if (r.error.empty()) {
    EXPECT_EQ(show(got), show(r.elements)) << "line: " << r.line;
    EXPECT_EQ(compiler.line.commentlayout, r.commentlayout) << "line: " << r.line;
  }
}

// String elements are escaped for output and followed by the count of source bytes: "a\b" becomes
// "a\\b",3, and a tab and byte C8 become \011 and \310 yet count one each. An unclosed string
// keeps its trailing blanks, so "open end" with two blanks counts 10. Reversed relations are put
// in one order: =< becomes <=, and >< becomes <>.
TEST(LineFormat, Lines) {
  startcompile();
  const std::string TAB = "\t";
  // The 40-character limit covers the whole dotted name: 38 letters plus ".5" is exactly 40 and
  // passes, while ".5.6" makes 42 and fails. A comment alone on a line gives no elements, but REM
  // after a colon or THEN leaves a "'" element, whereas a quote comment after THEN leaves none. An
  // underscore at the end of a comment is part of its text and continues nothing. ELSE before a
  // decimal number gains a GOTO; before &H10 it does not.
  Row rows[] = {
      {"", ""},
      {"   ", ""},
      {"' just a comment", "", "", "' just a comment  "},
      {"PRINT \"a\\b\"", L({"PRINT", "\"a\\\\b\",3"})},
      {"x$ = \"A" + TAB + "\xc8z\"", L({"x$", "=", "\"A\\011\\310z\",4"})},
      {"s = \"open end  ", L({"s", "=", "\"open end  \",10"})},
      {"a<=b", L({"a", "<=", "b"})},
      {"a=<b", L({"a", "<=", "b"})},
      {"a><b", L({"a", "<>", "b"})},
      {"a=>b", L({"a", ">=", "b"})},
      {"a<>b >= c", L({"a", "<>", "b", ">=", "c"})},
      {"a.5", L({"a", ".", "5"})},
      {"x.y", L({"x", ".", "y"})},
      {"abc$10", L({"abc$10"})},
      {"n%%5", L({"n%%", "5"})},
      {"a~%& b%& c~` d`12 e## f~&&", L({"a~%&", "b%&", "c~`", "d`12", "e##", "f~&&"})},
      {"a~x", "", "Unexpected character on line"},
      {"a_ b", L({"a", "_", "b"})},
      {"__ x", L({"_", "_", "x"})},
      {"_title", L({"_title"})},
      {"a__b_ =", L({"a__b", "_", "="})},
      {"~", "", "Unexpected character on line"},
      {"!", "", "Unexpected character on line"},
      {"x = \x80", "", "Unexpected character on line"},
      {"$dynamic", L({"$", "dynamic"})},
      {"a $", "", "Unexpected character on line"},
      {"start:", L({"start", ":", "'"})},
      {"Print X: rem note", L({"Print", "X", ":", "'"}), "", "REM note  "},
      {"REMARK = 1", L({"REMARK", "=", "1"})},
      // REM with a type suffix or in a dotted name is a name, not a comment.
      {"rem$ = \"x\"", L({"rem$", "=", "\"x\",1"})},
      {"PRINT LEN(Rem$); rem$", L({"PRINT", "LEN", "(", "Rem$", ")", ";", "rem$"})},
      {"x = 1: rem$(2) = y$", L({"x", "=", "1", ":", "rem$", "(", "2", ")", "=", "y$"})},
      {"my.rem = 1", L({"my", ".", "rem", "=", "1"})},
      {"rem.count = 2", L({"rem", ".", "count", "=", "2"})},
      {"REM% = 3", L({"REM%", "=", "3"})},
      {"IF x THEN rem$ = \"y\"", L({"IF", "x", "THEN", "rem$", "=", "\"y\",1"})},
      {"later.rem: REM note", L({"later", ".", "rem", ":", "'"}), "", "REM note  "},
      // REM before any other text, a row of suffix characters included, is a comment.
      {"REM", "", "", "REM  "},
      {"REM====== title", "", "", "REM====== title  "},
      {"REM(c) 1991", "", "", "REM(c) 1991  "},
      {"REM#### x", "", "", "REM#### x  "},
      {"rem$$$", "", "", "REM$$$  "},
      {"REM!!! y$ = 1", "", "", "REM!!! y$ = 1  "},
      {"REM... z", "", "", "REM... z  "},
      {"REM~~~", "", "", "REM~~~  "},
      {"REM____", "", "", "REM____  "},
      {"?a;b,", L({"?", "a", ";", "b", ","})},
      // A file-number statement word takes no "#" suffix: the "#" is the mark.
      {"PRINT#1, x#", L({"PRINT", "#", "1", ",", "x#"})},
      {"line input#2,a$", L({"line", "input", "#", "2", ",", "a$"})},
      {"Close#1:get#1,,r:lock#1", L({"Close", "#", "1", ":", "get", "#", "1", ",", ",", "r", ":", "lock", "#", "1"})},
      {"OPEN f$ FOR OUTPUT AS#3", L({"OPEN", "f$", "FOR", "OUTPUT", "AS", "#", "3"})},
      {"?#1,x", L({"?", "#", "1", ",", "x"})},
      {"PRINTS#1 PRINT## z", L({"PRINTS#", "1", "PRINT##", "z"})},
      {std::string(40, 'q'), L({std::string(40, 'q')})},
      {std::string(41, 'q'), "", "Identifier longer than 40 character limit"},
      {std::string(38, 'q') + ".5", L({std::string(38, 'q'), ".", "5"})},
      {std::string(38, 'q') + ".5.6", "", "Identifier longer than 40 character limit"},
      {"a.5%", L({"a", ".", "5%"})},
      {"IF x THEN REM note", L({"IF", "x", "THEN", "'"}), "", "REM note  "},
      {"if x then rem", L({"if", "x", "then", "'"}), "", "REM  "},
      {"IF x THEN ' note", L({"IF", "x", "THEN"}), "", "' note  "},
      {"PRINT 1 'x _", L({"PRINT", "1"}), "", "'x _  "},
      {"ELSE 100", L({"ELSE", "GOTO", "100"})},
      {"else 100", L({"else", "GOTO", "100"})},  // lower case jumps too
      {"Else 7", L({"Else", "GOTO", "7"})},
      {"ELSE &H10", L({"ELSE", "16%,&H10%"})},
      // A keyword ends before a radix literal against it; a name keeps its & suffix.
      {"FOR I=1TO&HA", L({"FOR", "I", "=", "1", "TO", "10%,&HA%"})},
      {"b = 3 and&o7", L({"b", "=", "3", "and", "7%,&O7%"})},
      {"x = 6 XOR&B11", L({"x", "=", "6", "XOR", "3%,&B11%"})},
      {"n& = total&", L({"n&", "=", "total&"})},
  };
  for (const Row &r : rows) check(r);
}

TEST(LineFormat, ArgumentHoldsScanText) {
  startcompile();
  std::string line = "print \"Hi\"";
  lineformat(line);
  // The scan text is the whole line in upper case, quoted text included, with two blanks added.
  // Callers that still need the source line must keep a copy.
  EXPECT_EQ(line, "PRINT \"HI\"  ");
  std::string bad = "x ~";
  compileerrorof([&] { lineformat(bad); });
  // The argument is rewritten before scanning starts, so it is changed even when the line fails.
  EXPECT_EQ(bad, "X ~  ");
}

// Every row of the literal table (the mend: 300%% is an error, not 44).
TEST(LineFormat, NumberLiterals) {
  startcompile();
  // An element is the normalised value, a comma, then the literal as typed in upper case; a plain
  // integer has no second part. The exponent letter carries the type: 1234567.0 stays E,
  // 12345678.5 needs D and 12345678901234567.0 needs F. Radix literals are read as bit patterns of
  // the smallest fitting size, and a minus sign is an element of its own: &H8000 fills 16 bits and
  // gives "-" and 32768%, while &H10000 moves on to &. With a bit width, &B101`3 is 5 - 8 = -3.
  // Leading zeros do not widen the type, so &H00000001 is still a % value.
  Row rows[] = {
      {"007", L({"7"})},
      {"0", L({"0"})},
      {"000", L({"0"})},
      {"1.50", L({"1.5E+0,1.50"})},
      {"5.", L({"5.0E+0,5."})},
      {".5", L({"0.5E+0,.5"})},
      {"1234567.0", L({"1234567.0E+0,1234567.0"})},
      {"12345678.5", L({"12345678.5D+0,12345678.5"})},
      {".00123", L({"0.00123E+0,.00123"})},
      {"1e5", L({"1.0E+5,1E5"})},
      {"2.5D-3", L({"2.5D-3,2.5D-3"})},
      {"1E-0", L({"1.0E+0,1E-0"})},
      {"1E", L({"1.0E+0,1E"})},
      {"10!", L({"10E+0,10!"})},
      {"1.5#", L({"1.5D+0,1.5#"})},
      {"10##", L({"10F+0,10##"})},
      {"10&", L({"10&,10&"})},
      {"300%%", "", "Overflow"},
      {"&HFF", L({"255%,&HFF%"})},
      {"&H8000", L({"-", "32768%,&H8000%"})},
      {"&H10000", L({"65536&,&H10000&"})},
      {"&H80000000", L({"-", "2147483648&,&H80000000&"})},
      {"&HFFFFFFFFFFFFFFFF", L({"-", "1&&,&HFFFFFFFFFFFFFFFF&&"})},
      {"&H8000000000000000", L({"-", "9223372036854775808&&,&H8000000000000000&&"})},
      {"&H00000001", L({"1%,&H00000001%"})},
      {"&O177777", L({"-", "1%,&O177777%"})},
      {"&O200000", L({"65536&,&O200000&"})},
      {"&HFF~%%", L({"255~%%,&HFF~%%"})},
      {"&H1FF~%%", L({"511~%%,&H1FF~%%"})},
      {"&HFF%%", L({"-", "1%%,&HFF%%"})},
      {"&H", L({"0%,&H%"})},
      {"&HG", L({"0%,&H%", "G"})},
      {"12345678901234567", L({"12345678901234567"})},
      {"12345678901234567.0", L({"12345678901234567.0F+0,12345678901234567.0"})},
      {"1234567890123456.0", L({"1234567890123456.0D+0,1234567890123456.0"})},
      // E numbers beyond SINGLE's range become DOUBLE or _FLOAT.
      {"1.0E-50", L({"1.0D-50,1.0E-50"})},
      {"1E+300", L({"1.0D+300,1E+300"})},
      {"4E38", L({"4.0D+38,4E38"})},
      {"3E38", L({"3.0E+38,3E38"})},
      {"1E-38", L({"1.0D-38,1E-38"})},
      {"2E-38", L({"2.0E-38,2E-38"})},
      {"1E5000", L({"1.0F+5000,1E5000"})},
      {"0E-99", L({"0.0E-99,0E-99"})},
      {".00000000000000000000000000000000000000001",
       L({"0.00000000000000000000000000000000000000001D+0,.00000000000000000000000000000000000000001"})},
      {"0`", L({"0`1,0`"})},
      {"1`08", L({"1`8,1`08"})},
      {"3~`2", L({"3~`2,3~`2"})},
      {"&B101`3", L({"-", "3`3,&B101`3"})},
      {"&H1~`", L({"1~`1,&H1~`1"})},
      {"&H5`0", "", "Overflow"},
      {"&H0`0", L({"0`0,&H0`0"})},
      {"&O7777777777777777777777", "", "Overflow"},
      {"&O1777777777777777777777", L({"-", "1&&,&O1777777777777777777777&&"})},
      {"&O37777777777", L({"-", "1&,&O37777777777&"})},
      {"&O47777777777", L({"5368709119&&,&O47777777777&&"})},
      {"&H" + std::string(17, '1'), "", "Overflow"},
      {"&B" + std::string(65, '1'), "", "Overflow"},
      {"&B" + std::string(64, '1'), L({"-", "1&&,&B" + std::string(64, '1') + "&&"})},
      {"&H1FFFF%", "", "Overflow"},
      {"&H100%%", "", "Overflow"},
      {"10%&", "", "Cannot use _OFFSET symbols after numbers"},
      {"10~%&", "", "Cannot use _OFFSET symbols after numbers"},
      {"&H1%&", "", "Cannot use _OFFSET symbols after numbers"},
      {"1.5%", "", "Unexpected character on line"},
      {"1.5&", "", "Expected &H... or &O..."},
      {"1E5#", L({"1.0E+5,1E5", "#"})},
      {"1E5!", "", "Unexpected character on line"},
      {"&X1", "", "Expected &H... or &O..."},
      {"1.2.3", L({"1.2E+0,1.2", "0.3E+0,.3"})},
  };
  for (const Row &r : rows) check(r);
}

// Decimal integers are checked against their suffix as &-literals are.
TEST(LineFormat, DecimalSuffixRange) {
  startcompile();
  // The minus sign is a separate element, so a signed literal is checked by magnitude alone and
  // may reach that of the smallest value: 128%% passes and 129%% overflows. Unsigned suffixes stop
  // at the largest value, 255 for ~%%. Bit widths follow the same rule: three signed bits hold -4
  // to 3, so 4`3 passes and 5`3 fails, while ~`3 allows up to 7. A bare ` means a width of one
  // bit, written out as `1 in the value part.
  Row rows[] = {
      {"127%%", L({"127%%,127%%"})},
      {"-128%%", L({"-", "128%%,128%%"})},  // the magnitude of the smallest value
      {"129%%", "", "Overflow"},
      {"255~%%", L({"255~%%,255~%%"})},
      {"256~%%", "", "Overflow"},
      {"32767%", L({"32767%,32767%"})},
      {"32768%", L({"32768%,32768%"})},
      {"32769%", "", "Overflow"},
      {"65535~%", L({"65535~%,65535~%"})},
      {"2147483647&", L({"2147483647&,2147483647&"})},
      {"2147483649&", "", "Overflow"},
      {"4294967295~&", L({"4294967295~&,4294967295~&"})},
      {"4294967296~&", "", "Overflow"},
      {"9223372036854775807&&", L({"9223372036854775807&&,9223372036854775807&&"})},
      {"9223372036854775808&&", L({"9223372036854775808&&,9223372036854775808&&"})},
      {"9223372036854775809&&", "", "Overflow"},
      {"18446744073709551615~&&", L({"18446744073709551615~&&,18446744073709551615~&&"})},
      {"18446744073709551616~&&", "", "Overflow"},
      {"3`3", L({"3`3,3`3"})},
      {"4`3", L({"4`3,4`3"})},
      {"5`3", "", "Overflow"},
      {"1`", L({"1`1,1`"})},
      {"2`", "", "Overflow"},
      {"7~`3", L({"7~`3,7~`3"})},
      {"8~`3", "", "Overflow"},
      {"1`0", "", "Overflow"},
      {"0`", L({"0`1,0`"})},
      {"300", L({"300"})},
  };
  for (const Row &r : rows) check(r);
}

// A metacommand counts only at the start of a comment: blanks may come before the $, but a tab or
// other text makes the line an ordinary comment. When both array modes appear, the later one wins
// and clears the other. Nothing after the file name of $INCLUDE is scanned, so a $DYNAMIC there
// has no effect. The name is taken exactly as it stands between the quotes, with its case and
// leading blank, and an empty name is an error.
TEST(LineFormat, Metacommands) {
  startcompile();
  struct {
    std::string line;
    int32 staticreq, dynamicreq;
    std::string include, error;
  } rows[] = {
      {"'$STATIC", 1, 0, "", ""},
      {"REM $dynamic", 0, 1, "", ""},
      {"REM$DYNAMIC", 0, 1, "", ""},
      {"rem$static", 1, 0, "", ""},
      {"REM$INCLUDE: 'r.bi'", 0, 0, "r.bi", ""},
      {"' $DYNAMIC $STATIC", 1, 0, "", ""},
      {"' $STATIC $DYNAMIC", 0, 1, "", ""},
      {"'\t$STATIC", 0, 0, "", ""},
      {"' x $STATIC", 0, 0, "", ""},
      {"'$INCLUDE: 'My File.bi'", 0, 0, "My File.bi", ""},
      {"'$include :\t' lib/a.bi'", 0, 0, " lib/a.bi", ""},
      {"'$STATIC $INCLUDE:'x.bi' $DYNAMIC", 1, 0, "x.bi", ""},
      {"'$INCLUDE 'x.bi'", 0, 0, "", "Expected $INCLUDE:'filename'"},
      {"'$INCLUDE:x.bi'", 0, 0, "", "Expected $INCLUDE:'filename'"},
      {"'$INCLUDE:'x.bi", 0, 0, "", "Expected $INCLUDE:'filename'"},
      {"'$INCLUDE:''", 0, 0, "", "Expected $INCLUDE:'filename'"},
      {"'$INCLUDE", 0, 0, "", "Expected $INCLUDE:'filename'"},
  };
  for (auto &r : rows) {
    // lineformat only sets these when a command is found, so without the reset a plain comment row
    // would see the request of the row before.
    compiler.pass.staticrequested = compiler.pass.dynamicrequested = 0;
    compiler.pass.includerequested.clear();
    // Starts as a non-empty text, so the check for an empty list below proves that lineformat
    // returned one.
    std::string line = r.line, got = "x";
    EXPECT_EQ(compileerrorof([&] { got = lineformat(line); }), r.error) << r.line;
    // For a failing line only the error text is fixed; the requests it may leave are not checked.
    if (!r.error.empty()) continue;
    EXPECT_EQ(got, "") << r.line;
    EXPECT_EQ(compiler.pass.staticrequested, r.staticreq) << r.line;
    EXPECT_EQ(compiler.pass.dynamicrequested, r.dynamicreq) << r.line;
    EXPECT_EQ(compiler.pass.includerequested, r.include) << r.line;
  }
}

}  // namespace
