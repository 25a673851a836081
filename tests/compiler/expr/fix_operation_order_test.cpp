// fixoperationorder: bracketing by priority, signs, literal typing, names and layout.
#include "expr_test.h"

namespace {

// One row of input and expectations. in and result use the blank-separated test notation, while
// layout is the line as the user would see it. A literal in the input may carry its source
// spelling after a comma: 1.5E+0,1.5 has the value text 1.5E+0 and shows as 1.5.
struct Case {
  const char *in, *result, *layout;
};

// Each case is grouped with the debug trace on and off: the trace changes nothing.
void expectcases(const std::vector<Case> &cases) {
  for (bool levels : {true, false}) {
    compiler.debugmode = levels;
    for (const auto &c : cases) {
      // The level is set back before each case because a call that ended in an error leaves it
      // raised. The check after the call then proves that a successful call brings it back to 0.
      compiler.expr.operationorderlevel = 0;
      LayoutBuilder layout;
      Elements r = fixoperationorder(elementvector(c.in), layout);
      EXPECT_EQ(notation(r), c.result) << c.in << (levels ? " (with the trace)" : "");
      EXPECT_EQ(shown(layout), c.layout) << c.in << (levels ? " (with the trace)" : "");
      EXPECT_EQ(compiler.expr.operationorderlevel, 0) << c.in;
    }
  }
  compiler.debugmode = 0;
}

// The error, the same with the debug trace on.
std::string errorof(const char *in) {
  LayoutBuilder layout;
  std::string errors[2];
  // The run with the trace off comes last, so the compiler state a caller looks at afterwards,
  // such as the level count, comes from that run. The flag is also the index: errors[1] is with
  // the trace, errors[0] without.
  for (int levels : {1, 0}) {
    compiler.debugmode = levels;
    compiler.expr.operationorderlevel = 0;
    errors[levels] = compileerrorof([&] { fixoperationorder(elementvector(in), layout); });
  }
  EXPECT_EQ(errors[1], errors[0]) << in << " with the trace";
  return errors[0];
}

// Starts each test from startexpr. The fixtures derived from this one add their constants or user
// types on top of that start.
class FixOperationOrder : public ::testing::Test {
 protected:
  void SetUp() override { startexpr(); }
};

TEST_F(FixOperationOrder, GroupsByPriority) {
  // Where priorities differ, the operands of the loosest operator are bracketed, even single
  // names: in a + b * c the + splits the list into ( a ) and ( b * c ). Operators of one priority
  // stay a flat chain, as in a - b + c. The added brackets go into the result only, never into
  // these layouts.
  expectcases({
      {"a + b * c", "( a ) + ( b * c )", "a + b * c"},
      {"a + b * c - d", "( a ) + ( b * c ) - ( d )", "a + b * c - d"},
      {"a - b + c", "a - b + c", "a - b + c"},
      {"a Mod b <> c", "( a MOD b ) <> ( c )", "a MOD b <> c"},
      {"a and b", "a AND b", "a AND b"},
      {"x * ( a + b )", "x * ( a + b )", "x * (a + b)"},
      {"", "", ""},
  });
}

TEST_F(FixOperationOrder, SignsAndNegation) {
  // A minus after an operator or at the start is a negation, written ¬, but before a plain number
  // it is folded into the literal: x = - 5 gives -5%, while a - 5 stays a subtraction. Two
  // negations after * cancel in both result and layout, whereas a leading pair is kept and nested.
  expectcases({
      {"x * - y", "( x ) * ( \xc2\xac y )", "x * -y"},
      {"a - - b", "( a ) - ( \xc2\xac b )", "a - -b"},
      {"a * - - b", "a * b", "a * b"},
      {"- - a", "\xc2\xac ( \xc2\xac a )", "--a"},
      {"a + + b", "a + b", "a + b"},
      {"a - + b", "a - b", "a - b"},
      {"x = - 5", "x = -5%", "x = -5"},
      {"( - 5 )", "( -5% )", "(-5)"},
      {"f ( 1 , - 5 )", "f ( 1% , -5% )", "f(1, -5)"},
      {"a - 5", "a - 5%", "a - 5"},
      {"x = - 1.5E+0,1.5", "x = -1.5E+0", "x = -1.5"},
      {"- a", "\xc2\xac a", "-a"},
      {"- ( a + b )", "\xc2\xac ( a + b )", "-(a + b)"},
  });
}

TEST_F(FixOperationOrder, PowerAndNegatedExponents) {
  // - 2 ^ 2 negates the power and so means -4, not 4, which is why its minus is not folded into
  // the 2. In 2 ^ - 2 the minus belongs to the exponent alone and is folded to -2%.
  expectcases({
      {"2 ^ - 2", "2% ^ -2%", "2 ^ -2"},
      {"- 2 ^ 2", "\xc2\xac ( 2% ^ 2% )", "-2 ^ 2"},
      {"2 ^ - x", "2% ^ ( \xc2\xac x )", "2 ^ -x"},
      {"2 ^ - x * 3", "( 2% ^ ( \xc2\xac x ) ) * ( 3% )", "2 ^ -x * 3"},
      {"1 + 2 ^ - x", "( 1% ) + ( 2% ^ ( \xc2\xac x ) )", "1 + 2 ^ -x"},
      {"x ^ - y ^ z", "x ^ ( \xc2\xac ( y ^ z ) )", "x ^ -y ^ z"},
      {"- - 2 ^ 2", "\xc2\xac ( \xc2\xac ( 2% ^ 2% ) )", "--2 ^ 2"},
      {"( - - x ^ 2 ^ - y )", "( \xc2\xac ( \xc2\xac ( x ^ 2% ^ ( \xc2\xac y ) ) ) )", "(--x ^ 2 ^ -y)"},
  });
}

// A negation binds looser than "^" and tighter than "*"; a negated exponent reaches to
// the next operator of its level that is neither "^" nor a negation, and each further
// negated exponent before it nests inside.
TEST_F(FixOperationOrder, NegatedPowersAmongOtherPriorities) {
  // Traced for a ^ - b ^ - c * d: the first negated exponent takes in b ^ - c and ends at *, the
  // second nests inside it around c, and the whole power becomes the left operand of *.
  expectcases({
      {"- a ^ b", "\xc2\xac ( a ^ b )", "-a ^ b"},
      {"- a * b", "( \xc2\xac a ) * ( b )", "-a * b"},
      {"a * - b ^ c", "( a ) * ( \xc2\xac ( b ^ c ) )", "a * -b ^ c"},
      {"a MOD - b ^ c", "( a ) MOD ( \xc2\xac ( b ^ c ) )", "a MOD -b ^ c"},
      {"a * b ^ - c", "( a ) * ( b ^ ( \xc2\xac c ) )", "a * b ^ -c"},
      {"a ^ - b ^ - c", "a ^ ( \xc2\xac ( b ^ ( \xc2\xac c ) ) )", "a ^ -b ^ -c"},
      {"a ^ - b ^ - c * d", "( a ^ ( \xc2\xac ( b ^ ( \xc2\xac c ) ) ) ) * ( d )", "a ^ -b ^ -c * d"},
      {"a ^ - b * c ^ - d", "( a ^ ( \xc2\xac b ) ) * ( c ^ ( \xc2\xac d ) )", "a ^ -b * c ^ -d"},
      {"a ^ - b + c ^ - d ^ e", "( a ^ ( \xc2\xac b ) ) + ( c ^ ( \xc2\xac ( d ^ e ) ) )", "a ^ -b + c ^ -d ^ e"},
      {"2 ^ - 3 ^ 2", "2% ^ ( \xc2\xac ( 3% ^ 2% ) )", "2 ^ -3 ^ 2"},
      {"NOT a ^ - b", "NOT ( a ^ ( \xc2\xac b ) )", "NOT a ^ -b"},
      {"a ^ - b = NOT c", "( a ^ ( \xc2\xac b ) ) = ( ( NOT ( c ) ) )", "a ^ -b = NOT c"},
      {"x = a AND b ^ - c", "( x = a ) AND ( b ^ ( \xc2\xac c ) )", "x = a AND b ^ -c"},
      {"( a ^ - b ) ^ - c", "( a ^ ( \xc2\xac b ) ) ^ ( \xc2\xac c )", "(a ^ -b) ^ -c"},
      {"f ( a ^ - b , - c ^ d ) ^ - e", "f ( a ^ ( \xc2\xac b ) , \xc2\xac ( c ^ d ) ) ^ ( \xc2\xac e )",
       "f(a ^ -b, -c ^ d) ^ -e"},
      {"a ^ - ( b + c ) * d", "( a ^ ( \xc2\xac ( b + c ) ) ) * ( d )", "a ^ -(b + c) * d"},
  });
  // NOT may follow a binary operator, as in a + NOT b, but not the minus of a negated exponent.
  EXPECT_EQ(errorof("a ^ - NOT b"), "Syntax error");
}

TEST_F(FixOperationOrder, NotRanges) {
  // NOT binds looser than = and tighter than OR, so NOT a = b negates the comparison while NOT a
  // OR b negates a alone. After an operator it gets brackets of its own, which reach over b * c in
  // the second case.
  expectcases({
      {"NOT a = b", "NOT ( a = b )", "NOT a = b"},
      {"a + NOT b * c", "a + ( NOT ( b * c ) )", "a + NOT b * c"},
      {"NOT a OR b", "( NOT a ) OR ( b )", "NOT a OR b"},
      {"not not a", "NOT ( NOT a )", "NOT NOT a"},
  });
}

// A user's minus before an &-literal shows in the layout; the tokeniser's own minus of a
// negative &-literal is folded into its value.
TEST_F(FixOperationOrder, AmpersandLiteralMinus) {
  // &H8000% is -32768 as a 16-bit value, so it arrives as a minus, the digits 32768% and the
  // source spelling. One minus is therefore absorbed without showing; with two, the first is the
  // user's and remains as ¬ in the result and as - in the layout.
  expectcases({
      {"x = - 255%,&HFF%", "x = -255%", "x = -&HFF%"},
      {"x = - 32768%,&H8000%", "x = -32768%", "x = &H8000%"},
      {"x = - - 32768%,&H8000%", "( x ) = ( \xc2\xac -32768% )", "x = -&H8000%"},
      {"5 - - - 32768%,&H8000%", "( 5% ) - ( \xc2\xac -32768% )", "5 - -&H8000%"},
      {"x = 255%,&HFF%", "x = 255%", "x = &HFF%"},
  });
}

TEST_F(FixOperationOrder, IntegerLiteralSymbols) {
  // A literal without a type symbol gets the first of %, &, && and ~&& whose range holds it, so
  // the rows sit on both sides of each limit: 32767 is still %, 32768 is &. The negative side
  // reaches one further, hence -32768%. A symbol already written is kept, as in 7&, though % would
  // hold 7.
  const char *table[][2] = {{"0", "0%"},
                            {"32767", "32767%"},
                            {"32768", "32768&"},
                            {"-32768", "-32768%"},
                            {"-32769", "-32769&"},
                            {"2147483647", "2147483647&"},
                            {"2147483648", "2147483648&&"},
                            {"-2147483648", "-2147483648&"},
                            {"-2147483649", "-2147483649&&"},
                            {"9223372036854775807", "9223372036854775807&&"},
                            {"9223372036854775808", "9223372036854775808~&&"},
                            {"18446744073709551615", "18446744073709551615~&&"},
                            {"-9223372036854775808", "-9223372036854775808&&"},
                            {"5`3", "5`3"},
                            {"7&", "7&"}};
  for (auto &t : table) {
    compiler.expr.operationorderlevel = 0;
    LayoutBuilder layout;
    // The sign here is part of the element, with no blank after it, so these rows test the typing
    // of a signed literal rather than the folding of a separate minus.
    EXPECT_EQ(notation(fixoperationorder(elementvector(t[0]), layout)), t[1]) << t[0];
    EXPECT_EQ(shown(layout), t[0]);
  }
  // Both values lie one step outside the widest ranges: 18446744073709551615 is the largest ~&&
  // value and -9223372036854775808 the smallest && value.
  EXPECT_EQ(errorof("18446744073709551616"), "Overflow");
  EXPECT_EQ(errorof("-9223372036854775809"), "Overflow");
}

TEST_F(FixOperationOrder, LiteralsBracketsAndWords) {
  expectcases({
      {"1.5E+0,1.5", "1.5E+0", "1.5"},
      {"\"a\\\\b\",3", "\"a\\\\b\",3", "\"a\\b\""},
      {"\"x\\101y\",3 + a$", "\"x\\101y\",3 + a$", "\"xAy\" + a$"},
      {"grid ( 1 , 2 )", "grid ( 1% , 2% )", "grid(1, 2)"},
      {"f ( )", "f ( )", "f()"},
      {"a , b", "a , b", "a , b"},
      {"long", "LONG", "LONG"},
      {"_cv ( _unsigned long , x$ )", "_cv ( _UNSIGNED LONG , x$ )", "_cv(_UNSIGNED LONG, x$)"},
  });
}

TEST_F(FixOperationOrder, Errors) {
  // Messages about a missing operand name the operator in upper case, even if it was typed as and.
  // An empty pair of brackets is refused unless a name stands before it, so 5 ( ) fails while f (
  // ) passes.
  const char *table[][2] = {
      {"a = NOT", "Expected NOT ..."},
      {"a + b * c -", "Expected variable/value after '-'"},
      {"a + b * c and", "Expected variable/value after 'AND'"},
      {"( a", "Missing )"},
      {"a )", "Missing ("},
      {"( ( a )", "Missing )"},
      {"( )", "Unexpected ("},
      {"5 ( )", "Unexpected ("},
      {"a + ( )", "Unexpected ("},
      {"( ( ) )", "Unexpected ("},
      {"a + ( 5 ( ) )", "Unexpected ("},
  };
  for (auto &t : table) EXPECT_EQ(errorof(t[0]), t[1]) << t[0];
  // An empty pair after a name passes at any depth of brackets.
  for (const char *ok : {"a + b", "( f ( a ( ) ) )", "( ( f ( a ( ) , b ( ) ) ) - 1 )"})
    EXPECT_EQ(errorof(ok), "") << ok;
  // An error in a nested group ends every level and leaves the level count raised.
  EXPECT_EQ(errorof("a + ( b * ( c = NOT ) )"), "Expected NOT ...");
  // errorof sets the count to 0 before its last run, so a value above 1 here was left by that run
  // alone. Code that calls fixoperationorder after an error has to reset the count itself.
  EXPECT_GT(compiler.expr.operationorderlevel, 1);
}

// Chains and groups that the one pass reaches without copying them: brackets in
// brackets, NOT and negation chains, NOT after an operator, commas at every depth.
TEST_F(FixOperationOrder, ChainsAndGroups) {
  // A NOT reaches right until a looser operator: in a + NOT b + NOT c the first one takes in the
  // second, but in a AND NOT b OR c it ends before OR. Commas do not end a group, so a , b + c * d
  // , e is split at + into ( a , b ) and ( c * d , e ).
  expectcases({
      {"( ( ( a ) ) )", "( ( ( a ) ) )", "(((a)))"},
      {"not not not a", "NOT ( NOT ( NOT a ) )", "NOT NOT NOT a"},
      {"- ( - ( - a ) )", "\xc2\xac ( \xc2\xac ( \xc2\xac a ) )", "-(-(-a))"},
      {"a + NOT b + NOT c", "a + ( NOT ( b + ( NOT ( c ) ) ) )", "a + NOT b + NOT c"},
      {"a AND NOT b OR c", "( ( a ) AND ( NOT b ) ) OR ( c )", "a AND NOT b OR c"},
      {"NOT a + NOT b * c", "NOT ( a + ( NOT ( b * c ) ) )", "NOT a + NOT b * c"},
      {"f ( a + b , NOT c , - - d )", "f ( a + b , NOT c , \xc2\xac ( \xc2\xac d ) )", "f(a + b, NOT c, --d)"},
      {"a , b + c * d , e", "( a , b ) + ( c * d , e )", "a, b + c * d, e"},
      {"a * ( b , c + d ) + e", "( a * ( b , c + d ) ) + ( e )", "a * (b, c + d) + e"},
      {"a = b AND AND c = d", "( a = b ) AND ( ) AND ( c = d )", "a = b AND AND c = d"},
      {"* a + b", "( * a ) + ( b )", "* a + b"},
      {"f ( g ( 1 , h ( 2 , 3 ) ) , ( 4 ) )", "f ( g ( 1% , h ( 2% , 3% ) ) , ( 4% ) )", "f(g(1, h(2, 3)), (4))"},
  });
  // NOT directly after an operand, with no operator between them, is a syntax error; NOT with
  // nothing after it has its own message.
  const char *table[][2] = {
      {"a NOT b", "Syntax error"},
      {"( a ) NOT b", "Syntax error"},
      {"a + b NOT c * d", "Syntax error"},
      {"NOT NOT a NOT b", "Syntax error"},
      {"a + NOT", "Expected NOT ..."},
      {"a * b +", "Expected variable/value after '+'"},
      {"( a + ( b , c * d - ) )", "Expected variable/value after '-'"},
  };
  for (auto &t : table) EXPECT_EQ(errorof(t[0]), t[1]) << t[0];
}

// A statement's words first to last, counted from 1 as the statement counts them;
// a range outside the words gives what lies inside them, or no expression.
TEST_F(FixOperationOrder, WordsOfAStatement) {
  std::vector<Token> words;
  // The vector counts from 0 but the ranges from 1, so PRINT is word 1 and the range 2 to 6 is a +
  // b * c. A last word past the end is cut back, as 8 to 20 gives X, but a first word of 0 gives
  // nothing at all.
  for (const char *w : {"PRINT", "a", "+", "b", "*", "c", ";", "X"}) words.push_back(maketoken(TokenKind::Symbol, w));
  const struct {
    int32 first, last;
    const char *result, *layout;
  } table[] = {
      {2, 6, "( a ) + ( b * c )", "a + b * c"},
      {4, 6, "b * c", "b * c"},
      {8, 8, "X", "X"},
      {8, 20, "X", "X"},
      {5, 4, "", ""},
      {0, 2, "", ""},
      {9, 12, "", ""},
  };
  for (const auto &t : table) {
    compiler.expr.operationorderlevel = 0;
    // The layout starts with text in it, so the check below also proves that the call replaces old
    // contents, even when the range is empty.
    LayoutBuilder layout("stale");
    Elements r = fixoperationorder(words, t.first, t.last, layout);
    EXPECT_EQ(notation(r), t.result) << t.first << " to " << t.last;
    EXPECT_EQ(shown(layout), t.layout) << t.first << " to " << t.last;
  }
}

TEST_F(FixOperationOrder, DeclaredNamesKeepTheirSpelling) {
  declare("Grid", 0, TYPEINTEGER, 2);
  // The optional suffix lets both myvar and myvar! find this variable. A suffix that was typed is
  // kept in the result and the layout; one that was left out is not added.
  declare("MyVar", TYPESINGLE, 0, 1, 0, "!");
  expectcases({
      {"grid ( 1 , 2 )", "GRID ( 1% , 2% )", "Grid(1, 2)"},
      {"GRID ( i , - j ) + 1", "GRID ( i , \xc2\xac j ) + 1%", "Grid(i, -j) + 1"},
      {"myvar * 2", "MYVAR * 2%", "MyVar * 2"},
      {"myvar! * 2", "MYVAR! * 2%", "MyVar! * 2"},
      {"- myvar", "\xc2\xac MYVAR", "-MyVar"},
      {"unknown", "unknown", "unknown"},
  });
}

class Constants : public FixOperationOrder {
 protected:
  // Adds one constant to the parallel tables and returns its index. Each table must get exactly
  // one entry per call, or the index taken from constanttype would point at another constant's
  // data in the others.
  int32 addconst(const std::string &name, int32 type, int64 i, long double r, const std::string &text = "",
                 int32 scope = 0) {
    compiler.tables.constantscope.push_back(scope);
    compiler.tables.constantset.push_back(1);
    compiler.tables.constanttype.push_back(type);
    compiler.tables.constantint.push_back(i);
    // The conversion wraps modulo 2^64, so the -1 given for Big64 becomes 18446744073709551615,
    // the value its test expects.
    compiler.tables.constantuint.push_back(uint64(i));
    compiler.tables.constantreal.push_back(r);
    compiler.tables.constantcasedname.push_back(name);
    compiler.tables.constanttext.push_back(text);
    int32 k = int32(compiler.tables.constanttype.size()) - 1;
    HashInsert(bas::ucase(name), 1024, k);
    return k;
  }
};

TEST_F(Constants, SubstitutedWithTheirValues) {
  addconst("Ten", 32, 10, 0);
  addconst("Half", ISFLOAT + 32, 0, 0.5L);
  addconst("Tenth", ISFLOAT + 64, 0, 0.1L);
  addconst("Big", ISFLOAT + 64, 0, 1e20L);
  addconst("Greeting", ISSTRING, 0, 0, "\"hi\",2");
  addconst("Elsewhere", 32, 7, 0, "", 5);
  addconst("Big64", ISUNSIGNED + 64, -1, 0);
  // The constant's type picks the symbol or exponent letter, and a typed suffix converts it: ten#
  // gives 10.0D+0. The minus in - ten stays a negation instead of being folded as for a written
  // number. A name followed by a bracket, or a constant of another scope such as Elsewhere, is
  // left as it stands.
  expectcases({
      {"ten", "10&", "Ten"},
      {"ten#", "10.0D+0", "Ten#"},
      {"ten * 2", "10& * 2%", "Ten * 2"},
      {"half", "0.5E+0", "Half"},
      {"tenth", "0.1D+0", "Tenth"},
      {"big", "1.0D+20", "Big"},
      {"- ten", "\xc2\xac 10&", "-Ten"},
      {"greeting", "\"hi\",2", "Greeting"},
      {"greeting$", "\"hi\",2", "Greeting$"},
      {"ten ( 1 )", "ten ( 1% )", "ten(1)"},
      {"elsewhere", "elsewhere", "elsewhere"},
      {"big64", "18446744073709551615~&&", "Big64"},
      {"half%", "0%", "Half%"},
  });
  // A suffix converts between numeric types only; string to number and number to string are both
  // refused.
  EXPECT_EQ(errorof("greeting%"), "Type mismatch");
  EXPECT_EQ(errorof("ten$"), "Type mismatch");
}

// Written back, a floating constant keeps every digit of its type.
TEST_F(Constants, KeepFullPrecision) {
  // Each third is rounded to its own type before being stored, so reading the written text back
  // with that type's parser must give exactly the same value.
  addconst("Third", ISFLOAT + 64, 0, (long double)(1.0 / 3.0));
  addconst("Fthird", ISFLOAT + 256, 0, 1.0L / 3.0L);
  addconst("Sthird", ISFLOAT + 32, 0, (long double)(1.0f / 3.0f));
  compiler.expr.operationorderlevel = 0;
  LayoutBuilder layout;
  Elements d = fixoperationorder(elementvector("third"), layout);
  // The strtod family knows only E as a decimal exponent letter, so D here and F below are
  // replaced before parsing.
  EXPECT_EQ(std::strtod(replaceall(notation(d), "D", "E").c_str(), nullptr), 1.0 / 3.0);
  Elements f = fixoperationorder(elementvector("fthird"), layout);
  EXPECT_EQ(std::strtold(replaceall(notation(f), "F", "E").c_str(), nullptr), 1.0L / 3.0L);
  Elements s = fixoperationorder(elementvector("sthird"), layout);
  EXPECT_EQ(std::strtof(notation(s).c_str(), nullptr), 1.0f / 3.0f);
}

TEST_F(Constants, VariablesTakePrecedence) {
  declare("Ten", TYPELONG);
  addconst("Ten", 32, 10, 0);
  expectcases({{"ten", "TEN", "Ten"}});
}

class UserTypes : public FixOperationOrder {
 protected:
  // The base SetUp must run first, since types and variables belong to the compile it starts. VEC
  // becomes type 1 and THING type 2, and the numbers added to the flags in Pos and p refer to
  // those places, so changing the order changes what they mean.
  void SetUp() override {
    FixOperationOrder::SetUp();
    // TYPE Vec: x AS INTEGER; TYPE Thing: pos AS Vec, n AS INTEGER
    addtype("VEC", {{"x", TYPEINTEGER}});
    addtype("THING", {{"Pos", ISUDTTYPE + ISPOINTER + 1}, {"n", TYPEINTEGER}});
    declare("p", ISUDTTYPE + ISPOINTER + 2);
  }
  void addtype(const std::string &name, std::vector<std::pair<std::string, int32>> els) {
    compiler.tables.udtcount++;
    compiler.tables.udtname.push_back(name);
    compiler.tables.udtbits.push_back(0);
    compiler.tables.udtbytealigned.push_back(1);
    compiler.tables.udtfirstelement.push_back(int32(compiler.tables.udtelementname.size()));
    for (size_t i = 0; i < els.size(); i++) {
      compiler.tables.udtelementname.push_back(bas::ucase(els[i].first));
      compiler.tables.udtelementdisplayname.push_back(els[i].first);
      compiler.tables.udtelementtype.push_back(els[i].second);
      compiler.tables.udtelementbits.push_back(16);
      compiler.tables.udtelementbytesize.push_back(0);
      compiler.tables.udtelementbytealigned.push_back(1);
      // The name is already pushed, so the size of the table is the index of the following
      // element. The last element gets 0, which ends the chain.
      compiler.tables.udtelementnext.push_back(i + 1 < els.size() ? int32(compiler.tables.udtelementname.size()) : 0);
    }
  }
};

TEST_F(UserTypes, ElementChains) {
  expectcases({
      {"P . POS . X", "P . POS . X", "p.Pos.x"},
      {"p . n + 1", "P . N + 1%", "p.n + 1"},
  });
  // These are the three ways a chain breaks: nothing after the dot, a name the type does not have,
  // and a dot after n, which is a plain integer without elements.
  EXPECT_EQ(errorof("p . pos ."), "Expected .element");
  EXPECT_EQ(errorof("p . size"), "Element not defined");
  EXPECT_EQ(errorof("p . n . x"), "Invalid . after element");
}

}  // namespace
