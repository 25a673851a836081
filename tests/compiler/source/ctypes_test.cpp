// C type names, scope prefixes, call-name parts and byte-element declarations;
// findvariable's search order and implicit declarations.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "compile_start.h"
#include "compiler/decl/decl.h"  // findvariable
#include "tests/support/file_text.h"

namespace {

// Checks how type codes and suffixes become C type names, how scope prefixes and byte-element
// declarations are generated, and how a variable name is looked up or implicitly declared. Each
// test begins with startcompile(), which replaces the global compiler state, and then plants
// values in compiler.pass or compiler.tables as hidden inputs of the next call. Results come back
// as return values, through compiler.tables.currentrecord and its index, or through fragment files
// that are closed and read back. The backtick held here is the suffix character of the bit types,
// which the suffix rows join to a bit length.
const std::string B = "`";

TEST(CTypeName, TypeCodes) {
  for (int32 bits : {32, 64}) {
    startcompile(bits);
    // The rows are built inside the loop because compiler.typeoffset and compiler.typeuoffset are
    // read when the table is filled, after startcompile(bits) has set the target width. Bit types
    // widen to a whole integer: TYPEBIT + 31 still fits int32, TYPEBIT + 40 needs int64. Array
    // references give an empty name, not an error.
    struct {
      int32 t;
      std::string c;
    } rows[] = {
        {TYPELONG, "int32"},
        {TYPEUINTEGER64, "uint64"},
        {TYPEBYTE, "int8"},
        {TYPEUBYTE, "uint8"},
        {TYPEINTEGER, "int16"},
        {TYPEFLOAT, "long double"},
        {TYPESINGLE, "float"},
        {TYPEDOUBLE, "double"},
        {TYPEBIT + 40, "int64"},
        {TYPEBIT + 31, "int32"},
        {TYPEUBIT, "uint32"},
        {compiler.typeoffset, "ptrszint"},
        {compiler.typeuoffset, "uptrszint"},
        {TYPESTRING + ISFIXEDLENGTH, "vxs"},
        {TYPESTRING, "vxs"},
        {TYPELONG + ISARRAYREF, ""},
        {TYPESTRING + ISARRAYREF, ""},
        {ISUDTTYPE + ISPOINTER + 2, "void"},
        {TYPELONG + ISVARREF + ISINCONVENTIONALMEMORY, "int32"},
        {ISPOINTER + 12, ""},
    };
    for (auto &r : rows) EXPECT_EQ(ctypename(r.t, ""), r.c) << std::hex << r.t << " on " << bits;
  }
}

TEST(CTypeName, SuffixesAndNames) {
  startcompile();
  // A row expects either a C name or an error text. Bit lengths end at 57, so 57 gives int64 and
  // 58 is refused.
  struct {
    std::string s, c, error;
  } rows[] = {
      {"~&&", "uint64", ""},
      {"~%&", "uptrszint", ""},
      {"%&", "ptrszint", ""},
      {B, "int32", ""},
      {"~" + B + "40", "uint64", ""},
      {B + "57", "int64", ""},
      {"$", "vxs", ""},
      {"##", "long double", ""},
      {"~%%", "uint8", ""},
      {"%", "int16", ""},
      {"_UNSIGNED _BYTE", "uint8", ""},
      {"DOUBLE", "double", ""},
      {"_UNSIGNED LONG", "uint32", ""},
      {"LONG", "int32", ""},
      {B + "58", "", "Invalid index after _BIT type"},
      {B + "x", "", "Invalid index after _BIT type"},
      {"WHATEVER", "", "Cannot convert type (WHATEVER) to symbol"},
      {"$10", "", "Cannot convert type ($10) to symbol"},
  };
  for (auto &r : rows) {
    std::string got;
    // A thrown CompileError skips the assignment to got, so the C name is compared only for rows
    // that expect no error.
    EXPECT_EQ(compileerrorof([&] { got = ctypename(0, r.s); }), r.error) << r.s;
    if (r.error.empty()) {
      EXPECT_EQ(got, r.c) << r.s;
    }
  }
  // With a suffix the type code is not looked at.
  EXPECT_EQ(ctypename(TYPESTRING, "&"), "int32");
}

TEST(CodeHelpers, ScopePrefixAndCallNames) {
  startcompile();
  EXPECT_EQ(scopeprefix(), "__");
  compiler.pass.currentsubname = "SUB_DRAW";
  EXPECT_EQ(scopeprefix(), "_SUB_DRAW_");
  // The prefix also depends on the current record: a shared one gets the main-level prefix even
  // while a SUB is being compiled.
  compiler.tables.currentrecord.sharedflag = 1;
  EXPECT_EQ(scopeprefix(), "__");
  EXPECT_EQ(runtimenamepart("(  int32  )myfunc"), "myfunc");
  EXPECT_EQ(runtimenamepart("myfunc"), "myfunc");
  // Only the leading cast is cut off; a later ")" stays part of the name.
  EXPECT_EQ(runtimenamepart("(  char*  )a  )b"), "a  )b");
}

TEST(CodeHelpers, ByteElementsAndEnd) {
  startcompile();
  std::string dir = std::string(ZELV_BUILD_DIR) + "/c1_test_";
  ASSERT_TRUE(openfragment(Fragment::Main, dir + "main.txt", COMPILERFILE_OUTPUT));
  ASSERT_TRUE(openfragment(Fragment::Data, dir + "maindata.txt", COMPILERFILE_OUTPUT));
  ASSERT_TRUE(openfragment(Fragment::Global, dir + "global.txt", COMPILERFILE_OUTPUT));
  // Fixes the serial counter so that the next element is number 42 and the generated names are
  // predictable.
  compiler.serial = 41;
  emitend();
  EXPECT_EQ(newbyteelement(), "byte_element_42");
  // In chain code the declaration goes to global.txt with its own malloc, which is why number 43
  // is absent from maindata.txt.
  compiler.pass.chaincodeflag = 1;
  EXPECT_EQ(newbyteelement(), "byte_element_43");
  compiler.pass.chaincodeflag = 0;
  // Inside a SUB the declaration drops "static", so the pointer starts as NULL on each call.
  compiler.pass.currentsubnumber = 3;
  EXPECT_EQ(newbyteelement(), "byte_element_44");
  compiler.pass.currentsubnumber = 0;
  // The fragments are closed before they are read back, so that buffered output has reached the
  // disk.
  for (int32 f : {12, 13, 18}) compilerfileclose(f);
  EXPECT_EQ(read_file(dir + "main.txt"), "sub_end();\r\n");
  EXPECT_EQ(
      read_file(dir + "maindata.txt"),
      "static byte_element_struct *byte_element_42=NULL;\r\n"
      "if (!byte_element_42){\r\n"
      "if ((mem_static_pointer+=12)<mem_static_limit) byte_element_42=(byte_element_struct*)(mem_static_pointer-12); "
      "else byte_element_42=(byte_element_struct*)mem_static_malloc(12);\r\n"
      "}\r\n"
      "byte_element_struct *byte_element_44=NULL;\r\n"
      "if (!byte_element_44){\r\n"
      "if ((mem_static_pointer+=12)<mem_static_limit) byte_element_44=(byte_element_struct*)(mem_static_pointer-12); "
      "else byte_element_44=(byte_element_struct*)mem_static_malloc(12);\r\n"
      "}\r\n");
  EXPECT_EQ(read_file(dir + "global.txt"),
            "byte_element_struct *byte_element_43=(byte_element_struct*)malloc(12);\r\n");
}

TEST(FindVariable, SearchOrderAndDeclaration) {
  startcompile();
  // An unknown name is declared on the spot, here as a SINGLE whose required suffix is "!". The
  // lookups below must return that same record whatever the case of the name and with or without
  // the suffix.
  EXPECT_EQ(findvariable("x"), 1);
  int32 x = compiler.tables.currentrecordindex;
  EXPECT_EQ(compiler.tables.idtable[x].vartype, TYPESINGLE);
  EXPECT_EQ(compiler.tables.idtable[x].requiredsuffix, "!");
  EXPECT_EQ(findvariable("X"), 1);
  EXPECT_EQ(compiler.tables.currentrecordindex, x);
  EXPECT_EQ(findvariable("x!"), 1);
  EXPECT_EQ(compiler.tables.currentrecordindex, x);
  // n% beside a SINGLE n: a new INTEGER variable.
  EXPECT_EQ(findvariable("n"), 1);
  int32 n = compiler.tables.currentrecordindex;
  EXPECT_EQ(findvariable("n%"), 1);
  EXPECT_NE(compiler.tables.currentrecordindex, n);
  EXPECT_EQ(compiler.tables.currentrecord.vartype, TYPEINTEGER);
  // The default suffix of the first letter ("_" counts as the 27th).
  compiler.pass.defaultsuffix['S' - 64] = "$";
  compiler.pass.defaultsuffix[27] = "&";
  EXPECT_EQ(findvariable("s"), 1);
  EXPECT_EQ(compiler.tables.currentrecord.vartype, TYPESTRING);
  EXPECT_EQ(findvariable("__k"), 1);
  EXPECT_EQ(compiler.tables.currentrecord.vartype, TYPELONG);
  // The count is kept to show that the two refused names add no record.
  int32 count = compiler.tables.idcount;
  EXPECT_EQ(findvariable(".x"), 0);
  EXPECT_EQ(findvariable(""), 0);
  EXPECT_EQ(compiler.tables.idcount, count);
}

TEST(FindVariable, FindsDeclaredWithoutSuffix) {
  startcompile();
  resetid();
  compiler.tables.currentrecord.lookupname = "COUNT";
  compiler.tables.currentrecord.vartype = TYPELONG;
  // An optional suffix lets both "count" and "count&" reach this record.
  compiler.tables.currentrecord.optionalsuffix = "&";
  registerid();
  int32 c = compiler.tables.currentrecordindex;
  // An array of the same name is passed over.
  resetid();
  compiler.tables.currentrecord.lookupname = "COUNT";
  compiler.tables.currentrecord.arrayelementtype = TYPELONG;
  compiler.tables.currentrecord.optionalsuffix = "&";
  registerid();
  EXPECT_EQ(findvariable("count"), 1);
  EXPECT_EQ(compiler.tables.currentrecordindex, c);
  EXPECT_EQ(findvariable("count&"), 1);
  EXPECT_EQ(compiler.tables.currentrecordindex, c);
  EXPECT_EQ(compileerrorof([] { findvariable("count%%%"); }), "Invalid symbol");
}

}  // namespace
