// PRINT, LPRINT and PRINT # in their plain forms: the layout texts, the lines of the
// printer forms, and the compile errors.
#include "statements_test.h"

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

// What the screen and file forms print (zones, open lines, numbers with their blank,
// TAB as an item, commas inside brackets) is shown by the program print/print_items;
// here are their layouts, and the printer forms, which no program reads back.
TEST_F(PrintTest, ScreenAndPrinterForms) {
  const std::pair<const char *, const char *> layouts[] = {
      {"PRINT", "PRINT"},
      {"PRINT a$", "PRINT a$"},
      {"PRINT a$ ;", "PRINT a$;"},
      {"PRINT a$ ,", "PRINT a$,"},
      {"PRINT a$ , b$", "PRINT a$, b$"},
      {"PRINT ,", "PRINT ,"},
      {"PRINT , ,", "PRINT ,,"},
      {"PRINT ; b$", "PRINT ; b$"},
      {"PRINT \"hi\"", "PRINT \"hi\""},
      {"PRINT # 1 ,", "PRINT #1,"},
      {"PRINT # 1 , a$ ; b$", "PRINT #1, a$; b$"},
      {"PRINT # 1 , , a$", "PRINT #1, , a$"},
      {"PRINT # 1 , a$ , ;", "PRINT #1, a$,;"},
      {"PRINT # 1 , a$ ; 5", "PRINT #1, a$; 5"},
  };
  for (const auto &c : layouts) {
    SCOPED_TRACE(c.first);
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilesource(c.first); }), "");
    EXPECT_EQ(shown(compiler.line.layout.text()), c.second);
  }
  const std::vector<PrintCase> cases = {
      {"LPRINT", join({{"tab_LPRINT=1;", "vxs_lprint(nothingstring,1);"}, skipend, {"tab_LPRINT=0;"}}), "LPRINT"},
      {"LPRINT a$ , b$ ;",
       join({{"tab_LPRINT=1;"}, item("<a>", "l"), {"tab();"}, item("<b>", "l"), skipend, {"tab_LPRINT=0;"}}),
       "LPRINT a$, b$;"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.source);
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilesource(c.source); }), "");
    EXPECT_EQ(fragmentlines("main.txt"), expand(c.lines));
    EXPECT_EQ(shown(compiler.line.layout.text()), c.layout);
  }
}

// A string literal's bytes and an integer's text go to the file without a
// temporary string; every other item goes through one.
TEST_F(PrintTest, FileItemsOfLiteralsAndIntegersMakeNoString) {
  const std::pair<const char *, const char *> cases[] = {
      {"PRINT # 1 , \"hi\"", "sub_file_print_text(tmp_fileno,\"hi\",2, 0 , 0 , 1 );"},
      {"PRINT # 1 , \"\"", "sub_file_print_text(tmp_fileno,\"\",0, 0 , 0 , 1 );"},
      {"PRINT # 1 , 5", "sub_file_print_integer(tmp_fileno,(int"},
      {"PRINT # 1 , LEN ( \"a)b\" ) + 1", "sub_file_print_integer(tmp_fileno,(int"},
      {"PRINT # 1 , a$", "sub_file_print(tmp_fileno,"},
      {"PRINT # 1 , \"a\" + b$", "sub_file_print(tmp_fileno,vxs_add("},
      {"PRINT # 1 , 2.5", "sub_file_print(tmp_fileno,vxs_str((float)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilesource(c.first); }), "");
    std::string call;
    for (const std::string &l : fragmentlines("main.txt"))
      if (l.compare(0, 14, "sub_file_print") == 0) call = l;
    EXPECT_EQ(call.compare(0, std::string(c.second).size(), c.second), 0) << call;
  }
}

// A number item is compiled once, as the line writes it: its calls are on record
// once, beside the STR$ that PRINT # writes for a floating value.
TEST_F(PrintTest, ANumberItemIsCompiledOnce) {
  const std::pair<const char *, int> cases[] = {
      {"PRINT ASC ( a$ )", 0},
      {"LPRINT ASC ( a$ ) ; ASC ( b$ )", 0},
      {"PRINT # 1 , ASC ( a$ )", 0},
      {"PRINT # 1 , ASC ( a$ ) / 2", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilesource(c.first); }), "");
    std::map<std::string, int> calls;
    for (const CallFact &f : compiler.line.statement.calls) calls[f.name]++;
    EXPECT_EQ(calls["vxs_asc"], std::string(c.first).find("b$") != std::string::npos ? 2 : 1);
    EXPECT_EQ(calls["vxs_str"], c.second);
    EXPECT_EQ(calls["vxs_add"], 0);
  }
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
    EXPECT_EQ(compileerrorof([&] { compilesource(c.first); }), c.second);
    // The switch is set before any check.
    EXPECT_EQ(fragmentlines("main.txt").at(0), "tab_spc_cr_size=2;");
  }
}

TEST_F(PrintTest, TwoStatementsNeverShareASerialNumber) {
  compilesource("PRINT a$");
  compilesource("PRINT # 1 , a$");
  std::vector<std::string> lines = fragmentlines("main.txt");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "skip1:"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "skip2:"), lines.end());
}

}  // namespace
