// ON ERROR GOTO, RESUME and RESTORE: the statement text, the error dispatch and
// RUN-line dispatch lines, and the labels-table entries they leave.
#include "blockstest.h"

namespace {

const LabelEntry &label(const std::string &cform) {
  int32 flags = 0, ref = 0;
  EXPECT_NE(HashLookup(cform, 2, flags, ref), 0) << cform;
  return labeltable.entries[ref];
}

TEST_F(BlocksTest, OnErrorGotoNumbersEachHandler) {
  EXPECT_EQ(line("on error goto handler"), "ON ERROR GOTO handler");
  line("ON ERROR GOTO handler");
  EXPECT_EQ(line("ON ERROR GOTO 0"), "ON ERROR GOTO 0");
  EXPECT_EQ(text(12), "error_goto_line=1;\nerror_goto_line=2;\nerror_goto_line=0;\n");
  EXPECT_EQ(text(14), "if (error_goto_line==1){error_handling=1; goto LABEL_HANDLER;}\n"
                      "if (error_goto_line==2){error_handling=1; goto LABEL_HANDLER;}\n");
  EXPECT_EQ(label("HANDLER").labelscope, 0);
  EXPECT_EQ(label("HANDLER").labeltext, "handler");
  // Inside a SUB the handler is still a label of the main module.
  pass.currentsubnumber = 3;
  pass.currentsubname = "S";
  line("ON ERROR GOTO other");
  EXPECT_EQ(label("OTHER").labelscope, 0);
  EXPECT_EQ(label("OTHER").refsubnumber, 3);
}

TEST_F(BlocksTest, ResumeForms) {
  const char *retry = "if (!error_handling){error(20);}else{error_retry=1; vxevent=1; error_handling=0; "
                      "error_err=0; error_erl=0; return NULL;}\n";
  const char *next = "if (!error_handling){error(20);}else{error_handling=0; error_err=0; error_erl=0; return NULL;}\n";
  struct Case {
    const char *src, *layout, *text;
  };
  const Case cases[] = {
      {"RESUME", "RESUME", retry},
      {"resume 0", "RESUME 0", retry},
      {"RESUME next", "RESUME NEXT", next},
  };
  for (const Case &c : cases) {
    SetUp();
    EXPECT_EQ(line(c.src), c.layout);
    EXPECT_EQ(text(12), c.text) << c.src;
  }
  EXPECT_EQ(errorof("RESUME 10 20"), "Too many parameters");
}

TEST_F(BlocksTest, ResumeLabelReentersTheMainModule) {
  compiler.serial = 40;
  EXPECT_EQ(line("RESUME again"), "RESUME again");
  EXPECT_EQ(text(12), "if (!error_handling){error(20);}else{error_handling=0; error_err=0; error_erl=0; "
                      "error_resume_label=41; return NULL;}\n");
  EXPECT_EQ(text(21), "if (error_resume_label==41){error_resume_label=0;goto LABEL_AGAIN;}\n");
  // Inside a routine RESUME label jumps to the routine's own label.
  pass.currentsubnumber = 2;
  pass.currentsubname = "S";
  line("RESUME 100");
  EXPECT_NE(text(12).find("error_erl=0; goto LABEL_100;}"), std::string::npos) << text(12);
  EXPECT_EQ(label("100").labelscope, 2);
}

TEST_F(BlocksTest, RestoreFindsLabelsOfAnyScope) {
  EXPECT_EQ(line("RESTORE"), "RESTORE");
  EXPECT_EQ(line("restore table"), "RESTORE table");
  EXPECT_EQ(text(12), "data_offset=0;\ndata_offset=data_at_LABEL_TABLE;\n");
  EXPECT_EQ(label("TABLE").labelscope, -1);
  EXPECT_EQ(label("TABLE").restoreflag, 1);
  EXPECT_EQ(errorof("RESTORE 10, 20"), "Syntax error");
}

TEST_F(BlocksTest, LabelReferenceScopes) {
  pass.sourceline = 7;
  line("RESTORE later");  // scope not known yet
  pass.currentsubnumber = 4;
  pass.currentsubname = "S";
  line("RESUME later");  // the routine takes the unsettled entry
  EXPECT_EQ(label("LATER").labelscope, 4);
  EXPECT_EQ(label("LATER").firstuseline, 8);
  EXPECT_EQ(labeltable.count, 1);
  // A label of the routine is not the main module's.
  line("ON ERROR GOTO later");
  EXPECT_EQ(labeltable.count, 2);
}

}  // namespace
