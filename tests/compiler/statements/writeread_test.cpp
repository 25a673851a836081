// WRITE, WRITE # and READ: the item rewrites, the print and read calls, the
// layouts and the compile errors.
#include "statementstest.h"

namespace {

// The string-literal elements of one double quote and of one comma.
const std::string Q = "\"\\042\",1", C = "\",\",1";

// Each test starts from a fresh compile with the test variables declared. Table-driven tests also
// call SetUp by hand for every row, so one row's output and label numbers do not run into the
// next.
class WriteReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startstatements();
    declarevariables();
  }
  // The file number's expected text comes from the expression compiler itself, so these tests
  // check how WRITE wraps the number and not how a constant is spelled.
  std::string file() { return "vxr_file_number(" + evaluatetotyp(statement("1"), 64) + ")"; }
};

TEST_F(WriteReadTest, WriteStringsQuotedWithTheirCommas) {
  // The expected value is compiled from the same concatenation that WRITE must build. With hi in
  // a$, the first item prints "hi", with its quotes and the comma; the last item has the quotes
  // but no comma.
  std::string quoted = valueoflist(listof({Q, "+", "a$", "+", Q, "+", C}));
  std::string last = valueoflist(listof({Q, "+", "b$", "+", Q}));
  std::string f = file();
  struct Case {
    // The whole of main.txt in order, so an extra or missing line fails as well.
    const char *source;
    std::vector<std::string> lines;
    const char *layout;
  };
  // The last argument of a print call is 1 where the output line ends and 0 where more may follow,
  // so the trailing comma in WRITE a$, gives 0. The # form puts tab_spc_cr_size back to 1 after
  // the skip1 label, so the jump taken on an error passes through the reset too.
  const std::vector<Case> cases = {
      {"WRITE", {"vxs_print(nothingstring,1);", "skip1:", "vxs_cleanup(vxs_tmp_base,0);"}, "WRITE"},
      {"WRITE a$, b$",
       {"vxs_print(" + quoted + ", 0 );", "if (new_error) goto skip1;", "vxs_print(" + last + ", 1 );",
        "if (new_error) goto skip1;", "skip1:", "vxs_cleanup(vxs_tmp_base,0);"},
       "WRITE a$, b$"},
      {"WRITE a$,",
       {"vxs_print(" + quoted + ", 0 );", "if (new_error) goto skip1;", "skip1:", "vxs_cleanup(vxs_tmp_base,0);"},
       "WRITE a$,"},
      {"WRITE #1,",
       {"tab_spc_cr_size=2;", "tab_fileno=tmp_fileno=" + f + ";", "if (new_error) goto skip1;",
        "sub_file_print(tmp_fileno,nothingstring,0,0,1);", "skip1:", "vxs_cleanup(vxs_tmp_base,0);",
        "tab_spc_cr_size=1;"},
       "WRITE #1,"},
      {"WRITE   #1,a$,   b$",
       {"tab_spc_cr_size=2;", "tab_fileno=tmp_fileno=" + f + ";", "if (new_error) goto skip1;",
        "sub_file_print(tmp_fileno," + quoted + ",0,0, 0 );", "if (new_error) goto skip1;",
        "sub_file_print(tmp_fileno," + last + ",0,0, 1 );", "if (new_error) goto skip1;",
        "skip1:", "vxs_cleanup(vxs_tmp_base,0);", "tab_spc_cr_size=1;"},
       "WRITE #1, a$, b$"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.source);
    // Must come after the expected texts are compiled and before each statement: every row expects
    // its label to be skip1.
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilestatement(c.source); }), "");
    EXPECT_EQ(linesof("main.txt"), c.lines);
    EXPECT_EQ(shown(compiler.linelayout), c.layout);
    EXPECT_EQ(compiler.partlayoutset, 1);
  }
}

