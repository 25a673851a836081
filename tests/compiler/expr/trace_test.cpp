// The debug trace (file 9) of fixoperationorder, evaluate and evaluateconst.
#include <fstream>
#include "expr_test.h"

namespace {

// Two expressions run with the trace file open: the constant one through fixoperationorder and
// evaluateconst, the one with a variable through fixoperationorder and evaluate. The closed file
// is then searched for single lines.
TEST(DebugTrace, LinesOfTheExpressionCompiler) {
  startexpr();
  setseparators(1);
  compiler.debugmode = 1;
  std::string path = std::string(ZELV_BUILD_DIR) + "/expr_debug_trace.txt";
  ASSERT_TRUE(openfragment(Fragment::Trace, path, COMPILERFILE_OUTPUT));
  int32 typ;
  LayoutBuilder layout;
  evaluateconst(fixoperationorder(elementvector("1 + 2 * 3"), layout), typ);
  declare("A", TYPEINTEGER);
  compiler.expr.operationorderlevel = 0;
  evaluate(fixoperationorder(elementvector("a"), layout), typ);
  closefragment(Fragment::Trace);
  compiler.debugmode = 0;

  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // The file is read as binary, so a CR before the line feed would stay in the line and spoil
    // the exact matches.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // Kept as a string of its own: a hex escape takes in every hex digit after it, so a 2 written
  // right behind it would become part of the number.
  const std::string s = "\xfa";
  // Matches a whole line anywhere in the trace; the order of the lines is not checked.
  auto has = [&](const std::string &want) {
    for (auto &l : lines)
      if (l == want) return true;
    return false;
  };
  EXPECT_TRUE(has("fixoperationorder:in:1" + s + "+" + s + "2" + s + "*" + s + "3"));
  EXPECT_TRUE(has("fixoperationorder:lco bracketing[ 8 , 11 ]:{" + s + "1" + s + "}" + s + "+" + s + "{" + s + "2" + s +
                  "*" + s + "3" + s + "}"));
  EXPECT_TRUE(has("fixoperationorder:return:(" + s + "1%" + s + ")" + s + "+" + s + "(" + s + "2%" + s + "*" + s +
                  "3%" + s + ")"));
  EXPECT_TRUE(has("fixoperationorder:layout:1" + s + "+" + s + "2" + s + "*" + s + "3"));
  std::string ident = "fixoperationorder:identification:2%" + s + "*" + s + "3%";
  // Pads to the next multiple of 14 columns: the text has 40 characters, 40 % 14 is 12, so two
  // spaces bring it to 42. A length already on a multiple would get 14 more.
  ident.append(14 - ident.size() % 14, ' ');
  EXPECT_TRUE(has(ident + " 3 "));
  EXPECT_TRUE(
      has("evaluateconst:in:(" + s + "1%" + s + ")" + s + "+" + s + "(" + s + "2%" + s + "*" + s + "3%" + s + ")"));
  EXPECT_TRUE(has("evaluateconst:in:2%" + s + "*" + s + "3%"));
  EXPECT_TRUE(has("found id matching a"));
  EXPECT_TRUE(has("evaluating:[A]"));
  EXPECT_TRUE(has("evaluated reference:1"));
  setseparators(0);
}

// The groups of a negated exponent in the trace: made, then taken out of the level's
// groups when one reached the end, and made again by the deeper level.
TEST(DebugTrace, NegatedExponentGroups) {
  startexpr();
  setseparators(1);
  compiler.debugmode = 1;
  std::string path = std::string(ZELV_BUILD_DIR) + "/expr_debug_trace_power.txt";
  ASSERT_TRUE(openfragment(Fragment::Trace, path, COMPILERFILE_OUTPUT));
  LayoutBuilder layout;
  compiler.expr.operationorderlevel = 0;
  fixoperationorder(elementvector("a * b ^ - c"), layout);
  closefragment(Fragment::Trace);
  compiler.debugmode = 0;
  setseparators(0);

  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Keeps the lines of this one step only, with the separators as spaces so that the wanted rows
    // stay readable.
    if (line.rfind("fixoperationorder:^-", 0) == 0) lines.push_back(replaceall(line, "\xfa", " "));
  }
  // The whole list must match, in this order and with no extra line. In the last row the deeper
  // level has only the right side of the product.
  const std::vector<std::string> want = {
      "fixoperationorder:^-:a * b ^ { \xf1 c }",
      "fixoperationorder:^- {} removed:{ a } * { b ^ \xf1 c } }",
      "fixoperationorder:^- {} removed:{ a } * { b ^ \xf1 c }",
      "fixoperationorder:^-:b ^ { \xf1 c }",
  };
  EXPECT_EQ(lines, want);
}

}  // namespace
