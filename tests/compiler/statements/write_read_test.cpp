// WRITE, WRITE # and READ: the layouts, the read calls and the compile errors.
#include "statements_test.h"

namespace {

class WriteReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startstatements();
    declarevariables();
  }
};

// How WRITE and WRITE # quote strings and write numbers is shown by the program
// print/print_items; here are the layouts.
TEST_F(WriteReadTest, WriteLayouts) {
  const std::pair<const char *, const char *> cases[] = {
      {"WRITE", "WRITE"},
      {"WRITE a$, b$", "WRITE a$, b$"},
      {"WRITE a$,", "WRITE a$,"},
      {"WRITE #1,", "WRITE #1,"},
      {"WRITE   #1,a$,   b$", "WRITE #1, a$, b$"},
      {"WRITE a$, i%", "WRITE a$, i%"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    SetUp();
    int32 layoutset = 0;
    EXPECT_EQ(compileerrorof([&] { layoutset = compilesource(c.first).layoutset; }), "");
    EXPECT_EQ(shown(compiler.line.layout.text()), c.second);
    EXPECT_EQ(layoutset, 1);
  }
}

TEST_F(WriteReadTest, WriteFileNumberErrors) {
  const std::pair<const char *, const char *> cases[] = {{"WRITE #", "Expected # ..."},
                                                         {"WRITE #,a$", "Expected # ... , ..."},
                                                         {"WRITE #1", "Expected # ... ,"},
                                                         {"WRITE #1 a$", "Expected # ... ,"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilesource(c.first); }), c.second);
    EXPECT_EQ(fragmentlines("main.txt").at(0), "tab_spc_cr_size=2;");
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
    LayoutBuilder layout;
    ASSERT_EQ(compileerrorof([&] { evaluate(fixoperationorder(elementsof(statement(c.target)), layout), typ); }), "");
    ASSERT_EQ(typ, c.typ + ISVARREF);
    ASSERT_EQ(compileerrorof([&] { compilesource(std::string("READ ") + c.target); }), "");
    std::vector<std::string> lines = fragmentlines("main.txt");
    std::string all;
    for (auto &l : lines) all += l + "\n";
    // Numbers alone make no cleanup line.
    EXPECT_EQ(all.find("vxs_cleanup"), std::string::npos) << all;
  }
}

TEST_F(WriteReadTest, ReadStopsAtTheFirstFailingTarget) {
  std::string a = valuetext("a$"), b = valuetext("b$");
  SetUp();
  compilesource("READ a$,b$");
  EXPECT_EQ(
      fragmentlines("main.txt"),
      (std::vector<std::string>{"sub_read_string(data,&data_offset,data_size," + a + ");", "if (new_error) goto skip1;",
                                "sub_read_string(data,&data_offset,data_size," + b + ");", "if (new_error) goto skip1;",
                                "skip1:;", "vxs_cleanup(vxs_tmp_base,0);"}));
  EXPECT_EQ(shown(compiler.line.layout.text()), "READ a$, b$");
  EXPECT_EQ(compiler.line.statement.stringtempflag, 1);
  // A numeric READ after a string READ of the same line still cleans up.
  openfragment(Fragment::Main, compiler.mainmodule.tempfolder + "main.txt", COMPILERFILE_OUTPUT);
  compilesource("READ i%");
  std::vector<std::string> lines = fragmentlines("main.txt");  // the store frees them at once
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "vxs_cleanup(vxs_tmp_base,0);");
}

TEST_F(WriteReadTest, ReadErrors) {
  const std::pair<const char *, const char *> cases[] = {
      {"READ", "Expected variable"},   {"READ 5", "Expected variable"},   {"READ a$ + b$", "Expected variable"},
      {"READ , a$", "Expected , ..."}, {"READ a$,,b$", "Expected , ..."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilesource(c.first); }), c.second);
  }
}

}  // namespace
