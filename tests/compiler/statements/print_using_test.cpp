// PRINT USING, LPRINT USING and PRINT # USING: the format variable, the item calls
// by type, the end lines that print the collected text on the error path too, and
// the compile errors.
#include <algorithm>
#include "statements_test.h"

namespace {

class UsingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startstatements();
    declarevariables();
  }
};

// The end lines of a USING form; call is the print call, lineend 0 or 1.
std::vector<std::string> usingend(const std::string &collected, const std::string &normal) {
  return {"skip_pu<n>:",
          "if (new_error){",
          "g_tmp_long=new_error; new_error=0; " + collected + " new_error=g_tmp_long;",
          "}else{",
          normal,
          "}",
          "vxs_free(tvxs);",
          "vxs_free(print_using_format<n>);",
          "skip<n>:",
          "vxs_cleanup(vxs_tmp_base,0);"};
}

std::vector<std::string> usinghead(const std::string &format) {
  return {"tvxs=vxs_new(0,0);", "tmp_long=0;",
          "print_using_format<n>=vxs_new(0,0); vxs_set(print_using_format<n>," + format + ");",
          "if (new_error) goto skip_pu<n>;"};
}

// What PRINT USING and PRINT # USING print, numbers formatted by their type, TAB
// among the items and the collected text printed on an error, is shown by the
// program print/print_items; here are the printer form, which no program reads
// back, the layouts and the format's static variable.
TEST_F(UsingTest, ItemsFormatIntoOneTextPrintedOnce) {
  const std::pair<const char *, const char *> layouts[] = {
      {"PRINT USING f$ ; 1.25 ; 2", "PRINT USING f$; 1.25; 2"},
      {"PRINT USING f$ ; a$ ,", "PRINT USING f$; a$,"},
      {"PRINT # 1 , USING f$ ; x!", "PRINT #1, USING f$; x!"},
      {"PRINT a$ ; USING f$ ; a$", "PRINT a$; USING f$; a$"},
  };
  for (const auto &c : layouts) {
    SCOPED_TRACE(c.first);
    SetUp();
    compilesource(c.first);
    EXPECT_EQ(fragmentlines("maindata.txt"), std::vector<std::string>{"static vxs *print_using_format1;"});
    EXPECT_EQ(shown(compiler.line.layout.text()), c.second);
  }
  std::string f = valuetext("f$"), a = valuetext("a$");
  struct Case {
    const char *source;
    std::vector<std::string> lines;
    const char *layout;
  };
  const std::string pu = "if (new_error) goto skip_pu<n>;";
  const std::vector<Case> cases = {
      {"LPRINT USING f$ ; a$ ;",
       join({{"tab_LPRINT=1;"},
             usinghead(f),
             {"tmp_long=print_using(print_using_format<n>,tmp_long,tvxs," + a + ");", pu},
             usingend("vxs_lprint(tvxs,0);", "vxs_lprint(tvxs,0);"),
             {"tab_LPRINT=0;"}}),
       "LPRINT USING f$; a$;"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.source);
    SetUp();
    compilesource(c.source);
    EXPECT_EQ(fragmentlines("main.txt"), withserial(c.lines, 1));
    EXPECT_EQ(fragmentlines("maindata.txt"), std::vector<std::string>{"static vxs *print_using_format1;"});
    EXPECT_EQ(shown(compiler.line.layout.text()), c.layout);
  }
}

TEST_F(UsingTest, AFloatNumberHasItsOwnCall) {
  std::string value = valuetext("fl##");
  SetUp();
  compilesource("PRINT USING f$ ; fl##");
  EXPECT_EQ(fragmentlines("main.txt").at(4),
            "tmp_long=print_using_float(print_using_format1," + value + ",tmp_long,tvxs);");
}

TEST_F(UsingTest, InsideARoutineTheFormatIsNotStatic) {
  enterroutine(3, "SUB_FOO");
  compilesource("PRINT USING f$ ; a$");
  // Beside the declarations of the two variables that the statement names first.
  std::vector<std::string> lines = fragmentlines("data3.txt");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "vxs *print_using_format1;"), 1);
  EXPECT_EQ(lines.size(), 3u);
}

TEST_F(UsingTest, FormatStringErrors) {
  const std::pair<const char *, const char *> cases[] = {
      {"PRINT USING f$ ;", "Expected PRINT USING formatstring ; ..."},
      {"PRINT USING a$ , x!", "Expected PRINT USING formatstring ; ..."},
      {"PRINT USING 5 ; x!", "Expected PRINT USING formatstring ; ..."},
      {"PRINT USING", "Expected PRINT USING formatstring ; ..."},
      {"PRINT USING f$", "Expected PRINT USING formatstring ; ..."},
      {"LPRINT USING f$ x!", "Expected PRINT USING formatstring ; ..."},
      {"PRINT # 1 , USING f$ ;", "Expected PRINT USING #filenumber, formatstring ; ..."},
      {"PRINT # 1 , USING 5 ; x!", "Expected PRINT USING #filenumber, formatstring ; ..."},
      {"PRINT # 1 , a$ ; USING a$ , x!", "Expected PRINT USING #filenumber, formatstring ; ..."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilesource(c.first); }), c.second);
  }
}

}  // namespace
