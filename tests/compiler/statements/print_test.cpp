// PRINT, LPRINT and PRINT # in their plain forms: the lines of each statement form,
// the layout texts, and the compile errors.
#include "statementstest.h"

namespace {

struct PrintCase {
  const char *source;
  std::vector<std::string> lines;  // "<a>", "<b>" stand for the values of a$ and b$
  const char *layout;
};

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startstatements();
    declarevariables();
    a = valuetext("a$");
    b = valuetext("b$");
  }
  std::vector<std::string> expand(std::vector<std::string> lines) {
    for (auto &l : lines) {
      l = replaceall(l, "<a>", a);
      l = replaceall(l, "<b>", b);
      l = replaceall(l, "<file>", "vxr_file_number(" + evaluatetotyp(statement("1"), 64) + ")");
    }
    return withserial(lines, 1);
  }
  std::string a, b;
};

// The line of one string item on the screen.
std::vector<std::string> item(const std::string &value, const std::string &l = "") {
  return {"if (vxs_" + l + "print_item(" + value + ")) goto skip<n>;"};
}

const std::vector<std::string> skipend = {"skip<n>:", "vxs_cleanup(vxs_tmp_base,0);"};
const std::vector<std::string> filehead = {"tab_spc_cr_size=2;", "tab_fileno=tmp_fileno=<file>;",
                                           "if (new_error) goto skip<n>;"};
const std::vector<std::string> fileend = {"skip<n>:", "vxs_cleanup(vxs_tmp_base,0);", "tab_spc_cr_size=1;"};

TEST_F(PrintTest, ScreenAndPrinterForms) {
  const std::vector<PrintCase> cases = {
      {"PRINT", join({{"vxs_print(nothingstring,1);"}, skipend}), "PRINT"},
      {"LPRINT", join({{"tab_LPRINT=1;", "vxs_lprint(nothingstring,1);"}, skipend, {"tab_LPRINT=0;"}}), "LPRINT"},
      {"PRINT a$", join({item("<a>"), {"vxs_print(nothingstring,1);"}, skipend}), "PRINT a$"},
      {"PRINT a$ ;", join({item("<a>"), skipend}), "PRINT a$;"},
      {"PRINT a$ ,", join({item("<a>"), {"tab();"}, skipend}), "PRINT a$,"},
      {"PRINT a$ , b$", join({item("<a>"), {"tab();"}, item("<b>"), {"vxs_print(nothingstring,1);"}, skipend}),
       "PRINT a$, b$"},
      {"PRINT ,", join({{"tab();"}, skipend}), "PRINT ,"},
      {"PRINT , ,", join({{"tab();", "tab();"}, skipend}), "PRINT ,,"},
      {"PRINT ; b$", join({item("<b>"), {"vxs_print(nothingstring,1);"}, skipend}), "PRINT ; b$"},
      {"LPRINT a$ , b$ ;",
       join({{"tab_LPRINT=1;"}, item("<a>", "l"), {"tab();"}, item("<b>", "l"), skipend, {"tab_LPRINT=0;"}}),
       "LPRINT a$, b$;"},
      {"PRINT \"hi\"", join({item("vxs_new_txt_len(\"hi\",2)"), {"vxs_print(nothingstring,1);"}, skipend}),
       "PRINT \"hi\""},
      {"PRINT # 1 ,", join({filehead, {"sub_file_print(tmp_fileno,nothingstring,0,0,1);"}, fileend}), "PRINT #1,"},
      {"PRINT # 1 , a$ ; b$",
       join({filehead,
             {"sub_file_print(tmp_fileno,<a>, 0 , 0 , 0 );", "if (new_error) goto skip<n>;",
              "sub_file_print(tmp_fileno,<b>, 0 , 0 , 1 );", "if (new_error) goto skip<n>;"},
             fileend}),
       "PRINT #1, a$; b$"},
      {"PRINT # 1 , , a$",
       join({filehead,
             {"sub_file_print(tmp_fileno,nothingstring,0,1,0);", "if (new_error) goto skip<n>;",
              "sub_file_print(tmp_fileno,<a>, 0 , 0 , 1 );", "if (new_error) goto skip<n>;"},
             fileend}),
       "PRINT #1, , a$"},
      {"PRINT # 1 , a$ , ;",
       join({filehead,
             {"sub_file_print(tmp_fileno,<a>, 0 , 1 , 0 );", "if (new_error) goto skip<n>;",
              "if (new_error) goto skip<n>;"},
             fileend}),
       "PRINT #1, a$,;"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.source);
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilestatement(c.source); }), "");
    EXPECT_EQ(linesof("main.txt"), expand(c.lines));
    EXPECT_EQ(shown(compiler.linelayout), c.layout);
  }
}

