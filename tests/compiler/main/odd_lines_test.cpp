// Lines a hostile or careless writer makes: a slot left empty between separators,
// a word doubled, brackets nested too deep, a line of very many statements. Each
// gets a compile error at its line, or compiles, never C++ that does not build.
#include "tests/compiler/main/maintest.h"

namespace {

TEST_F(ConsoleCompileTest, EmptySlotsAreCompileErrors) {
  const struct {
    const char *program, *message;
  } cases[] = {
      {"DIM z(, 3)", "Expected expression"},
      {"DIM a(1 TO , 3)", "Expected expression"},
      {"DIM z(3, , 1)", "Expected expression"},
      {"REDIM z(, 2)", "Expected expression"},
      {"DIM y(TO TO 5)", "Syntax error"},
      {"KEY 1,", "Expected expression"},
      {"KEY , \"x\"", "Expected expression"},
      {"DO: LOOP UNTIL", "LOOP ERROR! Expected expression after UNTIL."},
      {"DO: LOOP WHILE", "LOOP ERROR! Expected expression after WHILE."},
      {"DO WHILE: LOOP", "DO ERROR! Expected expression after WHILE."},
      {"DO UNTIL: LOOP", "DO ERROR! Expected expression after UNTIL."},
      {"PRINT USING \"#\"; , 1", "Expected expression"},
      {"PRINT USING \"#\"; 1;; 2", "Expected expression"},
      {"a() = 1", "Array index missing"},
  };
  for (const auto &k : cases) {
    EXPECT_EQ(compile("x = 1\r\n" + std::string(k.program) + "\r\n"), k.message) << k.program;
    EXPECT_EQ(pass.sourceline, 2) << k.program;
  }
  // The full forms still compile.
  for (const char *fine :
       {"DIM y(1 TO 5, 2 TO 3)", "DIM w(TO 5)", "DO: LOOP UNTIL x", "PRINT USING \"#\"; 1; 2", "KEY 1, \"x\""})
    EXPECT_EQ(compile(std::string(fine) + "\r\n"), "") << fine;
}

std::string repeat(const std::string &s, int n) {
  std::string r;
  for (int i = 0; i < n; i++) r += s;
  return r;
}

TEST_F(ConsoleCompileTest, BracketsNestedTooDeepAreRefused) {
  const std::string limit = "Too many nested brackets (at most 256)";
  EXPECT_EQ(compile("x = " + repeat("(", 256) + "1" + repeat(")", 256) + "\r\n"), "");
  EXPECT_EQ(compile("y = 1\r\nx = " + repeat("(", 257) + "1" + repeat(")", 257) + "\r\n"), limit);
  EXPECT_EQ(pass.sourceline, 2);
  EXPECT_EQ(compile("x = " + repeat("(", 4000) + "1" + repeat(")", 4000) + "\r\n"), limit);
  EXPECT_EQ(compile("PRINT " + repeat("ABS(", 1000) + "1" + repeat(")", 1000) + "\r\n"), limit);
}

// Forty thousand statements on one line compile (bench/ has the timing).
TEST_F(ConsoleCompileTest, ALineOfManyStatementsCompiles) {
  EXPECT_EQ(compile("x = 1" + repeat(": ", 40000) + ": x = x + 1: PRINT x\r\n"), "");
}

}  // namespace
