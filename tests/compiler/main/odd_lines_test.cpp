// Lines a hostile or careless writer makes: a slot left empty between separators,
// a word doubled, brackets or operators nested too deep, a statement of very many
// elements, a line of very many statements, more types than the table holds. Each
// gets a compile error at its line, or compiles, never C++ that does not build.
#include "tests/compiler/main/main_test.h"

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
    EXPECT_EQ(compiler.pass.sourceline, 2) << k.program;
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
  EXPECT_EQ(compiler.pass.sourceline, 2);
  EXPECT_EQ(compile("x = " + repeat("(", 4000) + "1" + repeat(")", 4000) + "\r\n"), limit);
  EXPECT_EQ(compile("PRINT " + repeat("ABS(", 1000) + "1" + repeat(")", 1000) + "\r\n"), limit);
}

// One statement of more elements than the limit is refused at its line before
// anything walks it, whatever its form; one at the limit compiles.
TEST_F(ConsoleCompileTest, StatementsPastTheLimitAreRefused) {
  const std::string limit = "Statement too long (at most 4096 names, numbers, strings and symbols)";
  const struct {
    const char *what;
    std::string statement;
  } cases[] = {
      {"NOT chain", "x = " + repeat("NOT ", 10000) + "1"},
      {"string sum", "a$ = \"a\"" + repeat(" + \"a\"", 30000)},
      {"PRINT sum", "PRINT 1" + repeat("+1", 20000)},
      {"PRINT list", "PRINT \"a\"" + repeat(";\"a\"", 10000)},
      {"ON GOTO", "ON 1 GOTO 10" + repeat(",10", 10000)},
      {"DIM", "DIM a(1" + repeat(",1", 10000) + ")"},
      {"20,000-term sum", "x = y" + repeat("+y", 20000)},
      {"50,000-term expression", "x = y" + repeat("*2-1+y", 50000)},
      {"after other statements", "x = 1: y = 2: PRINT 1" + repeat("+1", 2100)},
      {"single-line IF", "IF x THEN PRINT 1" + repeat("+1", 2100)},
  };
  for (const auto &k : cases) {
    EXPECT_EQ(compile("10 x = 1\r\n" + k.statement + "\r\n"), limit) << k.what;
    EXPECT_EQ(compiler.pass.sourceline, 2) << k.what;
  }
  EXPECT_EQ(compile("PRINT 1" + repeat("+1", 2047) + "\r\n"), "") << "4096 elements";
  EXPECT_EQ(compile("PRINT 1" + repeat("+1", 2048) + "\r\n"), limit) << "4097 elements";
  EXPECT_EQ(compile("x = 1" + repeat(": PRINT 1" + repeat("+1", 1000), 10) + "\r\n"), "")
      << "many statements of 2000 elements on one line";
}

TEST_F(ConsoleCompileTest, ALineOfAMillionColonsCompiles) {
  EXPECT_EQ(compile(repeat(":", 1000000) + "\r\nx = 1" + repeat(":", 100000) + "\r\n"), "");
}

TEST_F(ConsoleCompileTest, NestingPastTheLimitsIsRefused) {
  EXPECT_EQ(compile("x = " + repeat("NOT ", 1000) + "1\r\n"), "");
  EXPECT_EQ(compile("y = 1\r\nx = " + repeat("NOT ", 1100) + "1\r\n"),
            "Expression nested too deeply (at most 1024 levels)");
  EXPECT_EQ(compiler.pass.sourceline, 2);
  EXPECT_EQ(compile("DIM a(1" + repeat(",1", 254) + ")\r\n"), "");
  EXPECT_EQ(compile("DIM a(1" + repeat(",1", 255) + ")\r\n"), "Too many dimensions (at most 255)");
  EXPECT_EQ(compile("x = b(1" + repeat(",1", 255) + ")\r\n"), "Too many dimensions (at most 255)");
}

// A table that a program fills is a compile error naming the table at the line
// that needs one entry more.
TEST_F(ConsoleCompileTest, NestedTypesPastTheTableAreRefused) {
  std::string program = "TYPE t0\r\nm AS INTEGER\r\nEND TYPE\r\n";
  for (int t = 1; t < 3000; t++)
    program += "TYPE t" + std::to_string(t) + "\r\nm AS t" + std::to_string(t - 1) + "\r\nEND TYPE\r\n";
  program += "DIM v AS t2999\r\nPRINT v" + repeat(".m", 2999) + "\r\n";
  EXPECT_EQ(compile(program), "Too many TYPE definitions (at most 511)");
  EXPECT_EQ(compiler.pass.sourceline, 1534);
  // As many as the table holds, each inside the next, reach their innermost element.
  program = "TYPE t0\r\nm AS INTEGER\r\nEND TYPE\r\n";
  for (int t = 1; t < 511; t++)
    program += "TYPE t" + std::to_string(t) + "\r\nm AS t" + std::to_string(t - 1) + "\r\nEND TYPE\r\n";
  program += "DIM v AS t510\r\nv" + repeat(".m", 511) + " = 7\r\nPRINT v" + repeat(".m", 511) + "\r\n";
  EXPECT_EQ(compile(program), "");
}

// Forty thousand statements on one line compile (bench/ has the timing).
TEST_F(ConsoleCompileTest, ALineOfManyStatementsCompiles) {
  EXPECT_EQ(compile("x = 1" + repeat(": ", 40000) + ": x = x + 1: PRINT x\r\n"), "");
}

}  // namespace
