// evaluate: literals, variables and operators into C++ text and type codes.
#include "expr_test.h"

namespace {

class Evaluate : public ::testing::Test {
 protected:
  void SetUp() override {
    startexpr();
    declare("A", TYPEINTEGER);
    declare("B", TYPEINTEGER);
    declare("L", TYPELONG);
    declare("S", TYPESINGLE);
    declare("D", TYPEDOUBLE);
    declare("F", TYPEFLOAT);
    declare("T", TYPESTRING);
    declare("U", TYPEUINTEGER64);
    declare("Q", TYPEINTEGER64);
    declare("O", compiler.typeoffset);
    declare("UO", compiler.typeuoffset);
  }
  // The expression through fixoperationorder and evaluate.
  std::string compile(const char *expr, int32 &typ) {
    compiler.expr.operationorderlevel = 0;
    LayoutBuilder layout;
    Elements list = fixoperationorder(elementvector(expr), layout);
    return evaluate(list, typ);
  }
  std::string errorof(const char *expr) {
    int32 typ;
    return compileerrorof([&] { compile(expr, typ); });
  }
};

struct Case {
  const char *in, *text;
  int32 type;
};

TEST_F(Evaluate, Literals) {
  const std::vector<Case> cases = {
      {"5%", " 5 ", 16},
      {"1.5E+3", " 1.5E+3 ", ISFLOAT + 32},
      {"2.5D-1", " 2.5E-1 ", ISFLOAT + 64},
      {"1.5F+3", " 1.5E+3L ", ISFLOAT + 256},
      {"3000000000&&", " 3000000000ll ", 64},
      {"3000000000~&&", " 3000000000ull ", ISUNSIGNED + 64},
      {"7~%", " 7 ", ISUNSIGNED + 16},
      {"5`3", " 5 ", ISBITALIGNED + 3},
      {"\"ab\",2", "vxs_new_txt_len(\"ab\",2)", ISSTRING},
      {"", "", 0},
  };
  for (const auto &c : cases) {
    int32 typ = 0;
    EXPECT_EQ(evaluate(elementvector(c.in), typ), c.text) << c.in;
    EXPECT_EQ(typ, c.type) << c.in;
  }
}

TEST_F(Evaluate, ReferencesStayReferences) {
  int32 typ;
  EXPECT_EQ(compile("l", typ), "3");
  EXPECT_EQ(typ, TYPELONG + ISVARREF);
  EXPECT_EQ(compile("( l )", typ), "3");
  EXPECT_EQ(typ, TYPELONG + ISVARREF);
  compiler.line.statement.stringtempflag = 0;
  EXPECT_EQ(compile("t", typ), "7");
  EXPECT_EQ(typ, TYPESTRING + ISVARREF);
  EXPECT_EQ(compiler.line.statement.stringtempflag, 1);
}

// Integer operands are computed at the result's 64-bit width; integer division and
// MOD use the checked helpers.
// What each operator gives for operands of each type, in what order, is shown by the
// program functions/operators; here are the result types.
TEST_F(Evaluate, Operators) {
  const std::vector<std::pair<const char *, int32>> cases = {
      {"a + b", 64},
      {"l * l", 64},
      {"q - 1", 64},
      {"u + u", ISUNSIGNED + 64},
      {"u = a", 32},
      {"u > u", 32},
      {"a / b", ISFLOAT + 256},
      {"s / a", ISFLOAT + 32},
      {"a \\ b", 64},
      {"a MOD b", 64},
      {"s \\ s", 64},
      {"u \\ u", ISUNSIGNED + 64},
      {"u \\ a", ISUNSIGNED + 64},
      {"q + u", ISUNSIGNED + 64},
      {"s * d", ISFLOAT + 64},
      {"s * a", ISFLOAT + 32},
      {"s < d", 32},
      {"d >= f", 32},
      {"f = f", 32},
      {"t = t", 32},
      {"t + t", ISSTRING},
      {"t <= \"x\",1", 32},
      {"NOT s", 64},
      {"NOT a", 64},
      {"- a", 64},
      {"- s", ISFLOAT + 32},
      {"a ^ b", ISFLOAT + 32},
      {"l ^ a", ISFLOAT + 64},
      {"q ^ a", ISFLOAT + 256},
      {"a IMP b", 64},
      {"a EQV b", 64},
      {"a XOR b", 64},
      {"s AND a", 64},
      {"o + l", compiler.typeoffset - ISPOINTER},
      {"uo + l", compiler.typeuoffset - ISPOINTER},
      {"o / a", compiler.typeoffset - ISPOINTER},
      {"o = a", 32},
      {"a + b * l", 64},
      {"( s + 1 ) * 2", ISFLOAT + 32},
  };
  for (const auto &c : cases) {
    int32 typ = 0;
    EXPECT_EQ(compileerrorof([&] { compile(c.first, typ); }), "") << c.first;
    EXPECT_EQ(typ, c.second) << c.first;
  }
}

// Integer operators on constants are written as their value, with the type the
// operator gives at run time; a value the C++ would not compute as the constant
// arithmetic does (past the 64 bits, a zero divisor, floating or unsigned 64-bit
// operands) stays an operator.
TEST_F(Evaluate, ConstantOperatorsAreFolded) {
  const std::vector<Case> cases = {
      {"3 * 4 + 2", " 14ll ", 64},
      {"32767 + 1", " 32768ll ", 64},
      {"2147483647 + 1", " 2147483648ll ", 64},
      {"- ( 2 * 3 )", " -6ll ", 64},
      {"NOT 0", " -1ll ", 64},
      {"3 < 4", " -1 ", 32},
      {"3 >= 4", " 0 ", 32},
      {"5 AND 3 OR 8", " 9ll ", 64},
      {"5 IMP 3", " -5ll ", 64},
      {"5 EQV 3", " -7ll ", 64},
      {"5 XOR 3", " 6ll ", 64},
      {"( 0 - 7 ) \\ 2", " -3ll ", 64},
      {"( 0 - 7 ) MOD 2", " -1ll ", 64},
      {"65535~% * 65535~%", " 4294836225ll ", 64},
      {"( 1 + 2 ) * a", " 3ll *((int64)(*__INTEGER_A))", 64},
      {"7 \\ 0", "func_idiv(((int64)( 7 )),((int64)( 0 )))", 64},
      {"7 MOD 0", "func_mod32(((int32)( 7 )),((int32)( 0 )))", 64},
      {"999999999999999999&& * 10", " 999999999999999999ll *((int64)( 10 ))", 64},
      {"( 0 - 576460752303423488&& ) * 16", " -576460752303423488ll * 16 ", 64},
      {"3000000000~&& + 1", " 3000000000ull +((uint64)( 1 ))", ISUNSIGNED + 64},
      {"7 / 2", " 7 / ((long double)( 2 ))", ISFLOAT + 256},
  };
  for (const auto &c : cases) {
    int32 typ = 0;
    EXPECT_EQ(compile(c.in, typ), c.text) << c.in;
    EXPECT_EQ(typ, c.type) << c.in;
  }
}

// A run of comparisons is one flat sequence of steps, however long: g++ needs time
// and memory far beyond the run's length for each level of nesting.
TEST_F(Evaluate, ComparisonRunsStayFlat) {
  const struct {
    const char *first, *op, *next;
  } runs[] = {{"a", "<", "a"}, {"s", "=", "d"}, {"l", ">=", "u"}, {"t < t", "<>", "s"}, {"( a < l )", "<=", "q"}};
  for (const auto &r : runs) {
    std::string expr = r.first;
    for (int i = 0; i < 2040; i++) expr += std::string(" ") + r.op + " " + r.next;
    SCOPED_TRACE(expr.substr(0, 40));
    int32 typ = 0;
    std::string text = compile(expr.c_str(), typ);
    EXPECT_EQ(typ, 32);
    int depth = 0, deepest = 0;
    for (char ch : text) {
      if (ch == '(') deepest = std::max(deepest, ++depth);
      if (ch == ')') depth--;
    }
    EXPECT_LE(deepest, 8);
  }
}

// A run of logical operators is one sequence of steps, each a statement of at
// most one operator, however long: a&b&c ... of 2,040 operands took g++ 40 s and
// 5 GB. The run's value has the type of its last step.
TEST_F(Evaluate, LogicalRunsAreSteps) {
  const struct {
    const char *first, *op, *next;
    int reps;
    int32 type;
  } runs[] = {{"a", "AND", "a", 2040, 64},
              {"l", "OR", "b", 2040, 64},
              {"s", "XOR", "d", 2040, 64},
              {"a", "EQV", "l", 2040, 64},
              {"a", "IMP", "a", 2040, 64},
              {"a", "AND", "u", 2040, ISUNSIGNED + 64},
              {"u", "OR", "a", 2040, ISUNSIGNED + 64},
              {"a AND a", "OR", "b AND l", 1000, 64}};
  for (const auto &r : runs) {
    std::string expr = r.first;
    for (int i = 0; i < r.reps; i++) expr += std::string(" ") + r.op + " " + r.next;
    SCOPED_TRACE(expr.substr(0, 40));
    int32 typ = 0;
    std::string text = compile(expr.c_str(), typ);
    EXPECT_EQ(typ, r.type);
    size_t most = 0, here = 0;
    for (char ch : text) {
      if (ch == '&' || ch == '|' || ch == '^') most = std::max(most, ++here);
      if (ch == ';') here = 0;
    }
    EXPECT_LE(most, 4u);
  }
}

// MOD of values an int32 holds works in 32 bits; a wider or an unsigned 64-bit
// operand keeps the 64-bit helper. The results are the program functions/mod_widths.
TEST_F(Evaluate, ModuloWidths) {
  const std::vector<std::pair<const char *, const char *>> cases = {
      {"a MOD b", "func_mod32("}, {"l MOD a", "func_mod32("}, {"l MOD 26", "func_mod32("},
      {"q MOD a", "func_mod("},   {"u MOD a", "func_mod("},   {"s MOD a", "func_mod("},
  };
  for (const auto &c : cases) {
    int32 typ = 0;
    std::string text = compile(c.first, typ);
    EXPECT_EQ(text.compare(0, std::string(c.second).size(), c.second), 0) << c.first << ": " << text;
    EXPECT_EQ(typ & ~ISUNSIGNED, 64) << c.first;
  }
}

TEST_F(Evaluate, Errors) {
  const char *table[][2] = {
      {"t * 2", "Cannot convert string to number"},
      {"t - t", "Cannot convert string to number"},
      {"2 + t", "Cannot convert number to string"},
      {"t + 2", "Cannot convert number to string"},
      {"o ^ 2", "Operator '^' cannot be used with an _OFFSET"},
      {"- t", "Cannot convert string to number"},
      // The grouping leaves an empty group between two operators of the lowest
      // priority when higher ones stand on both sides.
      {"a > b AND AND a < b", "Expected variable/value after 'AND'"},
      {"a + 1 OR OR b * 2", "Expected variable/value after 'OR'"},
      {"a = b XOR XOR a", "Expected variable/value after 'XOR'"},
  };
  for (auto &t : table) EXPECT_EQ(errorof(t[0]), t[1]) << t[0];
  // Lists that fixoperationorder leaves to evaluate.
  const char *raw[][2] = {
      {"* A", "Expected variable/value before '*'"},    {"A *", "Expected variable/value after '*'"},
      {"-", "Expected variable/value after '-'"},       {"5% 6%", "Expected operator in equation"},
      {"NOT A B", "Expected operator in equation"},     {"A and B", "ERROR: Operator could not be applied correctly!"},
      {"A + + B", "Expected variable/value after '+'"}, {"+ A", "Expected variable/value before '+'"},
  };
  for (auto &t : raw) {
    int32 typ;
    EXPECT_EQ(compileerrorof([&] { evaluate(elementvector(t[0]), typ); }), t[1]) << t[0];
  }
}

TEST_F(Evaluate, FunctionWithEmptyBrackets) {
  resetid();
  compiler.tables.currentrecord.lookupname = "FN";
  compiler.tables.currentrecord.displayname = "Fn";
  compiler.tables.currentrecord.routinekind = 1;
  compiler.tables.currentrecord.returntype = TYPELONG - ISPOINTER;
  registerid();
  EXPECT_EQ(errorof("fn ( )"), "Expected (...)");
}

TEST_F(Evaluate, ConstantExpressionFlag) {
  int32 typ;
  compiler.expr.constantexpression = 1;
  evaluate(elementvector("5%"), typ);
  EXPECT_EQ(compiler.expr.constantexpression, 1);
  // Operators on values the compiler knows keep the expression constant.
  evaluate(elementvector("( 5% + 6% ) * 2%"), typ);
  EXPECT_EQ(compiler.expr.constantexpression, 1);
  evaluate(elementvector("( 5% + L )"), typ);
  EXPECT_EQ(compiler.expr.constantexpression, 0);
  compiler.expr.constantexpression = 1;
  evaluate(elementvector("L"), typ);
  EXPECT_EQ(compiler.expr.constantexpression, 0);
}

TEST_F(Evaluate, UndeclaredNames) {
  int32 typ;
  // A plain name declares a variable of its default type.
  std::string r = compile("newvar", typ);
  EXPECT_EQ(typ, TYPESINGLE + ISVARREF);
  // A name with brackets declares an array.
  r = compile("grid ( 3 )", typ);
  EXPECT_EQ(typ, TYPESINGLE + ISARRAYREF + ISVARREF);
  EXPECT_EQ(r.substr(r.find(compiler.referenceseparator) + 1),
            "array_check(( 3 )-__ARRAY_SINGLE_GRID[4],__ARRAY_SINGLE_GRID[5])");
}

}  // namespace

namespace {

// One bracket level of thousands of blocks grows the block tables.
TEST(EvaluateLevels, ManyBlocks) {
  startexpr();
  declare("A", TYPEINTEGER);
  std::string expr = "a";
  for (int i = 0; i < 2000; i++) expr += " + 1";
  compiler.expr.operationorderlevel = 0;
  int32 typ;
  LayoutBuilder layout;
  std::string text = evaluate(fixoperationorder(elementvector(expr), layout), typ);
  EXPECT_EQ(typ, 64);
  size_t terms = 0;
  for (size_t p = text.find(" 1 "); p != std::string::npos; p = text.find(" 1 ", p + 1)) terms++;
  EXPECT_EQ(terms, 2000u);
}

}  // namespace
