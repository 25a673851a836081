// ON ERROR GOTO, RESUME and RESTORE: their layouts, RESUME label inside a routine,
// and the labels-table entries they leave.
#include "blocks_test.h"

namespace {

const LabelEntry &label(const std::string &cform) {
  int32 flags = 0, ref = 0;
  EXPECT_NE(HashLookup(cform, 2, flags, ref), 0) << cform;
  return compiler.labels.entries[ref];
}

// Which handler takes an error, what RESUME, RESUME 0, RESUME NEXT and RESUME label
// go on with, and where RESTORE points READ, are shown by the programs
// blocks/on_error and blocks/error_handlers; here are the layouts and the labels.
TEST_F(BlocksTest, OnErrorGotoNumbersEachHandler) {
  EXPECT_EQ(line("on error goto handler"), "ON ERROR GOTO handler");
  line("ON ERROR GOTO handler");
  EXPECT_EQ(line("ON ERROR GOTO 0"), "ON ERROR GOTO 0");
  EXPECT_EQ(label("HANDLER").labelscope, 0);
  EXPECT_EQ(label("HANDLER").labeltext, "handler");
  // Inside a SUB the handler is still a label of the main module.
  compiler.pass.currentsubnumber = 3;
  compiler.pass.currentsubname = "S";
  line("ON ERROR GOTO other");
  EXPECT_EQ(label("OTHER").labelscope, 0);
  EXPECT_EQ(label("OTHER").refsubnumber, 3);
}

TEST_F(BlocksTest, ResumeForms) {
  const std::pair<const char *, const char *> cases[] = {
      {"RESUME", "RESUME"},
      {"resume 0", "RESUME 0"},
      {"RESUME next", "RESUME NEXT"},
  };
  for (const auto &c : cases) {
    SetUp();
    EXPECT_EQ(line(c.first), c.second);
  }
  EXPECT_EQ(errorof("RESUME 10 20"), "Too many parameters");
}

TEST_F(BlocksTest, ResumeLabelReentersTheMainModule) {
  compiler.serial = 40;
  EXPECT_EQ(line("RESUME again"), "RESUME again");
  // Inside a routine RESUME label jumps to the routine's own label.
  compiler.pass.currentsubnumber = 2;
  compiler.pass.currentsubname = "S";
  line("RESUME 100");
  EXPECT_NE(text(12).find("error_erl=0; goto LABEL_100;}"), std::string::npos) << text(12);
  EXPECT_EQ(label("100").labelscope, 2);
}

TEST_F(BlocksTest, RestoreFindsLabelsOfAnyScope) {
  EXPECT_EQ(line("RESTORE"), "RESTORE");
  EXPECT_EQ(line("restore table"), "RESTORE table");
  EXPECT_EQ(label("TABLE").labelscope, -1);
  EXPECT_EQ(label("TABLE").restoreflag, 1);
  EXPECT_EQ(errorof("RESTORE 10, 20"), "Syntax error");
}

TEST_F(BlocksTest, LabelReferenceScopes) {
  compiler.pass.sourceline = 7;
  line("RESTORE later");  // scope not known yet
  compiler.pass.currentsubnumber = 4;
  compiler.pass.currentsubname = "S";
  line("RESUME later");  // the routine takes the unsettled entry
  EXPECT_EQ(label("LATER").labelscope, 4);
  EXPECT_EQ(label("LATER").firstuseline, 8);
  EXPECT_EQ(compiler.labels.count, 1);
  // A label of the routine is not the main module's.
  line("ON ERROR GOTO later");
  EXPECT_EQ(compiler.labels.count, 2);
}

}  // namespace
