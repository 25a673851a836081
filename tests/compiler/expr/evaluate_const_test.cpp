// evaluateconst: CONST values with every operator and the type rules of the results.
#include <cmath>
#include <cstring>
#include "expr_test.h"

namespace {

// Evaluates CONST expressions at compile time and checks the bytes of the result, its type code or
// the error message. Each expression goes through fixoperationorder and then evaluateconst, as
// value() does. An integer result is 8 bytes with the lowest first, a floating one is 32 bytes of
// which the first 10 hold the number, and a string is its quoted text followed by a comma and its
// length. asint and asfloat turn the first two back into numbers, so the tests check the size
// before calling them in the tables.
class EvaluateConst : public ::testing::Test {
 protected:
  void SetUp() override { startexpr(); }
  // The expression through fixoperationorder and evaluateconst.
  std::string value(const std::string &expr, int32 &typ) {
    // The level is shared compiler state, so it is set back for each expression, whatever an
    // earlier one left there.
    compiler.expr.operationorderlevel = 0;
    LayoutBuilder layout;
    return evaluateconst(fixoperationorder(elementvector(expr), layout), typ);
  }
  std::string errorof(const std::string &expr) {
    int32 typ;
    return compileerrorof([&] { value(expr, typ); });
  }
};

// Needs at least 8 bytes. The cast to uint8 stops a byte such as 0xFF from being sign-extended
// over the higher ones. Eight bytes of 0xFF give -1, which is how the unsigned
// 18446744073709551615 is listed below.
int64 asint(const std::string &v) {
  uint64 x = 0;
  for (int i = 0; i < 8; i++) x |= uint64(uint8(v[i])) << (8 * i);
  return int64(x);
}
// Needs at least 10 bytes, the size of an x87 extended number. The rest of the long double is
// padding and stays zero.
long double asfloat(const std::string &v) {
  long double x = 0;
  std::memcpy(&x, v.data(), 10);
  return x;
}

struct IntCase {
  const char *expr;
  int64 value;
  int32 type;
};
// The value is a long double because results keep full precision whatever their type says: 1.0 /
// 3.0 has type ISFLOAT + 32 but equals 1.0L / 3.0L.
struct FloatCase {
  const char *expr;
  long double value;
  int32 type;
};

TEST_F(EvaluateConst, IntegerResults) {
  const std::vector<IntCase> cases = {
      {"7 \\ 2", 3, 16},
      {"- 7 MOD 2", -1, 16},
      {"- 7 \\ 2", -3, 16},
      {"1 < 2", -1, 16},
      {"2 < 1", 0, 16},
      {"3 >= 3", -1, 16},
      {"3 <> 3", 0, 16},
      {"1.5E+0,1.5E+0 < 2.5E+0,2.5E+0", -1, 16},
      {"2.5E+0,2.5E+0 = 2.5E+0,2.5E+0", -1, 16},
      {"2.5E+0,2.5E+0 AND 3", 2, 32},
      {"NOT 1.5E+0,1.5E+0", -3, 32},
      {"NOT 0", -1, 16},
      {"- 5", -5, 16},
      {"- ( 5 + 1 )", -6, 16},
      {"( 1 + 2 ) * 3 + 1", 10, 16},
      {"( ( 1 + 2 ) * 3 )", 9, 16},
      {"30000% + 30000%", 60000, 16},
      {"9223372036854775807&& + 1&&", INT64_MIN, 64},
      {"5 AND 3", 1, 16},
      {"5 OR 3", 7, 16},
      {"5 XOR 3", 6, 16},
      {"5 IMP 3", ~5 | 3, 16},
      {"5 EQV 3", ~5 ^ 3, 16},
      {"1 + 100000", 100001, 32},
      {"1 + 3000000000", 3000000001LL, 64},
      {"1~% + 1%", 2, 16},
      {"1~% + 1~%", 2, ISUNSIGNED + 16},
      {"1`3 + 1`3", 2, ISBITALIGNED + 3},
      {"1`3 + 1%", 2, 16},
      {"1~`3 + 1%", 2, 16},
      {"1`40 + 1%", 2, ISBITALIGNED + 40},
      {"7.5E+0,7.5E+0 \\ 2", 4, 32},
      {"7.5E+0,7.5E+0 MOD 2", 0, 32},
      {"18446744073709551615", -1, ISUNSIGNED + 64},
      {"- 9223372036854775808&&,x \\ - 1&&,x", INT64_MIN, 64},
      {"- 9223372036854775808&&,x MOD - 1&&,x", 0, 64},
  };
  for (const auto &c : cases) {
    // No valid type is -1, so a type that was never set shows up as a mismatch.
    int32 typ = -1;
    std::string v;
    EXPECT_EQ(compileerrorof([&] { v = value(c.expr, typ); }), "") << c.expr;
    ASSERT_EQ(v.size(), 8u) << c.expr;
    EXPECT_EQ(asint(v), c.value) << c.expr;
    EXPECT_EQ(typ, c.type) << c.expr;
  }
}

TEST_F(EvaluateConst, FloatingResults) {
  // For / and ^ the width of the integer operands picks the floating type: 16 bits give 32, 32
  // bits give 64, and 64 bits give 256.
  const std::vector<FloatCase> cases = {
      {"7 / 2", 3.5L, ISFLOAT + 32},
      {"7& / 2", 3.5L, ISFLOAT + 64},
      {"7&& / 2", 3.5L, ISFLOAT + 256},
      {"2 ^ 10", 1024, ISFLOAT + 32},
      {"2& ^ 10", 1024, ISFLOAT + 64},
      {"2&& ^ 10", 1024, ISFLOAT + 256},
      {"1.5F+3,1.5F+3", 1500, ISFLOAT + 256},
      {"1.5E+0,1.5E+0 + 1", 2.5L, ISFLOAT + 32},
      {"1.5E+0,1.5E+0 + 1&", 2.5L, ISFLOAT + 64},
      {"1.5D+0,1.5D+0 * 2.0E+0,2.0E+0", 3, ISFLOAT + 64},
      {"1.5F+0,1.5F+0 - 1", 0.5L, ISFLOAT + 256},
      {"- 2.5E+0,2.5E+0", -2.5L, ISFLOAT + 32},
      {"1.0E+0,1.0E+0 / 3.0E+0,3.0E+0", 1.0L / 3.0L, ISFLOAT + 32},
  };
  for (const auto &c : cases) {
    int32 typ = -1;
    std::string v = value(c.expr, typ);
    ASSERT_EQ(v.size(), 32u) << c.expr;
    EXPECT_EQ(asfloat(v), c.value) << c.expr;
    EXPECT_EQ(typ, c.type) << c.expr;
    // The 22 bytes after the number must be zero.
    EXPECT_EQ(v.substr(10), std::string(22, '\0'));
  }
  int32 typ;
  EXPECT_TRUE(std::isinf(asfloat(value("1.0E+0,1.0E+0 / 0.0E+0,0.0E+0", typ))));
}

TEST_F(EvaluateConst, Strings) {
  int32 typ = 0;
  EXPECT_EQ(value("\"ab\",2 + \"c\",1", typ), "\"abc\",3");
  EXPECT_EQ(typ, ISSTRING);
  // The escape \042 is four characters of text but one character of the string, so the lengths add
  // up as 2 + 1 = 3.
  EXPECT_EQ(value("\"a\\042\",2 + ( \"c\",1 )", typ), "\"a\\042c\",3");
}

TEST_F(EvaluateConst, Errors) {
  const char *table[][2] = {
      {"\"ab\",2 + 1", "Invalid CONST expression.11"},
      {"1 + \"ab\",2", "Invalid CONST expression.11"},
      {"\"ab\",2 = \"c\",1", "Invalid CONST expression.12"},
      {"1 +", "Invalid CONST expression.8"},
      {"x", "Invalid CONST expression.2"},
      {"x + 1", "Invalid CONST expression.4"},
      {"NOT x", "Invalid CONST expression.5"},
      {"NOT \"a\",1", "Invalid CONST expression.6"},
      {"1 + x", "Invalid CONST expression.10"},
      {"1 \\ 0", "Division by zero"},
      {"1 MOD 0", "Division by zero"},
      {"2.5E+0,2.5E+0 \\ 4.0E-1,4.0E-1", "Division by zero"},
      {"( - 8 ) ^ 5.0E-1,5.0E-1", "Illegal function call"},
      {"18446744073709551616~&&", "Overflow"},
  };
  for (auto &t : table) EXPECT_EQ(errorof(t[0]), t[1]) << t[0];
  // Lists that fixoperationorder would not give.
  const char *raw[][2] = {
      {"5", "Invalid CONST expression.1"},        {"+ 5%", "Invalid CONST expression.7"},
      {"5% 6% 7%", "Invalid CONST expression.9"}, {"5% NOT 6%", "Invalid CONST expression.13"},
      {"", "Invalid CONST expression.4"},
  };
  for (auto &t : raw) {
    // The value 99 must survive, because a failed evaluation leaves the caller's type untouched.
    int32 typ = 99;
    EXPECT_EQ(compileerrorof([&] { evaluateconst(elementvector(t[0]), typ); }), t[1]) << t[0];
    EXPECT_EQ(typ, 99);
  }
}

// The working table grows with the expression.
TEST_F(EvaluateConst, LongExpressions) {
  // 1501 ones joined by 1500 operators make 3001 elements. The sum keeps type 16, the type of its
  // operands.
  std::string expr = "1";
  for (int i = 0; i < 1500; i++) expr += " + 1";
  int32 typ;
  EXPECT_EQ(asint(value(expr, typ)), 1501);
  EXPECT_EQ(typ, 16);
}

}  // namespace
