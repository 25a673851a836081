// Element lists, lexical tests, number texts and the source reader.
#include <gtest/gtest.h>
#include <fstream>
#include "compile_start.h"
#include "support/temp_path.h"

namespace {

// Exercises the text layer of the compiler: element lists, tests of what a text may be, number
// texts and the reading of source lines. An element list is a single string with a separator
// between its elements, and the helpers convert it to vectors or tokens and back, so several tests
// check round trips. The separators are global state that setseparators changes, which affects
// counting and formatting alike. Reading takes two steps: loadsourcefile fills a buffer, then
// nextsourceline hands out one line per call until it returns "\r", the end mark.
const std::string ABC = "A\rB\rC";

TEST(ElementList, Access) {
  startcompile();
  EXPECT_EQ(elementcount(""), 0);
  // Separators delimit empty elements, so two of them make three, while an empty text has none at
  // all.
  EXPECT_EQ(elementcount("\r\r"), 3);
  EXPECT_EQ(elementcount(ABC), 3);
  EXPECT_EQ(elementsof(ABC), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(elementsof(""), std::vector<std::string>{});
  EXPECT_EQ(elementsof("A\r\rC"), (std::vector<std::string>{"A", "", "C"}));
  EXPECT_EQ(elementlist(elementsof("A\r\rC")), "A\r\rC");
}

// The adapters between tokens and element lists.
TEST(ElementList, TokensAndLists) {
  startcompile();
  // A string literal is one element made of the quoted text, a comma and its length: MiXed has 5
  // characters, hence ",5".
  const std::string list = "PRINT\r\"MiXed\",5\rx";
  std::vector<Token> tokens = elementtokens(list);
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(elementlist(tokens), list);
  // Positions count from 1 and include both ends. A last position past the end is cut back, so 2
  // to 9 gives elements 2 and 3; a first position of 0 or a reversed range gives an empty text.
  struct {
    int32 first, last;
    bool upper;
    std::string result;
  } ranges[] = {
      {1, 3, false, list}, {2, 9, false, "\"MiXed\",5\rx"}, {0, 2, false, ""}, {3, 2, false, ""},
      {3, 3, true, "X"},   {1, 1, true, "PRINT"},
  };
  for (auto &r : ranges) EXPECT_EQ(elementlist(tokens, r.first, r.last, r.upper), r.result) << r.first << "-" << r.last;
  EXPECT_EQ(ucaseunquoted("a\r\"b\",1\rc"), "A\r\"b\",1\rC");
  EXPECT_EQ(ucaseunquoted("\"b\",1\rc"), "\"b\",1\rC");
  EXPECT_EQ(separatorsasblanks("A\rB\r\"c\",1"), "A B \"c\",1");
}

TEST(ElementList, DebugSeparators) {
  startcompile();
  setseparators(1);
  EXPECT_EQ(elementseparator(), "\xfa");
  EXPECT_EQ(layoutseparator(true), '\xfa');
  EXPECT_EQ(layoutseparator(false), '\xf9');
  EXPECT_EQ(compiler.referenceseparator, "\xb3");
  // With the debug separator in force "\r" no longer splits, so the elements are "A" and "B\rC".
  // The literal is written in two parts because a B directly after \xfa would be read as another
  // hex digit.
  EXPECT_EQ(elementcount("A\xfa"
                         "B\rC"),
            2);
  std::string line = "a = 1";
  EXPECT_EQ(lineformat(line), "a\xfa=\xfa"
                              "1");
  // Switching back must restore every separator, since they are shared by all the list helpers.
  setseparators(0);
  EXPECT_EQ(elementseparator(), "\r");
  EXPECT_EQ(layoutseparator(true), '\r');
  EXPECT_EQ(layoutseparator(false), '\n');
  EXPECT_EQ(compiler.referenceseparator, "\x1a");
}

TEST(Lexical, Predicates) {
  startcompile();
  // The numbers are the exact return values: isunsignedtext answers -1 for true, the other two
  // answer 1. Leading zeros make "007" decimal but not unsigned, and an empty text passes as an
  // identifier.
  struct {
    std::string t;
    int32 decimal, unsig, ident;
  } rows[] = {
      {"-12.5", 1, 0, 0}, {"7", 1, -1, 0},  {"1-2", 0, 0, 0},         {"1.2.3", 0, 0, 0}, {"", 0, 0, 1},
      {"0", 1, -1, 0},    {"007", 1, 0, 0}, {"4294967296", 1, -1, 0}, {"+1", 0, 0, 0},    {"A", 0, 0, 1},
      {"a%&", 0, 0, 1},   {"_x", 0, 0, 1},  {"9a", 0, 0, 0},          {"$x", 0, 0, 0},
  };
  for (auto &r : rows) {
    EXPECT_EQ(isdecimaltext(r.t), r.decimal) << r.t;
    EXPECT_EQ(isunsignedtext(r.t), r.unsig) << r.t;
    EXPECT_EQ(isvalididentifier(r.t), r.ident) << r.t;
  }
}

TEST(Lexical, ValidNames) {
  startcompile();
  const std::string dot = "__ASCII_CHR_046__";
  // One leading underscore is refused but two are accepted when a letter follows. A name may not
  // end in an underscore or a dot, nor contain a suffix character.
  struct {
    std::string name;
    int32 valid;
  } rows[] = {
      {std::string(40, 'a'), 1},
      {std::string(41, 'a'), 0},
      {"", 0},
      {std::string(20, 'a') + dot + std::string(19, 'b'), 1},  // 56 stored, 40 counted
      {std::string(20, 'a') + dot + std::string(20, 'b'), 0},  // 41 counted
      {"_a", 0},
      {"__a", 1},
      {"_", 0},
      {"a_", 0},
      {"a1", 1},
      {"1a", 0},
      {"__1", 0},
      {"a$", 0},
      {"a_b", 1},
      {"a" + dot, 0},
      // A dot counts one, as its C++ form does, and obeys the same rules.
      {std::string(20, 'a') + "." + std::string(19, 'b'), 1},
      {std::string(20, 'a') + "." + std::string(20, 'b'), 0},
      {"a.b.c", 1},
      {"a.", 0},
      {"a.1", 1},
      {"a$.b", 0},
  };
  for (auto &r : rows) EXPECT_EQ(isvalidname(r.name), r.valid) << r.name;
}

// The C++ form of a name: each dot as __ASCII_CHR_046__, nothing else changed.
TEST(Lexical, CppNames) {
  // A name already in C++ form has no dots left, so converting it a second time changes nothing.
  struct {
    std::string name, cpp;
  } rows[] = {
      {"", ""},
      {"plain_Name1", "plain_Name1"},
      {"a.b", "a__ASCII_CHR_046__b"},
      {"My.Sub.X$", "My__ASCII_CHR_046__Sub__ASCII_CHR_046__X$"},
      {"a..b", "a__ASCII_CHR_046____ASCII_CHR_046__b"},
      {".", "__ASCII_CHR_046__"},
      {"a__ASCII_CHR_046__b", "a__ASCII_CHR_046__b"},
  };
  for (auto &r : rows) EXPECT_EQ(cppname(r.name), r.cpp) << r.name;
}

TEST(NumberText, TextsSerialsOrdinals) {
  startcompile();
  EXPECT_EQ(integertext(0), "0");
  EXPECT_EQ(integertext(-17), "-17");
  EXPECT_EQ(integertext(2147483647), "2147483647");
  EXPECT_EQ(uinteger64text(18446744073709551615ULL), "18446744073709551615");
  // The lowest value has no positive counterpart in 64 bits, so a conversion that negates first
  // would overflow.
  EXPECT_EQ(integer64text(INT64_MIN), "-9223372036854775808");
  // Declarators are initialised from left to right, so a is certain to take the earlier serial.
  int64 a = nextserial(), b = nextserial();
  EXPECT_EQ(b, a + 1);
  // The counter is 64-bit and never wraps into negative numbers.
  compiler.serial = 2147483647;
  EXPECT_EQ(nextserial(), 2147483648LL);
  struct {
    int32 n;
    const char *text;
  } ordinals[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {21, "21th"}, {22, "22th"}, {0, "0th"}};
  for (auto &o : ordinals) EXPECT_EQ(ordinaltext(o.n), o.text);
}

std::string tempfile(const std::string &name) { return test_temp_path(name); }

// Writes the bytes unchanged to a file, loads it and collects the lines, with the end mark as the
// last entry.
std::vector<std::string> readlines(const std::string &bytes) {
  std::string path = tempfile("src.bas");
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
  EXPECT_TRUE(loadsourcefile(path));
  std::vector<std::string> lines;
  // The bound of 20 keeps the loop finite should the end mark not come; inputs with more lines
  // would be cut short.
  for (int k = 0; k < 20; k++) {
    std::string l = nextsourceline();
    lines.push_back(l);
    if (l == "\r") break;
  }
  return lines;
}

TEST(SourceReader, LineEnds) {
  startcompile();
  using V = std::vector<std::string>;
  EXPECT_EQ(readlines(""), V({"\r"}));
  // LF CR counts as one line end, just as CR LF does.
  EXPECT_EQ(readlines("A\r\nB\n\rC"), V({"A", "B", "C", "\r"}));
  EXPECT_EQ(readlines("A\n\nB"), V({"A", "", "B", "\r"}));
  EXPECT_EQ(readlines("A\r\rB\r\n\r\nC\r\n"), V({"A", "", "B", "", "C", "\r"}));
  // CR CR LF is one line end; CR CR alone is two.
  EXPECT_EQ(readlines("A\r\r\nB\r\r\n\r\r\nC\r\rD"), V({"A", "B", "", "C", "", "D", "\r"}));
  // One trailing 0x1A is dropped as an end-of-file character; of two, the first stays in the line.
  EXPECT_EQ(readlines("X\x1a"), V({"X", "\r"}));
  EXPECT_EQ(readlines("X\x1a\x1a"), V({"X\x1a", "\r"}));
  // Reading past the end is allowed and repeats the end mark.
  EXPECT_EQ(nextsourceline(), "\r");
}

TEST(SourceReader, MissingFileIsNotCreated) {
  startcompile();
  std::string path = tempfile("does_not_exist.bas");
  std::remove(path.c_str());
  // Stale text is planted to show that a failed load empties the buffer and does not serve the
  // previous source again.
  compiler.sourcebuffer = "old";
  EXPECT_FALSE(loadsourcefile(path));
  EXPECT_EQ(nextsourceline(), "\r");
  EXPECT_FALSE(std::ifstream(path).good());
  // The reader takes a free file number and leaves the others alone.
  std::string other = tempfile("other.txt");
  // Occupies SOURCEFILENO first: loading must still work and must leave this file open.
  ASSERT_TRUE(compilerfileopen(SOURCEFILENO, other, COMPILERFILE_OUTPUT));
  EXPECT_EQ(readlines("Z").front(), "Z");
  EXPECT_TRUE(compilerfileisopen(SOURCEFILENO));
  compilerfileclose(SOURCEFILENO);
}

TEST(SourceReader, TextHelpers) {
  startcompile();
  // Only the configured separator splits a path, so with "/" the backslash in "a\\b.bas" is an
  // ordinary character and the path part is empty.
  compiler.pathseparator = "/";
  EXPECT_EQ(filepathpart("name.bas"), "");
  EXPECT_EQ(filepathpart("a/b/name.bas"), "a/b/");
  EXPECT_EQ(filepathpart("a/b/"), "a/b/");
  EXPECT_EQ(filepathpart("a\\b.bas"), "");
  compiler.pathseparator = "\\";
  EXPECT_EQ(filepathpart("c:\\x\\b.bas"), "c:\\x\\");
  // Upper-casing resumes after the closing quote, while the comma inside the literal does not end
  // it.
  EXPECT_EQ(ucaseunquoted("print\r\"Hello, w\",8\rx"), "PRINT\r\"Hello, w\",8\rX");
  EXPECT_EQ(ucaseunquoted("\"lone\",4"), "\"lone\",4");
  EXPECT_EQ(ucaseunquoted("\"a\",1\rb\r\"c\",1"), "\"a\",1\rB\r\"c\",1");
  EXPECT_EQ(ucaseunquoted(""), "");
}

}  // namespace
