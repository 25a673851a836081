// The numbers of the ON ERROR GOTO handlers: from 1 in each main pass, so that a
// compile, a further pass and the next compile of the same program write the same.
#include "compiler/main/main_test.h"

namespace {

class ErrorHandlerTest : public ConsoleCompileTest {};

TEST_F(ErrorHandlerTest, HandlersAreNumberedFromOneInEveryMainPass) {
  const std::string dispatch = "if (error_occurred){ error_occurred=0;|if (error_goto_line==1){error_handling=1; goto "
                               "LABEL_H;}|if (error_goto_line==2){error_handling=1; goto LABEL_H;}|exit(99);|}|";
  struct Case {
    const char *program;
    bool furtherpass;
  } cases[] = {
      {"ON ERROR GOTO h\nON ERROR GOTO h\nEND\nh: RESUME NEXT\n", false},
      // VARPTR moves v into conventional memory, which takes a further pass.
      {"ON ERROR GOTO h\np = VARPTR(v)\nON ERROR GOTO h\nEND\nh: RESUME NEXT\n", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.program);
    for (int n = 1; n <= 2; n++) {
      ASSERT_EQ(compile(c.program), "");
      EXPECT_EQ(compiler.tables.passes > 0, c.furtherpass);
      EXPECT_EQ(generatedtext("mainerr.txt"), dispatch) << "compile " << n;
      EXPECT_NE(generatedtext("main.txt").find("error_goto_line=2;"), std::string::npos) << "compile " << n;
    }
  }
}

}  // namespace
