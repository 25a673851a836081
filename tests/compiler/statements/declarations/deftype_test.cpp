// DEFtype and _DEFINE: the letters and ranges they set, the layout, their
// messages and the position rule.
#include "tests/support/statement_record.h"
#include "declarations_test.h"

using DefTypeTest = DeclarationTest;

// These tests run DEFtype and _DEFINE lines through the pre-pass and then through compiledeftype,
// the main-pass handler. The pre-pass cases read the result from two parallel tables,
// defaulttypename and defaultsuffix, or compare the compile error. The main-pass case compares the
// layout text and also checks where such a statement may stand.
TEST_F(DefTypeTest, LettersAndRanges) {
  struct Case {
    const char *line;
    const char *set;  // letters (and "_") that get the type
    const char *typname, *suffix;
  } cases[] = {
      {"DEFINT Z-A", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "INTEGER", "%"},
      {"DEFSTR _, q", "_Q", "STRING", "$"},
      {"DEFLNG A-C, X", "ABCX", "LONG", "&"},
      {"DEFDBL d", "D", "DOUBLE", "#"},
      {"_DEFINE A-Z AS STRING * 10", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "STRING * 10", "$10"},
      {"_define m, n as _unsigned long", "MN", "_UNSIGNED LONG", "~&"},
  };
  for (const Case &c : cases) {
    // Each row needs a fresh compile, because every slot the row does not set is expected to be
    // back at SINGLE and "!".
    TearDown();
    SetUp();
    ASSERT_EQ(prepass({c.line}), "") << c.line;
    for (int32 k = 1; k <= 27; k++) {
      // Slots 1 to 26 are A to Z, so k = 1 gives char(65), which is A; slot 27 is the underscore.
      char letter = k == 27 ? '_' : char(64 + k);
      bool set = std::string(c.set).find(letter) != std::string::npos;
      EXPECT_EQ(compiler.pass.defaulttypename[k], set ? c.typname : "SINGLE") << c.line << " " << letter;
      EXPECT_EQ(compiler.pass.defaultsuffix[k], set ? c.suffix : "!") << c.line << " " << letter;
    }
  }
}

TEST_F(DefTypeTest, Messages) {
  struct Case {
    const char *line, *message;
  } cases[] = {
      {"DEFINT AB", "_DEFINE: Expected an alphabet letter or the underscore character (_)"},
      {"DEFINT 1", "_DEFINE: Expected an alphabet letter or the underscore character (_)"},
      {"DEFINT A B", "_DEFINE: Expected - or ,"},
      {"DEFINT A-", "_DEFINE: Syntax incomplete"},
      {"DEFINT A-C X", "_DEFINE: Expected ,"},
      {"_DEFINE A", "_DEFINE: Expected ... AS ..."},
      {"_DEFINE A AS", "_DEFINE: Expected ... AS ..."},
      {"_DEFINE AS LONG", "_DEFINE: Expected ... AS ..."},
      {"_DEFINE A AS NOTATYPE", "Cannot convert type (NOTATYPE) to symbol"},
  };
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    EXPECT_EQ(prepass({c.line}), c.message) << c.line;
  }
}

TEST_F(DefTypeTest, MainPassLayoutAndPosition) {
  std::string layout;
  auto s = statement("DEFINT a-c, x");
  ASSERT_TRUE(compileas(compiledeftype, s.first, s.second, layout));
  // blanks() turns a line feed into |, so each | here is a line feed in the raw layout.
  EXPECT_EQ(blanks(layout), "DEFINT A|-|C|, X");
  s = statement("_define z as _unsigned long");
  ASSERT_TRUE(compileas(compiledeftype, s.first, s.second, layout));
  EXPECT_EQ(blanks(layout), "_DEFINE Z AS _UNSIGNED LONG");
  // Slot 26 is Z: the main pass sets the defaults too, not just the pre-pass.
  EXPECT_EQ(compiler.pass.defaultsuffix[26], "~&");
  s = statement("PRINT x");
  EXPECT_FALSE(compileas(compiledeftype, s.first, s.second, layout));
  // Argument 1 is refused while no routine is current and passes once currentsubname is set;
  // argument 0 passes even at main level.
  EXPECT_EQ(compileerrorof([] { checkstatementposition(1); }), "Statement cannot be placed between SUB/FUNCTIONs");
  EXPECT_EQ(compileerrorof([] { checkstatementposition(0); }), "");
  compiler.pass.currentsubname = "S";
  EXPECT_EQ(compileerrorof([] { checkstatementposition(1); }), "");
}
