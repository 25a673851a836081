// The laid-out line that the compiler hands the editor: its layout with the
// separators resolved, in the normal form and in the debug form.
#include <gtest/gtest.h>
#include "compiler/main/main.h"

namespace {

TEST(LineLayout, SeparatorsResolvedOutsideStrings) {
  struct Case {
    const char *name;
    int32 debug;
    std::string layout, shown;
  };
  const std::string E = "\r", J = "\n", DE = "\xfa", DJ = "\xf9";
  const Case cases[] = {
      {"none", 0, "", ""},
      {"blanks between elements", 0, "x" + E + "=" + E + "1", "x = 1"},
      {"indentation kept", 0, "  x" + E + "=" + E + "1", "  x = 1"},
      {"join outside quotes", 0, "a" + J + "$" + E + "=" + E + "\"p" + J + "q" + E + "r\"",
       "a$ = \"p" + J + "q" + E + "r\""},
      {"after a closed string", 0, "PRINT" + E + "\"a" + E + "b\"" + J + ";" + E + "c", "PRINT \"a" + E + "b\"; c"},
      {"in a string left open", 0, "PRINT" + E + "\"a" + E + "b" + J, "PRINT \"a" + E + "b" + J},
      {"the debug separators", 1, "a" + DJ + "$" + DE + "=" + DE + "1" + E, "a$ = 1" + E},
      {"normal separators in the debug form", 1, "a" + J + "b" + E + "c", "a" + J + "b" + E + "c"},
  };
  for (const Case &c : cases) {
    setseparators(c.debug);
    compiler.linelayout = c.layout;
    EXPECT_EQ(compilelinelayout(), c.shown) << c.name;
  }
  setseparators(0);
  compiler.linelayout.clear();
}

}  // namespace
