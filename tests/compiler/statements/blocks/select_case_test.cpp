// SELECT CASE: the selector's temporary, every CASE form, CASE ELSE, END SELECT.
#include "blocks_test.h"

namespace {

// The branch each CASE list takes, for a selector worked out once in a temporary as
// wide as its value, is shown by the programs blocks/select_case, select_once and
// select_items.
TEST_F(BlocksTest, SelectCaseOnAnExpression) {
  // END SELECT must bring blocklevel back to 0 even when CASE ELSE was the last branch. A level
  // left open here would make later statements look nested.
  compiler.serial = 6;
  EXPECT_EQ(line("select case i * 2"), "SELECT CASE i * 2");
  EXPECT_EQ(line("case 1, 3 to 5"), "CASE 1, 3 TO 5");
  EXPECT_EQ(line("case is > 9"), "CASE IS > 9");
  EXPECT_EQ(line("case else"), "CASE ELSE");
  EXPECT_EQ(line("end select"), "END SELECT");
  EXPECT_EQ(compiler.pass.blocklevel, 0);
}

// What each CASE item matches, for selectors of every type, is shown by the
// programs blocks/select_case and blocks/select_items.
TEST_F(BlocksTest, CaseItemsAgainstEachSelector) {
  // Each row pairs a selector variable with one CASE item whose literal may not have the
  // selector's type. The INTEGER j meets 1.5, for example, and the unsigned u meets 4000000000.0,
  // which is above the signed 32-bit limit of 2147483647 but still fits in 32 unsigned bits.
  struct Case {
    const char *selector, *item;
  };
  const Case cases[] = {
      {"i", "> 5"}, {"i", "IS <> 5"},      {"i", "IS = 5"},         {"j", "1.5"},         {"x", "1.5#"}, {"d", "1"},
      {"q", "2.5"}, {"u", "4000000000.0"}, {"a", "\"a\" TO \"m\""}, {"a", "IS >= \"q\""},
  };
  for (const Case &c : cases) {
    // Each row starts from a fresh compiler. Otherwise an "if ((" written for an earlier row would
    // satisfy the search below, even if this row wrote none.
    SetUp();
    line(std::string("SELECT CASE ") + c.selector);
    line(std::string("CASE ") + c.item);
    EXPECT_NE(text(12).find("if (("), std::string::npos) << c.selector << " " << c.item;
    EXPECT_EQ(text(13), "") << "a plain variable needs no temporary";
  }
}

TEST_F(BlocksTest, SelectCaseStringTemporary) {
  // Numbers are handed out by adding one to serial, so starting from 0 fixes the temporary's name
  // as sc_1. The label that END SELECT writes, sc_1_end, carries the same number.
  compiler.serial = 0;
  line("SELECT CASE a + \"x\"");
  EXPECT_EQ(text(13), "static vxs *sc_1=vxs_new(0,0);\n");
  std::string t = text(12);
  EXPECT_NE(t.find("vxs_set(sc_1,"), std::string::npos);
  EXPECT_NE(t.find("vxs_cleanup(vxs_tmp_base,0);"), std::string::npos);
  line("END SELECT");
  EXPECT_NE(text(12).find("sc_1_end:;"), std::string::npos);
}

TEST_F(BlocksTest, CaseBranchesAndIndentation) {
  declare("arr", 0, TYPELONG - ISPOINTER, 2);
  line("SELECT CASE i");
  Statement first = statement("CASE 1");
  // The first CASE has no earlier branch to close, so it doesn't step the indentation back. The
  // second CASE and the CASE ELSE both do.
  EXPECT_FALSE(first.indentdown);
  Statement second = statement("CASE arr(1, 2), 3");
  EXPECT_TRUE(second.indentdown && second.labelwritten && second.eventcheck);
  Statement other = statement("CASE ELSE");
  EXPECT_TRUE(other.indentdown);
  EXPECT_FALSE(other.eventcheck || other.labelwritten);
  // CASE ELSE leaves its own block type on top of the block stack. SelectCaseErrors covers the
  // other half of this rule: a further CASE is then refused with "Expected END SELECT".
  EXPECT_EQ(compiler.pass.blocktype[compiler.pass.blocklevel], BLOCK_CASEELSE);
  EXPECT_EQ(compiler.pass.blockline[compiler.pass.blocklevel], 2);
}

TEST_F(BlocksTest, SelectCaseErrors) {
  struct Case {
    std::vector<const char *> before;
    const char *bad, *message;
  };
  // The "before" lines must compile and only build up the open blocks; "bad" is the statement that
  // must fail. A CASE looks at the innermost block only, so an open FOR gives the same message as
  // no block at all.
  const Case cases[] = {
      {{}, "SELECT i", "Expected CASE"},
      {{}, "SELECT CASE", "Expected SELECT CASE expression"},
      {{"SELECT CASE i", "CASE ELSE"}, "CASE 1", "Expected END SELECT"},
      {{}, "CASE 1", "CASE without SELECT CASE"},
      {{"FOR i = 1 TO 2"}, "CASE 1", "CASE without SELECT CASE"},
      {{"SELECT CASE i"}, "CASE", "Expected CASE expression"},
      {{"SELECT CASE i"}, "CASE 1,", "Expected expression"},
      {{"SELECT CASE i"}, "CASE , 1", "Expected expression"},
      {{"SELECT CASE i"}, "CASE TO 5", "Expected expression TO expression"},
      {{"SELECT CASE i"}, "CASE 1 TO", "Expected expression TO expression"},
      {{"SELECT CASE i"}, "CASE IS 5", "Expected IS =,<>,>,<,>=,<= expression"},
      {{"SELECT CASE i"}, "CASE IS >", "Expected IS =,<>,>,<,>=,<= expression"},
      {{"SELECT CASE i"}, "CASE \"a\" TO \"m\"", "Expected numeric expression"},
      {{"SELECT CASE a"}, "CASE 1", "Expected string expression"},
      {{}, "END SELECT", "END SELECT without SELECT CASE"},
  };
  for (const Case &c : cases) {
    // This drops the blocks that the previous row left open. Without it the last row's END SELECT
    // would find the SELECT CASE of the row before and raise no error.
    SetUp();
    for (const char *b : c.before) line(b);
    EXPECT_EQ(errorof(c.bad), c.message) << c.bad;
  }
}

}  // namespace
