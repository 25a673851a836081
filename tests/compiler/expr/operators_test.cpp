// Operator table: priorities and the forms, masks and result classes of each operator.
#include "expr_test.h"

namespace {

// Higher numbers bind tighter, and 0 means that the token is no operator. Letter case is ignored,
// but the whole token must match: MODE, -5 and =< all give 0. The one-byte token \xf1 ranks
// between * and ^.
TEST(OperatorPriority, Table) {
  const std::pair<const char *, int32> table[] = {
      {"IMP", 1}, {"eqv", 2}, {"Xor", 3}, {"OR", 4}, {"and", 5},   {"NOT", 6},  {"=", 7},   {">", 7},
      {"<", 7},   {"<>", 7},  {"<=", 7},  {">=", 7}, {"+", 8},     {"-", 8},    {"MOD", 9}, {"mod", 9},
      {"mOd", 9}, {"\\", 10}, {"*", 11},  {"/", 11}, {"\xf1", 12}, {"^", 13},   {"(", 0},   {"{", 0},
      {",", 0},   {"", 0},    {"x", 0},   {"5%", 0}, {"-5", 0},    {"MODE", 0}, {"O", 0},   {"AN", 0},
      {"ORE", 0}, {"=<", 0},  {"><", 0},  {"==", 0}, {"<>=", 0}};
  for (auto &t : table) EXPECT_EQ(operatorpriority(t.first), t.second) << t.first;
}

// One call of operatorcode(): the token and the type of the left operand go in, and the other
// fields are what must come out.
struct Row {
  const char *token;
  int32 left;
  const char *text;
  int32 form, lmask, rmask, rclass;
};

TEST(OperatorCode, Table) {
  // A string on the left selects a vxs_ function only for + and the six comparisons. For / one
  // side has to be floating: the right operand is limited to mask 2 when the left is an integer,
  // and may be 3 when the left is already a float. Unlike the priorities, tokens must be in upper
  // case, so "and" gives form 0.
  const int32 I = 16, F = ISFLOAT + 32, S = ISSTRING;
  const std::vector<Row> rows = {
      {"+", S, "vxs_add", 2, 4, 4, 4},
      {"=", S, "vxs_equal", 2, 4, 4, 8},
      {"<>", S, "vxs_notequal", 2, 4, 4, 8},
      {">", S, "vxs_greaterthan", 2, 4, 4, 8},
      {"<", S, "vxs_lessthan", 2, 4, 4, 8},
      {">=", S, "vxs_greaterorequal", 2, 4, 4, 8},
      {"<=", S, "vxs_lessorequal", 2, 4, 4, 8},
      {"-", S, "-", 1, 3, 3, 8},
      {"^", S, "pow2", 2, 3, 3, 2},
      {"AND", S, "&", 1, 1, 1, 1},
      {"^", I, "pow2", 2, 3, 3, 2},
      {"\xf1", I, "-", 5, 3, 3, 0},
      {"/", F, "/ ", 1, 2, 3, 2},
      {"/", I, "/ ", 1, 3, 2, 2},
      {"*", I, "*", 1, 3, 3, 0},
      {"+", F, "+", 1, 3, 3, 0},
      {"-", I, "-", 1, 3, 3, 0},
      {"=", I, "==", 3, 3, 3, 8},
      {">", F, ">", 3, 3, 3, 8},
      {"<", I, "<", 3, 3, 3, 8},
      {"<>", I, "!=", 3, 3, 3, 8},
      {"<=", I, "<=", 3, 3, 3, 8},
      {">=", I, ">=", 3, 3, 3, 8},
      {"MOD", F, "%", 1, 1, 1, 1},
      {"\\", I, "/ ", 1, 1, 1, 1},
      {"IMP", I, "|", 4, 1, 1, 1},
      {"EQV", I, "^", 4, 1, 1, 1},
      {"XOR", I, "^", 1, 1, 1, 1},
      {"OR", I, "|", 1, 1, 1, 1},
      {"AND", I, "&", 1, 1, 1, 1},
      {"NOT", F, "~", 5, 7, 1, 1},
      {"and", I, "unchanged", 0, 7, 1, 1},
  };
  for (const auto &r : rows) {
    // A marker that no operator produces, to show that an unknown token leaves the text alone.
    std::string text = "unchanged";
    int32 l = 0, rm = 0, c = 0;
    int32 form = operatorcode(r.token, r.left, text, l, rm, c);
    EXPECT_EQ(form, r.form) << r.token;
    EXPECT_EQ(text, r.text) << r.token;
    EXPECT_EQ(l, r.lmask) << r.token;
    EXPECT_EQ(rm, r.rmask) << r.token;
    EXPECT_EQ(c, r.rclass) << r.token;
  }
}

}  // namespace
