// GOTO, GOSUB, RETURN, RUN, END, SYSTEM, STOP and CLEAR in the main pass: STOP with
// a number, and their errors.
#include "compiler/main/main_test.h"

namespace {

class ProgramControlTest : public ConsoleCompileTest {};

// Where GOTO, GOSUB and RETURN, RUN (with a line, from a SUB, or of a file), CLEAR,
// END, STOP and SYSTEM go is shown by the programs in control/ and chain/; STOP with
// a number ends as STOP does.
TEST_F(ProgramControlTest, StatementTexts) {
  for (const char *program : {"STOP\n", "STOP 5\n"}) {
    EXPECT_EQ(compile(program), "") << program;
    EXPECT_NE(generatedtext("main.txt").find("close_program=1;|end();"), std::string::npos) << program;
  }
  EXPECT_EQ(compile("10 PRINT \"a\"\nSUB s\nRUN 10\nEND SUB\n"), "");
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
