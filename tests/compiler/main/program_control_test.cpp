// GOTO, GOSUB, RETURN, RUN, END, SYSTEM, STOP and CLEAR in the main pass: the text
// each writes to the statement file and the RUN-line dispatch, and their errors.
#include "maintest.h"

namespace {

// Compiles short BASIC programs and searches the generated statement text, in which each emitted
// line is followed by a | mark. An empty string from compile means success, and anything else is
// the error message itself. Successful programs are matched by fragment, failing ones by their
// whole message.
class ProgramControlTest : public ConsoleCompileTest {};

TEST_F(ProgramControlTest, StatementTexts) {
  // A fragment with a | inside matches only adjacent lines, so "close_program=1;|end();" also
  // fixes the order of the two.
  struct Case {
    const char *program, *contains;
  } cases[] = {
      {"10 GOTO 10\n", "goto LABEL_10;"},
      {"SYSTEM\n", "close_program=1;|end();"},
      {"STOP\n", "close_program=1;|end();"},
      {"STOP 5\n", "close_program=1;|end();"},
      {"END\n", "do{|sub_end();"},
      {"RUN\n", "sub_run_init();|sub_clear(NULL,NULL);|goto S_0;"},
      {"10 RUN 10\n", "sub_run_init();|sub_clear(NULL,NULL);|goto LABEL_10;"},
      {"RUN \"other\"\n", "sub_run("},
      {"GOSUB 10\n10 RETURN\n", "#include \"ret0.txt\""},
      {"CLEAR\n", "sub_clear(0,0);"},
      {"IF 1 THEN 10\n10 END\n", "goto LABEL_10;"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(compile(c.program), "") << c.program;
    EXPECT_NE(generatedtext("main.txt").find(c.contains), std::string::npos) << c.program << generatedtext("main.txt");
  }
}

TEST_F(ProgramControlTest, RunWithALineInsideASubGoesThroughTheMainModule) {
  ASSERT_EQ(compile("10 PRINT \"a\"\nSUB s\nRUN 10\nEND SUB\n"), "");
  EXPECT_NE(generatedtext("main.txt").find("run_from_line=1;|VXMAIN(NULL);"), std::string::npos)
      << generatedtext("main.txt");
  // The whole file is compared, so exactly one dispatch line may exist. Its 1 pairs with
  // run_from_line=1 in the SUB, since a C++ goto cannot leave a function. The value returns to 0
  // before the jump.
  EXPECT_EQ(generatedtext("runline.txt"), "if (run_from_line==1){run_from_line=0;goto LABEL_10;}|");
}

TEST_F(ProgramControlTest, Errors) {
  struct Case {
    const char *program, *message;
  } cases[] = {
      {"RETURN 10 20\n10 END\n", "Expected linelabel/linenumber after RETURN"},
      {"SUB s\n10 RETURN 10\nEND SUB\n", "RETURN linelabel/linenumber invalid within a SUB/FUNCTION"},
      {"SUB s\nCLEAR\nEND SUB\n", "CLEAR cannot be used inside a SUB/FUNCTION"},
  };
  for (const Case &c : cases) EXPECT_EQ(compile(c.program), c.message) << c.program;
}

}  // namespace