TEST_F(WriteReadTest, WriteNumbersWithoutTheLeadingBlank) {
  // Stands first because the expected text below itself needs LTRIM$ and STR$ to compile; the skip
  // leaves the test at once.
  NEEDS_FUNCTION_CALLS();
  // STR$ puts a blank before a number that is not negative: 5 becomes " 5", and LTRIM$ makes it
  // "5". Numbers get no quotes.
  std::string a = valueoflist(listof({Q, "+", "a$", "+", Q, "+", C})), b = valuetext("LTRIM$(STR$(i%))");
  SetUp();
  compilestatement("WRITE a$, i%");
  EXPECT_EQ(linesof("main.txt"), (std::vector<std::string>{"vxs_print(" + a + ", 0 );", "if (new_error) goto skip1;",
                                                           "vxs_print(" + b + ", 1 );", "if (new_error) goto skip1;",
                                                           "skip1:", "vxs_cleanup(vxs_tmp_base,0);"}));
}

TEST_F(WriteReadTest, WriteFileNumberErrors) {
  const std::pair<const char *, const char *> cases[] = {{"WRITE #", "Expected # ..."},
                                                         {"WRITE #,a$", "Expected # ... , ..."},
                                                         {"WRITE #1", "Expected # ... ,"},
                                                         {"WRITE #1 a$", "Expected # ... ,"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilestatement(c.first); }), c.second);
    // The size line is written before the file number is checked, so it is there even when the
    // statement fails.
    EXPECT_EQ(linesof("main.txt").at(0), "tab_spc_cr_size=2;");
  }
}

// What READ gives each type in full is shown by the program declarations/store_targets.
TEST_F(WriteReadTest, ReadOfEachType) {
  struct Case {
    const char *target;
    int32 typ;
  };
  const Case cases[] = {
      {"q&&", TYPEINTEGER64}, {"uq~&&", TYPEUINTEGER64}, {"d#", TYPEDOUBLE},
      {"i%", TYPEINTEGER},    {"x!", TYPESINGLE},        {"bt`", TYPEBIT},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.target);
    SetUp();
    int32 typ = 0;
    std::string layout;
    // The target is evaluated alone first, to prove that its suffix finds a variable of the
    // intended type before READ is tried on it.
    ASSERT_EQ(compileerrorof([&] { evaluate(fixoperationorder(statement(c.target), layout), typ); }), "");
    ASSERT_EQ(typ, c.typ + ISVARREF);
    ASSERT_EQ(compileerrorof([&] { compilestatement(std::string("READ ") + c.target); }), "");
    std::vector<std::string> lines = linesof("main.txt");
    std::string all;
    for (auto &l : lines) all += l + "\n";
    // Numbers alone make no cleanup line.
    EXPECT_EQ(all.find("vxs_cleanup"), std::string::npos) << all;
  }
}

TEST_F(WriteReadTest, ReadStopsAtTheFirstFailingTarget) {
  std::string a = valuetext("a$"), b = valuetext("b$");
  SetUp();
  compilestatement("READ a$,b$");
  // Both reads jump to the same label, so a failure on a$ also skips b$, while the cleanup after
  // the label still runs.
  EXPECT_EQ(
      linesof("main.txt"),
      (std::vector<std::string>{"sub_read_string(data,&data_offset,data_size," + a + ");", "if (new_error) goto skip1;",
                                "sub_read_string(data,&data_offset,data_size," + b + ");", "if (new_error) goto skip1;",
                                "skip1:;", "vxs_cleanup(vxs_tmp_base,0);"}));
  EXPECT_EQ(shown(compiler.linelayout), "READ a$, b$");
  // The flag outlives the statement, and the second READ below depends on it; that is why SetUp is
  // not called again in between.
  EXPECT_EQ(statementstate.stringtempflag, 1);
  // A numeric READ after a string READ of the same line still cleans up.
  openfragment(Fragment::Main, mainmodule.tempfolder + "main.txt", COMPILERFILE_OUTPUT);
  compilestatement("READ i%");
  std::vector<std::string> lines = linesof("main.txt");  // the store frees them at once
  // Checked with ASSERT because the next line indexes into the list.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "vxs_cleanup(vxs_tmp_base,0);");
}

TEST_F(WriteReadTest, ReadErrors) {
  // A missing or non-variable target and an empty place between commas give different messages; a$
  // + b$ is refused because an expression has no place to store into.
  const std::pair<const char *, const char *> cases[] = {
      {"READ", "Expected variable"},   {"READ 5", "Expected variable"},   {"READ a$ + b$", "Expected variable"},
      {"READ , a$", "Expected , ..."}, {"READ a$,,b$", "Expected , ..."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilestatement(c.first); }), c.second);
  }
}

}  // namespace
