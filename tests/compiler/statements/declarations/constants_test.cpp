// CONST: values and types of the pre-pass, scopes and clashes, the main pass's
// marks and layout, every message.
#include "tests/support/statement_record.h"
#include "declarations_test.h"

using ConstTest = DeclarationTest;

namespace {
int32 constantnamed(const std::string &name, int32 scope = 0) {
  // Entries are numbered from 1, which leaves 0 free to mean not found. Names are stored as typed,
  // so they are compared in upper case, and the scope keeps equal names in different routines
  // apart.
  for (int32 i = 1; i <= compiler.tables.constantlast; i++)
    if (bas::ucase(compiler.tables.constantcasedname[i]) == name && compiler.tables.constantscope[i] == scope) return i;
  return 0;
}
}  // namespace

TEST_F(ConstTest, ValuesAndTypes) {
  ASSERT_EQ(prepass({"CONST a = 1, b = a + 1", "CONST x% = 2.7, z! = 3, big~&& = 18446744073709551615~&&",
                     "CONST s$ = \"hi\", d# = 1.5, f = (1 + 2) * 3"}),
            "");
  int32 b = constantnamed("B");
  ASSERT_NE(b, 0);
  // The value 2 shows that a constant can use one defined earlier in the same statement.
  EXPECT_EQ(compiler.tables.constantint[b], 2);
  int32 x = constantnamed("X");
  // The % suffix gives a 16-bit type, and 2.7 is rounded to 3, not cut to 2. ISPOINTER is masked
  // out so that the comparison covers just the remaining type bits.
  EXPECT_EQ(compiler.tables.constanttype[x] & ~ISPOINTER, 16);
  EXPECT_EQ(compiler.tables.constantint[x], 3);
  int32 z = constantnamed("Z");
  EXPECT_TRUE(compiler.tables.constanttype[z] & ISFLOAT);
  EXPECT_EQ(compiler.tables.constantreal[z], 3.0L);
  int32 big = constantnamed("BIG");
  EXPECT_TRUE(compiler.tables.constanttype[big] & ISUNSIGNED);
  // This is the largest unsigned 64-bit value. It doesn't fit a signed one, so it is read from
  // constantuint.
  EXPECT_EQ(compiler.tables.constantuint[big], 18446744073709551615ULL);
  int32 s = constantnamed("S");
  EXPECT_TRUE(compiler.tables.constanttype[s] & ISSTRING);
  EXPECT_EQ(compiler.tables.constantcasedname[s], "s");
  EXPECT_EQ(compiler.tables.constantreal[constantnamed("D")], 1.5L);
  EXPECT_EQ(compiler.tables.constantset[b], 1);
}

TEST_F(ConstTest, ScopesFollowRoutineHeaders) {
  // Routines are numbered in the order of their headers, with 0 for the main module. Three
  // constants called n can therefore coexist, each with its own value.
  ASSERT_EQ(prepass({"CONST n = 1", "SUB one", "CONST n = 2", "END SUB", "SUB two", "CONST n = 3", "END SUB"}), "");
  EXPECT_EQ(compiler.tables.constantint[constantnamed("N", 0)], 1);
  EXPECT_EQ(compiler.tables.constantint[constantnamed("N", 1)], 2);
  EXPECT_EQ(compiler.tables.constantint[constantnamed("N", 2)], 3);
}

TEST_F(ConstTest, Messages) {
  struct Case {
    std::vector<std::string> lines;
    const char *message;
  } cases[] = {
      {{"CONST a"}, "Expected CONST name = value/expression"},
      {{"CONST u$5 = \"abc\""}, "Invalid constant type"},
      {{"CONST f(1, 2) = 3"}, "Expected ="},
      {{"CONST p = 1,"}, "Expected CONST ... , name = value/expression"},
      {{"CONST s$ = 1"}, "Type mismatch"},
      {{"CONST t% = \"a\""}, "Type mismatch"},
      {{"CONST a = 1", "CONST a = 2"}, "Name already in use"},
      {{"CONST left = \"x\""}, "Name already in use"},
      {{"CONST print = 1"}, "Name already in use"},
      {{"TYPE t", "s AS STRING * n", "END TYPE", "CONST n = 10"}, ""},
      {{"CONST left = 1", "CONST q = (1 + 2) * 3, r = 3"}, ""},
  };
  // A comma inside brackets belongs to the expression.
  EXPECT_EQ(prepass({"CONST q = (1, 2)"}).rfind("Invalid CONST expression", 0), 0u);
  for (const Case &c : cases) {
    // Constants stay in the tables after a prepass. Without a fresh compiler, names that several
    // rows share, such as a, would clash and give "Name already in use" in the wrong row.
    TearDown();
    SetUp();
    std::string got = prepass(c.lines);
    // An empty message has two meanings. For the four-line TYPE row it means that some error must
    // occur, whatever its text; for the others it means no error. A new error-free row of four
    // lines would land in the wrong branch.
    if (*c.message) EXPECT_EQ(got, c.message) << c.lines.back();
    else if (c.lines.size() == 4) EXPECT_NE(got, "") << "a constant below its TYPE is unknown there";
    else EXPECT_EQ(got, "") << c.lines.back();
  }
}

TEST_F(ConstTest, MainPassMarksAndLayout) {
  ASSERT_EQ(prepass({"CONST a = 1, b = 2", "SUB s", "CONST a = 3", "END SUB"}), "");
  // The prepass already leaves the marks at 1, so they are cleared to show that the main pass sets
  // them again. Routine number 0 makes the statement count as main module code, so the A of scope
  // 1 must stay unmarked.
  for (int32 i = 1; i <= compiler.tables.constantlast; i++) compiler.tables.constantset[i] = 0;
  compiler.pass.currentsubnumber = 0;
  auto st = statement("const a = 1, b=(2 + 1)");
  std::string layout;
  ASSERT_TRUE(compileas(compileconst, st.first, st.second, layout));
  EXPECT_EQ(blanks(layout), "CONST a = 1|, b = (|2 + 1|)");
  EXPECT_EQ(compiler.tables.constantset[constantnamed("A", 0)], 1);
  EXPECT_EQ(compiler.tables.constantset[constantnamed("B", 0)], 1);
  EXPECT_EQ(compiler.tables.constantset[constantnamed("A", 1)], 0);
  auto bad = statement("CONST c, d");
  EXPECT_EQ(compileerrorof([&] { compileas(compileconst, bad.first, bad.second, layout); }), "Expected =");
  auto other = statement("PRINT 1");
  // A false result means that the statement isn't a CONST at all, which differs from a faulty
  // CONST, where an error is raised.
  EXPECT_FALSE(compileas(compileconst, other.first, other.second, layout));
}
