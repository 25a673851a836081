// FOR ... NEXT, DO ... LOOP, WHILE ... WEND and EXIT: the generated text, the
// temporaries' types, the layout and the statement labels.
#include <regex>
#include "blocks_test.h"

namespace {

// How a FOR loop counts, up and down and to its type's limits, is shown by the
// programs blocks/loops and blocks/for_limits.
TEST_F(BlocksTest, ForWritesTheLoopAroundItsBody) {
  EXPECT_EQ(line("for i = 10 to 1 step -1"), "FOR i = 10 TO 1 STEP -1");
  EXPECT_EQ(line("next i"), "NEXT i");
  EXPECT_EQ(compiler.pass.blocklevel, 0);
  // A bound that raises an error leaves the first pass to the error check.
  EXPECT_NE(text(12).find("if (new_error) goto fornext_error2;\ngoto fornext_entrylabel2;\n"), std::string::npos);
}

TEST_F(BlocksTest, ForTemporariesAreWiderThanTheVariable) {
  struct Case {
    const char *var, *ctype;
  };
  const Case cases[] = {
      {"k", "int16"}, {"j", "int32"}, {"i", "int64"}, {"q", "int64"}, {"x", "double"}, {"d", "long double"},
  };
  for (const Case &c : cases) {
    line(std::string("FOR ") + c.var + " = 1 TO 3");
    EXPECT_NE(text(13).find(std::string("static ") + c.ctype + " fornext_step"), std::string::npos) << c.var;
  }
  // Inside a SUB or FUNCTION the temporaries are the routine's own, started at zero
  // like the static ones of the main module (a GOTO into the body reads them).
  compiler.pass.currentsubname = "S";
  compiler.pass.currentsubnumber = 1;
  declare("n", TYPELONG);
  line("FOR n = 1 TO 3");
  std::string routine = text(13).substr(text(13).rfind(";\nint64 fornext_value") + 2);
  EXPECT_TRUE(std::regex_match(routine, std::regex("int64 fornext_value(\\d+)=0;\nint64 fornext_finalvalue\\1=0;\n"
                                                   "int64 fornext_step\\1=0;\nuint8 fornext_step_negative\\1=0;\n")))
      << routine;
}

// The record of each loop, which the loop pass reads: its lines as written, its
// types, and its limit and step where they are numeric literals.
TEST_F(BlocksTest, ForRecordsItsLoop) {
  struct Case {
    const char *statement, *variable, *vartype, *valuetype, *steptype, *limit, *step;
    bool increment;  // a plain increment line (not a 64-bit variable's overflow test)
  };
  const Case cases[] = {
      {"FOR i = 1 TO 5000", "__LONG_I", "int32", "int64", "int64", "5000", "1", true},
      {"FOR j = 10 TO -1 STEP -1", "__INTEGER_J", "int16", "int32", "int32", "-1", "-1", true},
      {"FOR x = 0 TO 1.5 STEP .5", "__SINGLE_X", "float", "double", "double", "1.5E+0", "0.5E+0", true},
      {"FOR i = 1 TO j + 1 STEP j", "__LONG_I", "int32", "int64", "int64", "", "", true},
      {"FOR u = 1 TO 3", "__ULONG_U", "uint32", "int64", "int64", "3", "1", true},
      {"FOR q = 1 TO 3", "__INTEGER64_Q", "int64", "int64", "int64", "3", "1", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.statement);
    compiler.loops.clear();
    line(c.statement);
    line("NEXT");
    ASSERT_EQ(compiler.loops.size(), 1u);
    const LoopRecord &l = compiler.loops[0];
    EXPECT_EQ(l.variable, c.variable);
    EXPECT_EQ(l.vartype, c.vartype);
    EXPECT_EQ(l.valuetype, c.valuetype);
    EXPECT_EQ(l.steptype, c.steptype);
    EXPECT_EQ(l.limit, c.limit);
    EXPECT_EQ(l.step, c.step);
    EXPECT_FALSE(l.routine);
    std::string n = std::to_string(l.number), main = "\n" + text(12) + "\n";
    EXPECT_EQ(l.first.compare(0, 14 + n.size(), "fornext_value" + n + "="), 0) << l.first;
    EXPECT_EQ(l.exit, "fornext_exit_" + std::to_string(l.block) + ":;");
    EXPECT_EQ(l.increment.empty(), !c.increment);
    for (const std::string &own : {l.first, l.increment, l.exit})
      if (!own.empty()) {
        EXPECT_NE(main.rfind("\n" + own + "\n"), std::string::npos) << own;
      }
    if (c.increment) {
      EXPECT_EQ(l.increment, "fornext_value" + n + "=fornext_step" + n + "+(*" + l.variable + ");");
    }
  }
  // Nested loops each get their own exit; a routine's loop has temporaries of its own.
  compiler.loops.clear();
  lines({"FOR i = 1 TO 2", "FOR j = 1 TO 2", "NEXT", "NEXT"});
  ASSERT_EQ(compiler.loops.size(), 2u);
  EXPECT_NE(compiler.loops[0].exit, compiler.loops[1].exit);
  std::string main = text(12);
  EXPECT_LT(main.find(compiler.loops[1].exit), main.find(compiler.loops[0].exit));
  compiler.pass.currentsubname = "S";
  compiler.pass.currentsubnumber = 1;
  declare("n", TYPELONG);
  line("FOR n = 1 TO 3");
  EXPECT_TRUE(compiler.loops.back().routine);
}

TEST_F(BlocksTest, NextClosesLoopsInOrder) {
  lines({"FOR i = 1 TO 2", "FOR j = 1 TO 2"});
  EXPECT_EQ(line("NEXT j, i"), "NEXT j, i");
  EXPECT_EQ(compiler.pass.blocklevel, 0);
  lines({"FOR i = 1 TO 2", "FOR j = 1 TO 2"});
  EXPECT_EQ(errorof("NEXT i, j"), "Incorrect variable after NEXT");
  SetUp();
  lines({"FOR i = 1 TO 2", "DO"});
  EXPECT_EQ(errorof("NEXT"), "NEXT without FOR");
}

// What each loop form runs, with its condition before or after the body and a
// condition that raises an error, is shown by the programs blocks/loops and
// blocks/loop_conditions. A loop tested first goes into its body on an error, and a
// string condition frees its temporaries: neither shows in a run.
TEST_F(BlocksTest, ALoopConditionThatCallsIsEnteredOnAnError) {
  for (const char *first : {"WHILE i \\ j", "DO WHILE i \\ j", "DO UNTIL i \\ j"}) {
    SetUp();
    compiler.serial = 0;
    line(first);
    line(first[0] == 'W' ? "WEND" : "LOOP");
    EXPECT_NE(text(12).find(")||new_error){\n"), std::string::npos) << first << "\n" << text(12);
    TearDown();
  }
}

TEST_F(BlocksTest, LoopForms) {
  struct Case {
    std::vector<const char *> src;
    const char *text;
  };
  const Case cases[] = {
      {{"WHILE i", "WEND"}, "S_1:;\nwhile((*__LONG_I)){\n}\nww_exit_1:;\n"},
      {{"DO WHILE i", "LOOP"}, "S_1:;\nwhile((*__LONG_I)){\n}\ndl_exit_1:;\n"},
      {{"DO UNTIL i", "LOOP"}, "S_1:;\nwhile((!(*__LONG_I))){\n}\ndl_exit_1:;\n"},
      {{"WHILE a = \"x\"", "WEND"}, "S_1:;\nwhile((vxs_cleanup(vxs_tmp_base,"},
  };
  for (const Case &c : cases) {
    SetUp();
    compiler.retries = true;  // the label a RESUME goes back to
    compiler.serial = 0;
    for (const char *s : c.src) line(s);
    EXPECT_EQ(text(12).substr(0, strlen(c.text)), c.text) << c.src[0];
    EXPECT_EQ(compiler.pass.blocklevel, 0);
    TearDown();
  }
  for (const char *last : {"LOOP WHILE i", "LOOP UNTIL i", "LOOP"}) {
    SetUp();
    lines({"DO", last});
    EXPECT_EQ(compiler.pass.blocklevel, 0) << last;
    TearDown();
  }
}

TEST_F(BlocksTest, ExitLeavesTheNearestLoopOfItsKind) {
  compiler.serial = 100;
  lines({"DO", "FOR i = 1 TO 3", "SELECT CASE j", "IF i THEN"});
  line("EXIT FOR");
  line("EXIT DO");
  std::string t = text(12);
  EXPECT_NE(t.find("goto fornext_exit_102;"), std::string::npos);
  EXPECT_NE(t.find("goto dl_exit_101;"), std::string::npos);
  EXPECT_EQ(compiler.pass.blocklevel, 4);
  EXPECT_EQ(errorof("EXIT WHILE"), "EXIT WHILE without WHILE");
  EXPECT_EQ(errorof("EXIT SUB"), "EXIT SUB must be used within a SUB/FUNCTION");
  compiler.pass.currentsubname = "FUNC_F";
  line("EXIT SUB");
  EXPECT_NE(text(12).find("goto exit_subfunc;"), std::string::npos);
}

TEST_F(BlocksTest, LabelsAndEventChecks) {
  compiler.retries = true;
  Statement f = statement("FOR i = 1 TO 2");
  EXPECT_TRUE(f.labelwritten && f.eventcheck);
  Statement n = statement("NEXT");
  EXPECT_FALSE(n.labelwritten || n.eventcheck);
  Statement d = statement("DO");
  Statement l = statement("LOOP WHILE i");
  EXPECT_TRUE(d.labelwritten && l.labelwritten && l.eventcheck);
  Statement e = statement("RESTORE");
  EXPECT_TRUE(!e.labelwritten && e.eventcheck);
  // Two openers on one line get their own numbers and labels.
  statement("FOR i = 1 TO 2");
  statement("IF i THEN");
  std::string t = text(12);
  EXPECT_NE(t.find("S_6:;"), std::string::npos);
  EXPECT_NE(t.find("S_7:;"), std::string::npos);
  // With checking off no label is written and the loop text is the same.
  Statement s;
  s.settext(elements("WHILE i"));
  s.statementnumber = 50;
  s.checkingoff = 1;
  compilewhile(s);
  EXPECT_FALSE(s.labelwritten);
  EXPECT_EQ(text(12).find("S_50"), std::string::npos);
}

TEST_F(BlocksTest, ForArithmeticOfTheBounds) {
  // A loop up to its type's limit stops without wrapping: the program blocks/for_limits.
  EXPECT_EQ(errorof("FOR a = 1 TO 2"), "Unsupported variable used in FOR statement");
  EXPECT_EQ(errorof("FOR b = 1 TO 2"), "Unsupported variable used in FOR statement");
}

}  // namespace
