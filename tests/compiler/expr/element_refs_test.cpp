// arrayelementref and udtelementref: position texts over the array descriptor, user-type
// offsets, dimension checks and their compile errors.
#include "call_test.h"
#include "runtime/base/base.h"
#include "runtime/input/input.h"
#include "runtime/machine/machine.h"
#include "runtime/lifecycle/lifecycle.h"

namespace {

using ElementRefs = Calls;

struct RefCase {
  std::string expr, ref;
  int32 type;
};

TEST_F(ElementRefs, ArrayPositionTexts) {
  const std::string a1 = "array_check(( 1 )-__ARRAY_A[4],__ARRAY_A[5])";
  const std::vector<RefCase> cases = {
      {"a ( 1 )", "#|" + a1, TYPELONG + ISARRAYREF + ISVARREF},
      {"a ( )", "#|0", TYPELONG + ISARRAYREF + ISVARREF},
      // The first index reads the last descriptor group and has no multiplier.
      {"m ( i , 2 )",
       "#|array_check((*__INTEGER_I)-__ARRAY_M[8],__ARRAY_M[9])+"
       "array_check(( 2 )-__ARRAY_M[4],__ARRAY_M[5])*__ARRAY_M[6]",
       TYPEINTEGER + ISARRAYREF + ISVARREF},
      {"c3 ( 1 , 2 , 3 )",
       "#|array_check(( 1 )-__ARRAY_C3[12],__ARRAY_C3[13])+"
       "array_check(( 2 )-__ARRAY_C3[8],__ARRAY_C3[9])*__ARRAY_C3[10]+"
       "array_check(( 3 )-__ARRAY_C3[4],__ARRAY_C3[5])*__ARRAY_C3[6]",
       TYPEDOUBLE + ISARRAYREF + ISVARREF},
      // A SINGLE index is rounded to a 64-bit integer; a comma inside brackets stays in it.
      {"a ( s )", "#|array_check((vxr(*__SINGLE_S))-__ARRAY_A[4],__ARRAY_A[5])", TYPELONG + ISARRAYREF + ISVARREF},
      {"m ( a ( 1 ) , 0 )",
       "#|array_check((((int32*)(__ARRAY_A[0]))[" + a1 +
           "])-__ARRAY_M[8],__ARRAY_M[9])+"
           "array_check(( 0 )-__ARRAY_M[4],__ARRAY_M[5])*__ARRAY_M[6]",
       TYPEINTEGER + ISARRAYREF + ISVARREF},
      {"ca ( 1 )", "#|array_check(( 1 )-__ARRAY_CA[4],__ARRAY_CA[5])",
       TYPEINTEGER + ISINCONVENTIONALMEMORY + ISARRAYREF + ISVARREF},
  };
  for (const auto &c : cases) {
    int32 typ = 0;
    compiler.line.statement.arrayreferenceflag = 0;
    EXPECT_EQ(refform(compile(c.expr, typ)), c.ref) << c.expr;
    EXPECT_EQ(typ, c.type) << c.expr;
    EXPECT_EQ(compiler.line.statement.arrayreferenceflag, 1) << c.expr;
  }
}

TEST_F(ElementRefs, DimensionCountsAndMissingIndexes) {
  // Dimensions not yet known: the first use with two indexes fixes the count.
  EXPECT_EQ(errorof("od ( 1 , 2 )"), "");
  EXPECT_EQ(compiler.tables.iduseddimensions[id("OD")], 2);
  EXPECT_EQ(compiler.tables.idtable[id("OD")].arraydims, -1);
  EXPECT_EQ(errorof("od ( 1 , 2 , 3 )"), "Cannot change the number of elements an array has!");
  EXPECT_EQ(errorof("od ( )"), "");  // the whole array skips every check
  // A first use with one index makes the array one-dimensional at once.
  EXPECT_EQ(errorof("od1 ( 1 )"), "");
  EXPECT_EQ(compiler.tables.idtable[id("OD1")].arraydims, 1);
  EXPECT_EQ(errorof("od1 ( 1 , 2 )"), "Cannot change the number of elements an array has!");

  // An array used before any declaration gets one dimension per index written.
  EXPECT_EQ(errorof("grid ( 1 , 2 )"), "");
  for (int32 i = 1; i <= compiler.tables.idcount; i++)
    if (compiler.tables.idtable[i].lookupname == "GRID") {
      EXPECT_EQ(compiler.tables.idtable[i].arraydims, 2);
    }
  expecterrors({
      {"grid ( 1 )", "Cannot change the number of elements an array has!"},
      {"m ( 1 )", "Cannot change the number of elements an array has!"},
      {"a ( 1 , 2 )", "Cannot change the number of elements an array has!"},
      {"m ( 1 , )", "Array index missing"},
      {"m ( , 1 )", "Array index missing"},
      {"c3 ( 1 , , 2 )", "Array index missing"},
      {"a ( t )", "Illegal string-number conversion"},
  });
}

TEST(ArrayCheck, ComparesTheWholeSixtyFourBitIndex) {
  new_error = 0;
  EXPECT_EQ(array_check(1, 2), 1);
  EXPECT_EQ(new_error, 0);
  // 2^32 + 1 must not pass as 1.
  EXPECT_EQ(array_check((uptrszint(1) << 32) + 1, 2), 0);
  EXPECT_EQ(new_error, 9);
  new_error = 0;
}

TEST_F(ElementRefs, UserTypeReferences) {
  const std::string uaindex = "(array_check(( 2 )-__ARRAY_UA[4],__ARRAY_UA[5]))*22";
  const std::vector<RefCase> cases = {
      {"r", "#|2|0|0", 2 + ISUDTTYPE + ISVARREF},
      {"r . n", "#|2|3|0", TYPELONG + ISUDTTYPE + ISVARREF},
      {"r . k", "#|2|4|4", TYPEINTEGER + ISUDTTYPE + ISVARREF},
      {"r . s", "#|2|5|6", TYPESTRING + ISFIXEDLENGTH + ISUDTTYPE + ISVARREF},
      {"r . s$", "#|2|5|6", TYPESTRING + ISFIXEDLENGTH + ISUDTTYPE + ISVARREF},
      {"r . s$10", "#|2|5|6", TYPESTRING + ISFIXEDLENGTH + ISUDTTYPE + ISVARREF},
      {"r . n&", "#|2|3|0", TYPELONG + ISUDTTYPE + ISVARREF},
      // A nested type: its element's offset adds to the outer element's start.
      {"r . p . y", "#|1|2|18", TYPELONG + ISUDTTYPE + ISVARREF},
      {"r . p", "#|1|0|16", 1 + ISUDTTYPE + ISVARREF},
      {"ua ( 2 ) . n", "#|2|3|" + uaindex, TYPELONG + ISUDTTYPE + ISARRAYREF + ISVARREF},
      {"ua ( 2 ) . k", "#|2|4|" + uaindex + "+4", TYPEINTEGER + ISUDTTYPE + ISARRAYREF + ISVARREF},
      {"ua ( 2 )", "#|2|0|" + uaindex, 2 + ISUDTTYPE + ISARRAYREF + ISVARREF},
      {"cr . k", "#|2|4|4", TYPEINTEGER + ISUDTTYPE + ISVARREF + ISINCONVENTIONALMEMORY},
      {"bf . f", "#|3|7|0", TYPEBIT + 2 + ISUDTTYPE + ISVARREF},
  };
  for (const auto &c : cases) {
    int32 typ = 0;
    EXPECT_EQ(refform(compile(c.expr, typ)), c.ref) << c.expr;
    EXPECT_EQ(typ, c.type) << c.expr;
  }
}

TEST_F(ElementRefs, UserTypeErrors) {
  expecterrors({
      {"r . zz", "Element not defined"},
      {"r . p$", "Invalid symbol after user defined type"},
      {"r . s$5", "Incorrect symbol after element name"},
      {"r . n%", "Incorrect symbol after element name"},
      {"r . p . z", "Element not defined"},
      {"bf . v", "ZELV cannot handle bit offsets within user defined types yet"},
  });
  // Chains that the bracketing lets through only when called directly.
  const std::pair<const char *, const char *> direct[] = {
      {"N", "Expected ."},
      {".", "Expected .elementname"},
      {". $", "Expected variable name before symbol"},  // splitsymbol's own message
      {". N . X", "Expected user defined type"},
      {". P X", "Expected ."},
  };
  for (auto &e : direct) {
    std::string err = compileerrorof([&] {
      std::string off;
      int32 typ;
      getid(id("R"));
      udtelementref(off, elementvector(e.first), typ);
    });
    EXPECT_EQ(err, e.second) << e.first;
  }
}

}  // namespace
