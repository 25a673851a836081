// The loop rewrite before the build: which FOR loops of main.txt get local copies
// of their variables, and that every way into or out of a loop other than its
// start, its end and a retry after an event check leaves the loop as written.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include "compiler/main/cpp_build.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace {

void writefile(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// A FOR loop over i& as the compiler writes it, with body lines inside.
std::string forloop(const std::string &body) {
  return "S_1:;\n"
         "fornext_value2= 1 ;\n"
         "fornext_finalvalue2= 10 ;\n"
         "fornext_step2= 1 ;\n"
         "if (fornext_step2<0) fornext_step_negative2=1; else fornext_step_negative2=0;\n"
         "if (new_error) goto fornext_error2;\n"
         "goto fornext_entrylabel2;\n"
         "while(1){\n"
         "fornext_value2=fornext_step2+(*__LONG_I);\n"
         "fornext_entrylabel2:\n"
         "*__LONG_I=fornext_value2;\n"
         "if (fornext_step_negative2){\n"
         "if (fornext_value2<fornext_finalvalue2) break;\n"
         "}else{\n"
         "if (fornext_value2>fornext_finalvalue2) break;\n"
         "}\n"
         "fornext_error2:\n"
         "if(vxevent){evnt(2);if(r)goto S_1;}\n"
         "do{\n" +
         body +
         "\nif(!vxevent)break;evnt(3);}while(r);\n"
         "}\n"
         "fornext_exit_1:;\n";
}

class LoopRegisters : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::string dir;
  void SetUp() override {
    ASSERT_TRUE(scratch.enter("loopregs"));
    dir = scratch.path() + "/";
    writefile(dir + "global.txt", "int32 *__LONG_I=NULL;\nint32 *__LONG_S=NULL;\nvxs *__STRING_A=NULL;\n");
    writefile(dir + "maindata.txt",
              "static int64 fornext_value2;\nstatic int64 fornext_finalvalue2;\nstatic int64 fornext_step2;\n"
              "static uint8 fornext_step_negative2;\n");
    writefile(dir + "data1.txt", "int32 *_SUB_W_LONG_T=NULL;\n");
  }
  void TearDown() override { EXPECT_TRUE(scratch.leave()); }
  // Whether the pass rewrote the main module made of text and the other files.
  bool rewritten(const std::string &text, const std::string &elsewhere = "") {
    writefile(dir + "main.txt", text);
    writefile(dir + "mainerr.txt", elsewhere);
    cacheloopvariables(dir);
    std::string out = read_file(dir + "main.txt");
    return out != text;
  }
};

TEST_F(LoopRegisters, PlainLoopWorksOnLocalCopies) {
  ASSERT_TRUE(rewritten(forloop("*__LONG_S=func_idiv(*__LONG_S+*__LONG_I,((int64)( 3 )));"), ""));
  std::string out = read_file(dir + "main.txt");
  EXPECT_NE(out.find("int32 vr___LONG_S=*__LONG_S;"), std::string::npos);
  EXPECT_NE(out.find("vr___LONG_S=func_idiv(vr___LONG_S+vr___LONG_I"), std::string::npos);
  // Written back around each event check, before the retry, and at the exit.
  EXPECT_NE(out.find("if(vxevent){{VR_SPILL"), std::string::npos);
  EXPECT_NE(out.find("evnt(2);VR_RELOAD"), std::string::npos);
  EXPECT_NE(out.find("fornext_exit_1:;VR_SPILL"), std::string::npos);
}

TEST_F(LoopRegisters, OtherWaysInOrOutLeaveTheLoop) {
  struct Case {
    const char *what, *body, *elsewhere;
  } cases[] = {
      {"a goto out of the loop", "if (*__LONG_I==3) goto LABEL_OUT;", ""},
      {"a goto into the loop from elsewhere", "LABEL_IN:;\n*__LONG_S=1;", "goto LABEL_IN;"},
      {"a call that may reach the variables", "SUB_W(__LONG_S);", ""},
      {"an unknown call", "*__LONG_S=func_peek(*__LONG_I);", ""},
      {"an address taken", "tmp_long=(ptrszint)&(*__LONG_S);", ""},
      {"a pointer of unknown origin", "*__LONG_S=*(int32*)(tmp_long);", ""},
      {"a return", "if (*__LONG_I==3) return NULL;", ""},
      {"a string", "*__LONG_S=1; func_x(\"a\");", ""},
      {"an event check of another form", "*__LONG_S=1; evnt(-1);", ""},
      {"a parameter beside a global", "*_SUB_W_LONG_P=*_SUB_W_LONG_P+*__LONG_I;", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(rewritten(forloop(c.body), c.elsewhere));
  }
}

// Each event check writes back and reloads every copy, so a loop of very many
// variables (deeply nested loops use all of theirs) stays as written.
TEST_F(LoopRegisters, ALoopOfVeryManyVariablesStaysAsWritten) {
  std::string declarations = read_file(dir + "global.txt"), body;
  for (int v = 1; v <= 70; v++) {
    declarations += "int32 *__LONG_V" + std::to_string(v) + "=NULL;\n";
    body += "*__LONG_V" + std::to_string(v) + "=*__LONG_I;\n";
  }
  writefile(dir + "global.txt", declarations);
  EXPECT_FALSE(rewritten(forloop(body)));
  EXPECT_TRUE(rewritten(forloop(body.substr(0, body.find("*__LONG_V40=")))));
}

TEST_F(LoopRegisters, ParametersStayInMemoryBesideARoutinesOwnVariables) {
  // The routine's own counter instead of the main module's.
  std::string text = forloop("*_SUB_W_LONG_T=*_SUB_W_LONG_T+*_SUB_W_LONG_P;");
  for (size_t hit; (hit = text.find("*__LONG_I")) != std::string::npos;) text.replace(hit, 9, "*_SUB_W_LONG_T");
  ASSERT_TRUE(rewritten(text));
  std::string out = read_file(dir + "main.txt");
  EXPECT_NE(out.find("vr__SUB_W_LONG_T=vr__SUB_W_LONG_T+*_SUB_W_LONG_P;"), std::string::npos);
}

}  // namespace
