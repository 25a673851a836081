// referencevalue, variablesizecode and evaluatetotyp: value and name forms, sizes,
// memory blocks and conversions to requested types.
#include <regex>
#include "expr_test.h"

namespace {

// A small symbol table with one variable of each kind, shared by the tests below. They take it in
// two ways: referencevalue() and variablesizecode() are called directly with ids and hand-made
// references, while totyp() compiles an expression from its text and asks for a type or a memory
// form.
class References : public ::testing::Test {
 protected:
  void SetUp() override {
    startexpr();
    l = declare("L", TYPELONG);
    t = declare("T", TYPESTRING);
    // The last argument is the string length, 10 bytes, which shows up in the C name
    // __STRING10_FS.
    fs = declare("FS", TYPESTRING + ISFIXEDLENGTH, 0, 1, 10);
    f = declare("F", TYPEFLOAT);
    // A bit type holds the width less one: TYPEBIT + 2 is 3 bits wide and TYPEUBIT + 4 is 5.
    bit = declare("BT", TYPEBIT + 2);
    ubit = declare("UB", TYPEUBIT + 4);
    ub = declare("UBY", TYPEUBYTE);
    o = declare("O", compiler.typeoffset);
    s = declare("S", TYPESINGLE);
    d = declare("D", TYPEDOUBLE);
    // For an array the second argument is 0 and the element type follows, then the number of
    // dimensions.
    arr = declare("ARR", 0, TYPELONG, 1);
    darr = declare("DA", 0, TYPEDOUBLE, 2);
    sarr = declare("SA", 0, TYPESTRING, 1);
    farr = declare("FA", 0, TYPESTRING + ISFIXEDLENGTH, 1, 10);
    barr = declare("BA", 0, TYPEBIT + 3, 1);
    // With -1 the number of dimensions is left open; the size code then counts one dimension.
    open = declare("OPENDIMS", 0, TYPEINTEGER, -1);
    // Must come before P, whose type refers to user type number 1.
    addtype();
    p = declare("P", ISUDTTYPE + ISPOINTER + 1);
  }
  void addtype() {
    // TYPE Rec: n AS INTEGER (offset 0), s AS STRING * 4 (offset 2); 48 bits
    compiler.tables.udtcount = 1;
    // The entries are appended, and have to land at index 1 and up, because type 1, first element
    // 1 and next element 2 refer to them by number.
    compiler.tables.udtname.push_back("REC");
    compiler.tables.udtbits.push_back(48);
    compiler.tables.udtbytealigned.push_back(1);
    compiler.tables.udtfirstelement.push_back(1);
    const char *names[] = {"N", "S"};
    int32 types[] = {TYPEINTEGER, TYPESTRING + ISFIXEDLENGTH};
    for (int i = 0; i < 2; i++) {
      compiler.tables.udtelementname.push_back(names[i]);
      compiler.tables.udtelementdisplayname.push_back(names[i]);
      compiler.tables.udtelementtype.push_back(types[i]);
      compiler.tables.udtelementbits.push_back(i ? 32 : 16);
      // Only the string has a byte size here; the size of N follows from its type.
      compiler.tables.udtelementbytesize.push_back(i ? 4 : 0);
      compiler.tables.udtelementbytealigned.push_back(1);
      // The elements form a chain: N points to element 2, and the 0 in S ends it.
      compiler.tables.udtelementnext.push_back(i ? 0 : 2);
    }
  }
  // A plain variable is written as its id alone, an array element as id, separator and index code.
  std::string ref(int32 id, const std::string &tail = "") {
    return std::to_string(id) + (tail.empty() ? "" : compiler.referenceseparator + tail);
  }
  // A user-type reference has four parts: id, type number, element number and the C text of the
  // byte offset. Element 0 means the variable as a whole.
  std::string udtref(int32 id, int32 element, const std::string &offset) {
    const std::string &sep = compiler.referenceseparator;
    return std::to_string(id) + sep + "1" + sep + std::to_string(element) + sep + offset;
  }
  std::string totyp(const std::string &expr, int32 request) {
    // Each expression starts at level 0, whatever an earlier one that ended in an error left
    // behind.
    compiler.expr.operationorderlevel = 0;
    LayoutBuilder layout;
    std::string r = evaluatetotyp(fixoperationorder(elementvector(expr), layout), request);
    // Temporary slots have numbered names, so the number is replaced to keep the expected text
    // independent of how many were used before.
    return std::regex_replace(r, std::regex("byte_element_[0-9]+"), "SLOT");
  }
  int32 l, t, fs, f, bit, ubit, ub, o, s, d, arr, darr, sarr, farr, barr, open, p;
};

struct RefCase {
  std::string ref;
  int32 type;
  std::string value;
  int32 valuetype;
  std::string name;
};

// Each reference is resolved twice. With 0 as the last argument it gives the value and turns the
// type into that of a value, so TYPELONG + ISVARREF becomes 32, while ISARRAYREF stays. With 1 it
// gives the bare C name and leaves the type alone. For fixed-length strings in an array the byte
// position is index times length: element 2 starts at 2 * 10 = 20.
TEST_F(References, ValueAndNameForms) {
  const std::vector<RefCase> cases = {
      {ref(l), TYPELONG + ISVARREF, "*__LONG_L", 32, "__LONG_L"},
      {ref(t), TYPESTRING + ISVARREF, "__STRING_T", ISSTRING, "__STRING_T"},
      {ref(fs), TYPESTRING + ISFIXEDLENGTH + ISVARREF, "__STRING10_FS", ISSTRING + ISFIXEDLENGTH, "__STRING10_FS"},
      {ref(f), TYPEFLOAT + ISVARREF, "*__FLOAT_F", ISFLOAT + 256, "__FLOAT_F"},
      {ref(bit), TYPEBIT + 2 + ISVARREF, "*__BIT3_BT", ISBITALIGNED + 3, "__BIT3_BT"},
      {ref(ubit), TYPEUBIT + 4 + ISVARREF, "*__UBIT5_UB", ISBITALIGNED + ISUNSIGNED + 5, "__UBIT5_UB"},
      {ref(ub), TYPEUBYTE + ISVARREF, "*__UBYTE_UBY", ISUNSIGNED + 8, "__UBYTE_UBY"},
      {ref(o), compiler.typeoffset + ISVARREF, "*__OFFSET_O", compiler.typeoffset - ISPOINTER, "__OFFSET_O"},
      {ref(arr, "0"), TYPELONG + ISARRAYREF + ISVARREF, "((int32*)(__ARRAY_ARR[0]))[0]", 32 + ISARRAYREF,
       "__ARRAY_ARR"},
      {ref(darr, "i"), TYPEDOUBLE + ISARRAYREF + ISVARREF, "((double*)(__ARRAY_DA[0]))[i]", ISFLOAT + 64 + ISARRAYREF,
       "__ARRAY_DA"},
      {ref(sarr, "2"), TYPESTRING + ISARRAYREF + ISVARREF, "((vxs*)(((uint64*)(__ARRAY_SA[0]))[2]))",
       ISSTRING + ISARRAYREF, "__ARRAY_SA"},
      {ref(farr, "2"), TYPESTRING + ISFIXEDLENGTH + ISARRAYREF + ISVARREF,
       "vxs_new_fixed(&((uint8*)(__ARRAY_FA[0]))[(2)*10],10,1)", ISSTRING + ISFIXEDLENGTH + ISARRAYREF, "__ARRAY_FA"},
      {ref(barr, "5"), TYPEBIT + 2 + ISARRAYREF + ISVARREF, "getbits(3,(uint8*)(__ARRAY_BA[0]),5)",
       ISBITALIGNED + 3 + ISARRAYREF, "__ARRAY_BA"},
      {udtref(p, 1, "0"), TYPEINTEGER + ISUDTTYPE + ISVARREF, "*(int16*)(((char*)__UDT_P)+(0))", 16, "__UDT_P"},
      {udtref(p, 2, "2"), TYPESTRING + ISFIXEDLENGTH + ISUDTTYPE + ISVARREF,
       "vxs_new_fixed((((uint8*)__UDT_P)+(2)),4,1)", ISSTRING + ISPOINTER + ISFIXEDLENGTH, "__UDT_P"},
  };
  for (const auto &c : cases) {
    int32 typ = c.type;
    // Cleared for each case, so that the flag checked below comes from this reference. String
    // variables and array elements set it; a string inside a user type does not.
    compiler.line.statement.stringtempflag = 0;
    EXPECT_EQ(referencevalue(c.ref, typ, 0), c.value) << c.value;
    EXPECT_EQ(typ, c.valuetype) << c.value;
    EXPECT_EQ(compiler.line.statement.stringtempflag, (c.type & ISSTRING) && !(c.type & ISUDTTYPE) ? 1 : 0) << c.value;
    // The value form has rewritten the type, so it is restored before the name form is asked for.
    typ = c.type;
    EXPECT_EQ(referencevalue(c.ref, typ, 1), c.name) << c.value;
    EXPECT_EQ(typ, c.type) << c.value;
  }
}

TEST_F(References, ScopeOfRoutines) {
  // The routine is current when X is declared, which puts SUB_FOO into its C name.
  compiler.pass.currentsubname = "SUB_FOO";
  compiler.pass.currentsubnumber = 1;
  int32 x = declare("X", TYPELONG);
  int32 typ = TYPELONG + ISVARREF;
  EXPECT_EQ(referencevalue(ref(x), typ, 0), "*_SUB_FOO_LONG_X");
}

TEST_F(References, ValueFormErrors) {
  // Element 0 asks for the whole record, which has no value that an expression could use.
  int32 typ = ISUDTTYPE + ISPOINTER + 1 + ISVARREF;
  EXPECT_EQ(compileerrorof([&] { referencevalue(udtref(p, 0, "0"), typ, 0); }),
            "User defined types in expressions are invalid");
  typ = TYPEBIT + ISUDTTYPE + ISVARREF;
  EXPECT_EQ(compileerrorof([&] { referencevalue(udtref(p, 1, "0"), typ, 0); }),
            "Cannot resolve bit-length variables inside user defined types yet");
  // The id is checked before the type matters, so the type left from the case above does no harm.
  EXPECT_EQ(compileerrorof([&] { referencevalue("-1", typ, 0); }), "-1 passed to getid!");
  // A width of 24 bits matches no C integer type, so no cast for the array data can be made.
  int32 odd = declare("ODD", 0, ISPOINTER + 24, 1);
  typ = ISPOINTER + 24 + ISARRAYREF + ISVARREF;
  EXPECT_EQ(compileerrorof([&] { referencevalue(ref(odd, "0"), typ, 0); }), "Cannot find C type to return array data");
}

// Sizes are C texts in bytes: _FLOAT has 256 / 8 = 32, P has 48 / 8 = 6, and a bit variable gives
// 0. An array multiplies the element size by the counts in slots 5, 9 and so on, and by bit 0 of
// slot 2, which makes the size 0 while that bit is clear. DA with 3 by 4 elements is 8 * 1 * 3 * 4
// = 96.
TEST_F(References, VariableSizes) {
  const std::pair<int32, const char *> table[] = {{l, "4"},
                                                  {fs, "10"},
                                                  {f, "32"},
                                                  {t, "__STRING_T->len"},
                                                  {bit, "0"},
                                                  {o, "8"},
                                                  {p, "6"},
                                                  {arr, "(4*(__ARRAY_ARR[2]&1)*__ARRAY_ARR[5])"},
                                                  {darr, "(8*(__ARRAY_DA[2]&1)*__ARRAY_DA[5]*__ARRAY_DA[9])"},
                                                  {farr, "(10*(__ARRAY_FA[2]&1)*__ARRAY_FA[5])"},
                                                  {open, "(2*(__ARRAY_OPENDIMS[2]&1)*__ARRAY_OPENDIMS[5])"}};
  for (auto &e : table) EXPECT_EQ(variablesizecode(e.first), e.second) << e.second;
  // An id of -1 means the entry that getid() loaded last, so L has to be loaded first.
  getid(l);
  EXPECT_EQ(variablesizecode(-1), "4");
  EXPECT_EQ(compileerrorof([&] { variablesizecode(sarr); }), "Cannot determine size of variable-length string array");
}

// Negative requests ask for memory instead of a value: -4 for a block of address and size, -5 for
// the size and -6 for the address. For an array element, -4 covers that element, while -2 runs
// from it to the end of the array: with 10 LONGs and position 2, that is 4 * 10 - 4 * 2 = 32
// bytes. Empty parentheses stand for position 0, and so for the whole array.
TEST_F(References, MemoryRequests) {
  const char *table[][3] = {
      {"l", "-4", "byte_element((uint64)__LONG_L,4,SLOT)"},
      {"l", "-5", "4"},
      {"l", "-6", "__LONG_L"},
      {"l", "-2", "byte_element((uint64)__LONG_L,4,SLOT)"},
      {"f", "-5", "32"},
      {"t", "-4", "byte_element((uint64)__STRING_T->chr,__STRING_T->len,SLOT)"},
      {"t", "-5", "__STRING_T->len"},
      {"fs", "-5", "10"},
      {"fs", "-6", "__STRING10_FS->chr"},
      {"o", "-4", "byte_element((uint64)__OFFSET_O,8,SLOT)"},
      {"arr ( 2 )", "-4",
       "byte_element((uint64)(&(((int32*)(__ARRAY_ARR[0]))[array_check(( 2 "
       ")-__ARRAY_ARR[4],__ARRAY_ARR[5])])),4,SLOT)"},
      {"arr ( 2 )", "-6", "(&(((int32*)(__ARRAY_ARR[0]))[array_check(( 2 )-__ARRAY_ARR[4],__ARRAY_ARR[5])]))"},
      {"arr ( )", "-4",
       "byte_element((uint64)(&(((int32*)(__ARRAY_ARR[0]))[0])),"
       "(4*(__ARRAY_ARR[2]&1)*__ARRAY_ARR[5])-(4*(0)),SLOT)"},
      {"arr ( )", "-5", "(4*(__ARRAY_ARR[2]&1)*__ARRAY_ARR[5])-(4*(0))"},
      {"arr ( )", "-6", "(&(((int32*)(__ARRAY_ARR[0]))[0]))"},
      {"arr ( 2 )", "-2",
       "byte_element((uint64)(&(((int32*)(__ARRAY_ARR[0]))[array_check(( 2 )-__ARRAY_ARR[4],__ARRAY_ARR[5])])),"
       "(4*(__ARRAY_ARR[2]&1)*__ARRAY_ARR[5])-(4*(array_check(( 2 )-__ARRAY_ARR[4],__ARRAY_ARR[5]))),SLOT)"},
      {"sa ( 1 )", "-4",
       "byte_element((uint64)((vxs*)(((uint64*)(__ARRAY_SA[0]))[array_check(( 1 )-__ARRAY_SA[4],__ARRAY_SA[5])]))->chr,"
       "((vxs*)(((uint64*)(__ARRAY_SA[0]))[array_check(( 1 )-__ARRAY_SA[4],__ARRAY_SA[5])]))->len,SLOT)"},
      {"fa ( 1 )", "-5", "10"},
  };
  for (auto &c : table) EXPECT_EQ(totyp(c[0], std::atoi(c[1])), c[2]) << c[0] << " " << c[1];
  // A block needs one stretch of whole bytes. A sum or a literal has no storage, a bit variable
  // may not start on a byte, and an array of variable-length strings holds only pointers to its
  // strings.
  const char *errors[][3] = {
      {"l + 1", "-4", "Expected variable name/array element"},
      {"bt", "-4", "Variable/element cannot be BIT aligned"},
      {"sa ( )", "-4", "Cannot pass array of variable-length strings"},
      {"5", "-6", "Expected variable name/array element"},
  };
  for (auto &c : errors) EXPECT_EQ(compileerrorof([&] { totyp(c[0], std::atoi(c[1])); }), c[2]) << c[0];
}

// Rounding is added only when a floating value is asked for as a whole number. SINGLE and DOUBLE
// use a shorter conversion for 16 bits or fewer, and _FLOAT uses vxr for 16 bits too. Whole
// numbers pass unchanged even to a narrower type, as l does for 8, so a range check is not part of
// this step.
TEST_F(References, ValueRequests) {
  struct {
    const char *expr;
    int32 request;
    const char *text;
  } table[] = {
      {"s", 16, "vxr_float_to_long(*__SINGLE_S)"},
      {"s", 32, "vxr(*__SINGLE_S)"},
      {"s", 64, "vxr(*__SINGLE_S)"},
      {"s", ISFLOAT + 64, "*__SINGLE_S"},
      {"d", 16, "vxr_double_to_long(*__DOUBLE_D)"},
      {"d", 8, "vxr_double_to_long(*__DOUBLE_D)"},
      {"f", 16, "vxr(*__FLOAT_F)"},
      {"s * 2", 16, "vxr_float_to_long(*__SINGLE_S* 2 )"},
      {"l", 8, "*__LONG_L"},
      {"l", ISFLOAT + 32, "*__LONG_L"},
      {"t", ISSTRING, "__STRING_T"},
      {"t", ISSTRING + ISFIXEDLENGTH, "__STRING_T"},
      {"o", compiler.typeoffset - ISPOINTER, "*__OFFSET_O"},
      {"arr ( 1 )", 64, "((int32*)(__ARRAY_ARR[0]))[array_check(( 1 )-__ARRAY_ARR[4],__ARRAY_ARR[5])]"},
  };
  for (auto &c : table) EXPECT_EQ(totyp(c.expr, c.request), c.text) << c.expr << " " << c.request;
  // The order of the checks shows here: t with TYPELONG fails as a string-number conversion, and
  // only l, where the kinds agree, reaches the refusal of pointer types. An _OFFSET is refused
  // even for 64 bits, although it has 8 bytes itself.
  const struct {
    const char *expr;
    int32 request;
    const char *message;
  } errors[] = {
      {"t", 32, "Illegal string-number conversion"},
      {"l", ISSTRING, "Illegal string-number conversion"},
      {"t", TYPELONG, "Illegal string-number conversion"},
      {"o", 32, "Cannot convert _OFFSET type to other types"},
      {"o", 64, "Cannot convert _OFFSET type to other types"},
      {"l", TYPELONG, "evaluatetotyp received a request for a pointer! (as yet unsupported)"},
  };
  for (auto &c : errors) EXPECT_EQ(compileerrorof([&] { totyp(c.expr, c.request); }), c.message) << c.expr;
}

}  // namespace
