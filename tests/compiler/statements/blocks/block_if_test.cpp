// Block IF, ELSEIF, ELSE and END IF: braces per branch, the layout and the
// single-line IF's pieces.
#include "blocks_test.h"

namespace {

TEST_F(BlocksTest, IfElseIfElseEndIf) {
  compiler.retries = true;  // a RESUME may go back to the condition's label
  EXPECT_EQ(line("if i then"), "IF i THEN");
  EXPECT_EQ(line("elseif j then"), "ELSEIF j THEN");
  EXPECT_EQ(line("elseif k then"), "ELSEIF k THEN");
  EXPECT_EQ(line("else"), "ELSE");
  EXPECT_EQ(line("end if"), "END IF");
  // The branch taken is shown by the program blocks/loops. A condition that calls
  // nothing cannot raise an error and is tested alone.
  EXPECT_EQ(text(12).find("S_1:;\nif ((*__LONG_I)){\n"), 0u) << text(12);
  EXPECT_EQ(compiler.pass.blocklevel, 0);
  // Where nothing retries, the condition has no label.
  TearDown();
  SetUp();
  line("if i then");
  line("end if");
  EXPECT_EQ(text(12).find("if ((*__LONG_I)){\n"), 0u) << text(12);
}

// Each ELSEIF's if stands at the level of the IF's own, after a jump past END IF
// that ends the branch before: a run of ELSEIFs nests no deeper than one IF.
TEST_F(BlocksTest, ElseIfsStayAtTheLevelOfTheirIf) {
  line("if i then");
  for (int k = 0; k < 50; k++) line("elseif j then");
  line("else");
  line("end if");
  const std::string &t = text(12);
  int depth = 0, deepest = 0;
  for (char ch : t) {
    if (ch == '{') deepest = std::max(deepest, ++depth);
    if (ch == '}') depth--;
  }
  EXPECT_EQ(depth, 0) << t;
  EXPECT_EQ(deepest, 1) << t;
  size_t jumps = 0;
  for (size_t p = t.find("goto ei_"); p != std::string::npos; p = t.find("goto ei_", p + 1)) jumps++;
  EXPECT_EQ(jumps, 50u);
  EXPECT_NE(t.find("}else{\n"), std::string::npos) << t;
  // END IF closes the last branch and places the label the jumps go to.
  size_t end = t.rfind("}\nei_");
  ASSERT_NE(end, std::string::npos) << t;
  EXPECT_EQ(t.compare(t.size() - 7, 7, "_end:;\n"), 0) << t;
}

// An IF whose condition raises an error goes into its first branch, whose event
// check hands the error to ON ERROR (the program blocks/on_error).
TEST_F(BlocksTest, AConditionThatCallsIsEnteredOnAnError) {
  line("if i \\ j then");
  line("end if");
  EXPECT_NE(text(12).find(")||new_error){\n"), std::string::npos) << text(12);
}

TEST_F(BlocksTest, IfResults) {
  Statement t = statement("IF i THEN");
  EXPECT_TRUE(t.ifthen && t.eventcheck && t.labelwritten);
  Statement g = statement("IF i GOTO");
  EXPECT_FALSE(g.ifthen);
  EXPECT_EQ(shown(g.layout.text()), "IF i");
  Statement ei = statement("ELSEIF j THEN");
  EXPECT_TRUE(ei.indentdown && ei.eventcheck && ei.labelwritten);
  Statement e = statement("ELSE");
  EXPECT_TRUE(e.indentdown);
  EXPECT_FALSE(e.eventcheck || e.labelwritten);
}

TEST_F(BlocksTest, SingleLineIfPieces) {
  statement("IF i THEN");
  Statement e = statement("ELSE", 1);
  EXPECT_EQ(e.indentdown, 0);
  Statement end = statement("END IF", 1);
  EXPECT_EQ(end.layout.text(), "");
  EXPECT_EQ(compiler.pass.blocklevel, 0);
}

TEST_F(BlocksTest, IfErrors) {
  struct Case {
    std::vector<const char *> before;
    const char *bad, *message;
  };
  const Case cases[] = {
      {{}, "IF i = 1 x", "Expected IF expression THEN/GOTO"},
      {{}, "IF a THEN", "Expected numeric expression"},
      {{"IF i THEN"}, "ELSEIF a THEN", "Expected numeric expression"},
      {{}, "ELSEIF i THEN", "ELSEIF without IF"},
      {{"IF i THEN", "ELSE"}, "ELSEIF j THEN", "ELSEIF invalid after ELSE"},
      {{"IF i THEN"}, "ELSEIF j = 1", "Expected ELSEIF expression THEN"},
      {{}, "ELSE", "ELSE without IF"},
      {{"IF i THEN", "ELSE"}, "ELSE", "IF-THEN already contains an ELSE statement"},
      {{}, "END IF", "END IF without IF"},
      {{"IF i THEN", "FOR j = 1 TO 2"}, "END IF", "END IF without IF"},
      // An ELSE or ELSEIF inside a block still open in its IF.
      {{"IF i THEN", "FOR j = 1 TO 2"}, "ELSE", "ELSE without IF"},
      {{"IF i THEN", "DO"}, "ELSEIF j THEN", "ELSEIF without IF"},
  };
  for (const Case &c : cases) {
    SetUp();
    for (const char *b : c.before) line(b);
    EXPECT_EQ(errorof(c.bad), c.message) << c.bad;
  }
}

}  // namespace