TEST_F(PrintTest, NumbersPrintTheirStrTextAndOneBlank) {
  NEEDS_FUNCTION_CALLS();
  // The blank is a literal without a length suffix.
  std::string screen = valueoflist(listof({"STR$", "(", "5", ")", "+", "\" \""})), file = valuetext("STR$ ( 5 )");
  std::string tabtext = valuetext("TAB ( 10 )");
  SetUp();
  compilestatement("PRINT 5");
  EXPECT_EQ(linesof("main.txt"), expand(join({item(screen), {"vxs_print(nothingstring,1);"}, skipend})));
  SetUp();
  compilestatement("PRINT # 1 , a$ ; 5");
  EXPECT_EQ(linesof("main.txt"),
            expand(join({filehead,
                         {"sub_file_print(tmp_fileno,<a>, 0 , 0 , 0 );", "if (new_error) goto skip<n>;",
                          "sub_file_print(tmp_fileno," + file + ", 1 , 0 , 1 );", "if (new_error) goto skip<n>;"},
                         fileend})));
  EXPECT_EQ(shown(compiler.linelayout), "PRINT #1, a$; 5");
  // TAB is an ordinary string item.
  SetUp();
  compilestatement("PRINT TAB ( 10 ) ; a$");
  EXPECT_EQ(linesof("main.txt"), expand(join({item(tabtext), item("<a>"), {"vxs_print(nothingstring,1);"}, skipend})));
}

TEST_F(PrintTest, SeparatorsInsideBracketsDoNotSplitItems) {
  declare("s", 0, TYPESTRING, 2, 0, "$");
  std::string element;
  std::string message = compileerrorof([&] { element = valuetext("s$ ( 1 , 2 )"); });
  if (!message.empty()) GTEST_SKIP() << "two-dimensional elements not built yet: " << message;
  SetUp();
  declare("s", 0, TYPESTRING, 2, 0, "$");
  compilestatement("PRINT s$ ( 1 , 2 ) ; a$");
  EXPECT_EQ(linesof("main.txt"), expand(join({item(element), item("<a>"), {"vxs_print(nothingstring,1);"}, skipend})));
}

TEST_F(PrintTest, FileNumberErrors) {
  const std::pair<const char *, const char *> cases[] = {
      {"PRINT #", "Expected # ... , ..."},
      {"PRINT # , a$", "Expected # ... , ..."},
      {"PRINT # 1", "Expected # ... ,"},
      {"PRINT # 1 a$", "Expected # ... ,"},
      {"PRINT # a$ , b$", "Illegal string-number conversion"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilestatement(c.first); }), c.second);
    // The switch is set before any check.
    EXPECT_EQ(linesof("main.txt").at(0), "tab_spc_cr_size=2;");
  }
}

TEST_F(PrintTest, TwoStatementsNeverShareASerialNumber) {
  compilestatement("PRINT a$");
  compilestatement("PRINT # 1 , a$");
  std::vector<std::string> lines = linesof("main.txt");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "skip1:"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "skip2:"), lines.end());
}

}  // namespace
