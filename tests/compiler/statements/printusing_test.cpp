// PRINT USING, LPRINT USING and PRINT # USING: the format variable, the item calls
// by type, the end lines that print the collected text on the error path too, and
// the compile errors.
#include <algorithm>
#include "statementstest.h"

namespace {

// Compiles USING forms of PRINT, LPRINT and PRINT # one statement at a time and compares the
// generated text with expected lines. The expected text is put together from a shared head, one
// call and error check per item, and a shared tail, with <n> standing for the statement's serial
// number. Other tests pick out single lines by position, check where the format variable is
// declared, or check the error message.
class UsingTest : public ::testing::Test {
 protected:
  // Loops also call this by hand before each case, so that every statement starts from a new state
  // and gets serial number 1.
  void SetUp() override {
    startstatements();
    declarevariables();
  }
};

// The end lines of a USING form; call is the print call, lineend 0 or 1.
std::vector<std::string> usingend(const std::string &collected, const std::string &normal) {
  // An error set while formatting is held in g_tmp_long and cleared while the collected text
  // prints, then put back. Both ways reach the two vxs_free lines. A jump to skip<n> passes over
  // them, which suits errors raised before the head has made the two strings.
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
  // These four lines take positions 0 to 3, so the first item's call is at position 4 when nothing
  // precedes USING. From here on errors go to skip_pu<n>, because both strings now exist and have
  // to be freed.
  return {"tvxs=vxs_new(0,0);", "tmp_long=0;",
          "print_using_format<n>=vxs_new(0,0); vxs_set(print_using_format<n>," + format + ");",
          "if (new_error) goto skip_pu<n>;"};
}

TEST_F(UsingTest, ItemsFormatIntoOneTextPrintedOnce) {
  // The operand texts are taken before the loop restarts the state, so they match only if
  // declarevariables sets up the same variables each time.
  std::string f = valuetext("f$"), a = valuetext("a$"), x = valuetext("x!"), one = valuetext("1.25"),
              two = valuetext("2");
  std::string file = "vxr_file_number(" + evaluatetotyp(statement("1"), 64) + ")";
  struct Case {
    const char *source;
    std::vector<std::string> lines;
    const char *layout;
  };
  const std::string pu = "if (new_error) goto skip_pu<n>;";
  // The last argument of the normal print call is 1 when the statement ends with an item and 0
  // after a closing comma or semicolon. The error branch passes 0 in every case: "1.25 ; 2" gives
  // 0 on error and 1 otherwise.
  const std::vector<Case> cases = {
      {"PRINT USING f$ ; 1.25 ; 2",
       join({usinghead(f),
             {"tmp_long=print_using_single(print_using_format<n>," + one + ",tmp_long,tvxs);", pu,
              "tmp_long=print_using_integer64(print_using_format<n>," + two + ",tmp_long,tvxs);", pu},
             usingend("vxs_print(tvxs,0);", "vxs_print(tvxs,1);")}),
       "PRINT USING f$; 1.25; 2"},
      {"PRINT USING f$ ; a$ ,",
       join({usinghead(f),
             {"tmp_long=print_using(print_using_format<n>,tmp_long,tvxs," + a + ");", pu},
             usingend("vxs_print(tvxs,0);", "vxs_print(tvxs,0);")}),
       "PRINT USING f$; a$,"},
      {"LPRINT USING f$ ; a$ ;",
       join({{"tab_LPRINT=1;"},
             usinghead(f),
             {"tmp_long=print_using(print_using_format<n>,tmp_long,tvxs," + a + ");", pu},
             usingend("vxs_lprint(tvxs,0);", "vxs_lprint(tvxs,0);"),
             {"tab_LPRINT=0;"}}),
       "LPRINT USING f$; a$;"},
      {"PRINT # 1 , USING f$ ; x!",
       join({{"tab_spc_cr_size=2;", "tab_fileno=tmp_fileno=" + file + ";", "if (new_error) goto skip<n>;"},
             usinghead(f),
             {"tmp_long=print_using_single(print_using_format<n>," + x + ",tmp_long,tvxs);", pu},
             usingend("sub_file_print(tmp_fileno,tvxs,0,0,0);", "sub_file_print(tmp_fileno,tvxs,0,0,1);"),
             {"tab_spc_cr_size=1;"}}),
       "PRINT #1, USING f$; x!"},
      // A plain item before USING keeps its line and jumps to the USING part's skip label.
      {"PRINT a$ ; USING f$ ; a$",
       join({{"if (vxs_print_item(" + a + ")) goto skip<n>;"},
             usinghead(f),
             {"tmp_long=print_using(print_using_format<n>,tmp_long,tvxs," + a + ");", pu},
             usingend("vxs_print(tvxs,0);", "vxs_print(tvxs,1);")}),
       "PRINT a$; USING f$; a$"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.source);
    SetUp();
    compilestatement(c.source);
    EXPECT_EQ(linesof("main.txt"), withserial(c.lines, 1));
    EXPECT_EQ(linesof("maindata.txt"), std::vector<std::string>{"static vxs *print_using_format1;"});
    EXPECT_EQ(shown(compiler.linelayout), c.layout);
  }
}

TEST_F(UsingTest, NumbersChooseTheCallByType) {
  // Signed integers and ul~& share the integer64 call; uq~&& has a call of its own.
  const std::pair<const char *, const char *> cases[] = {
      {"x!", "print_using_single"},        {"d#", "print_using_double"},      {"fl##", "print_using_float"},
      {"q&&", "print_using_integer64"},    {"ul~&", "print_using_integer64"}, {"i%", "print_using_integer64"},
      {"uq~&&", "print_using_uinteger64"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    SetUp();
    std::string value = valuetext(c.first);
    compilestatement(std::string("PRINT USING f$ ; ") + c.first);
    EXPECT_EQ(linesof("main.txt").at(4),
              std::string("tmp_long=") + c.second + "(print_using_format1," + value + ",tmp_long,tvxs);");
  }
}

TEST_F(UsingTest, InsideARoutineTheFormatIsNotStatic) {
  enterroutine(3, "SUB_FOO");
  compilestatement("PRINT USING f$ ; a$");
  // Beside the declarations of the two variables that the statement names first.
  std::vector<std::string> lines = linesof("data3.txt");
  // Whole lines are compared, so a declaration starting with "static" would not be counted.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "vxs *print_using_format1;"), 1);
  EXPECT_EQ(lines.size(), 3u);
}

TEST_F(UsingTest, TabAndSpcPrintTheCollectedTextFirst) {
  NEEDS_FUNCTION_CALLS();
  std::string tabtext = valuetext("TAB ( 10 )"), a = valuetext("a$");
  SetUp();
  compilestatement("PRINT USING f$ ; TAB ( 10 ) ; a$");
  std::vector<std::string> lines = linesof("main.txt");
  // TAB is not formatted: the text collected so far is printed, tvxs is reused for the tab text,
  // and its length is set to 0 before the next item. tmp_long is not reset, so a$ carries on from
  // the value it had.
  std::vector<std::string> expected = {"vxs_print(tvxs,0);",
                                       "vxs_set(tvxs," + tabtext + ");",
                                       "if (new_error) goto skip_pu1;",
                                       "makefit(tvxs);",
                                       "vxs_print(tvxs,0);",
                                       "tvxs->len=0;",
                                       "if (new_error) goto skip_pu1;",
                                       "tmp_long=print_using(print_using_format1,tmp_long,tvxs," + a + ");"};
  // Keeps the range below, positions 4 to 11, inside the vector.
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 12), expected);
}

TEST_F(UsingTest, FormatStringErrors) {
  // LPRINT shares the message of PRINT, while the file form has its own, even when a plain item
  // comes before USING.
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
    EXPECT_EQ(compileerrorof([&] { compilestatement(c.first); }), c.second);
  }
}

}  // namespace
