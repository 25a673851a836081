// The general path of an argument: by-reference passing, temporaries, conversions,
// the any-type casts, array and user-type parameters, conventional-memory marks and
// the argument errors.
#include "call_test.h"

namespace {

class ArgConvert : public Calls {
 public:
  void SetUp() override {
    Calls::SetUp();
    intref = userfunction("INTREF", {TYPEINTEGER});
    longref = userfunction("LONGREF", {TYPELONG});
    longval = userfunction("LONGVAL", {TYPELONG - ISPOINTER});
    twolong = userfunction("TWOLONG", {TYPELONG, TYPELONG});
    arr = userfunction("ARR", {TYPELONG + ISARRAYREF});
    fixedarr = userfunction("FIXEDARR", {TYPESTRING + ISFIXEDLENGTH + ISARRAYREF});
    compiler.tables.idtable[fixedarr].argbytesizes[0] = 10;
    udtarr = userfunction("UDTARR", {ISUDTTYPE + ISPOINTER + 2 + ISARRAYREF});
    rec = userfunction("RECREF", {ISUDTTYPE + ISPOINTER + 2});
    recval = userfunction("RECS", {TYPELONG - ISPOINTER, ISUDTTYPE + ISPOINTER + 2});
    bitref = userfunction("BITREF", {TYPEBIT + 2});
    strref = userfunction("STRREF", {TYPESTRING});
  }
  int32 intref, longref, longval, twolong, arr, fixedarr, udtarr, rec, recval, bitref, strref;
};

struct ArgCase {
  std::string expr, text;
};

// How arguments reach a FUNCTION, by reference or through a temporary, and how the
// built-ins take each numeric type, is shown by the programs
// procedures/function_arguments, by_reference, record_parameters and
// array_parameters; here are the forms no program shows, and the temporaries.
TEST_F(ArgConvert, ByReferenceAndTemporaries) {
  const std::vector<ArgCase> cases = {
      {"longval ( d )", "FUNC_LONGVAL(vxr(*__DOUBLE_D))"},
      {"longval ( l )", "FUNC_LONGVAL(*__LONG_L)"},
      {"fixedarr ( fa ( ) )", "FUNC_FIXEDARR(__ARRAY_FA)"},
  };
  CapturedFiles files;
  for (const auto &c : cases) EXPECT_EQ(compile(c.expr), c.text) << c.expr;
  // Each value passed to a by-reference parameter gets a temporary of the parameter's type.
  for (const char *e : {"intref ( i )", "intref ( ( i ) )", "intref ( ui )", "longref ( s )", "intref ( s )",
                        "longref ( a ( 1 ) )", "longref ( l + 1 )", "recref ( r )", "intref ( ua ( 1 ) . k )",
                        "strref ( fs )", "udtarr ( ua ( ) )", "abs ( bt )", "str$ ( q )", "chr$ ( o )"}) {
    EXPECT_EQ(errorof(e), "") << e;
  }
  EXPECT_EQ(files.text(13), "int16 PASS;\nint32 PASS;\nint16 PASS;\nint32 PASS;\n");
}

TEST_F(ArgConvert, ResultTypesFollowTheArgument) {
  const std::pair<const char *, int32> cases[] = {
      {"abs ( i )", 16},           {"abs ( s )", ISFLOAT + 32}, {"abs ( uq )", ISUNSIGNED + 64},
      {"sqr ( l )", ISFLOAT + 64}, {"sqr ( i )", ISFLOAT + 32}, {"sqr ( q )", ISFLOAT + 256},
      {"sin ( d )", ISFLOAT + 64}, {"cos ( s )", ISFLOAT + 32}, {"log ( f )", ISFLOAT + 256},
  };
  for (auto &c : cases) {
    int32 typ = 0;
    compile(c.first, typ);
    EXPECT_EQ(typ, c.second) << c.first;
  }
}

TEST_F(ArgConvert, ArrayDimensionCountIsLearned) {
  EXPECT_EQ(compile("arr ( a ( ) )"), "FUNC_ARR(__ARRAY_A)");
  EXPECT_EQ(compiler.tables.idtable[arr].nelereq[0], 1);
  // An unsigned LONG array has the same element type; its two dimensions differ.
  EXPECT_EQ(errorof("arr ( ul2 ( ) )"),
            "Passing arrays with a differing number of elements to a SUB/FUNCTION is not supported (yet)");
}

TEST_F(ArgConvert, ArgumentErrors) {
  compiler.tables.idtable[fixedarr].argbytesizes[0] = 5;
  expecterrors({
      {"arr ( l )", "Expected arrayname()"},
      {"arr ( a ( 1 ) )", "Expected arrayname()"},
      {"udtarr ( ua ( 1 ) )", "Expected arrayname()"},
      // In brackets a name is a value, never a whole array.
      {"arr ( ( l ) )", "Expected arrayname()"},
      {"arr ( m ( ) )", "Incorrect array type passed to function"},
      {"fixedarr ( fa ( ) )", "Incorrect array type passed to function"},
      {"bitref ( ba ( 1 ) )", "Cannot pass BIT array offsets yet"},
      {"longval ( o )", "Cannot convert _OFFSET type to other types"},
      {"abs ( t )", "Number required for function"},
      {"lcase$ ( 5 )", "String required for function"},
      {"chr$ ( t )", "Number required for function"},
      {"left$ ( 5 , 1 )", "1st function argument requires a string"},
      {"left$ ( t , t )", "2nd function argument requires a number"},
      // With the first argument left out, the message counts the arguments written.
      {"instr ( 5 , 6 )", "1st function argument requires a string"},
      {"instr ( t , 6 )", "2nd function argument requires a string"},
      {"recref ( 5 )", "TYPE 'Rec' required for function"},
      {"recref ( pt1 )", "TYPE 'Rec' required for function"},
      {"recs ( 1 , ( r ) )", "2nd function argument requires TYPE 'Rec'"},
      {"abs ( r )", "User defined types in expressions are invalid"},
      {"longref ( r )", "User defined types in expressions are invalid"},
      {"recs ( 1 , 2 )", "2nd function argument requires TYPE 'Rec'"},
  });
}

TEST_F(ArgConvert, WholeUserTypeIsNoElement) {
  // User type 8 beside a _BYTE parameter: the type number is not taken for a size.
  while (compiler.tables.udtcount < 8) {
    addusertype("FILL", "Fill", 8);
    adduserelement("B", TYPEBYTE, 8, 0, 1, true);
  }
  declare("U8", ISUDTTYPE + ISPOINTER + 8);
  userfunction("BYTEREF", {TYPEBYTE});
  EXPECT_EQ(errorof("byteref ( u8 )"), "User defined types in expressions are invalid");
  EXPECT_EQ(compile("byteref ( u8 . b )"), "FUNC_BYTEREF((int8*)(void*)( ((char*)(__UDT_U8)) + (0) ))");
}

TEST_F(ArgConvert, ConventionalMemoryParameters) {
  compiler.tables.idcmemargs[longref][0] = '\x01';
  compiler.tables.idcmemargs[strref][0] = '\x01';
  compiler.tables.recompile = 0;
  compile("longref ( l )");
  EXPECT_EQ(compiler.tables.idneedscmem[id("L")], 1);
  EXPECT_EQ(compiler.tables.recompile, 1);
  // The next compile keeps the mark and does not ask again.
  compiler.tables.recompile = 0;
  compile("longref ( l )");
  EXPECT_EQ(compiler.tables.recompile, 0);
  compile("strref ( t )");
  EXPECT_EQ(compiler.tables.idneedscmem[id("T")], 1);
  EXPECT_EQ(compiler.tables.recompile, 1);

  // A value for such a parameter gets a temporary on the conventional stack; inside a
  // routine the stack is given back when the routine returns.
  {
    CapturedFiles files;
    EXPECT_EQ(compile("longref ( ( l ) )"), "FUNC_LONGREF(&(*PASS=*__LONG_L))");
    EXPECT_EQ(files.text(18), "int32 *PASS=NULL;\n");
    EXPECT_EQ(files.text(13), "if(PASS==NULL){\ncmem_sp=(cmem_sp-(4))&-4;\nPASS=(int32*)(dblock+cmem_sp);\n"
                              "if (cmem_sp<vxs_cmem_sp) error(257);\n}\n");
    EXPECT_EQ(files.text(19), "");
  }
  {
    CapturedFiles files;
    compiler.pass.currentsubnumber = 1;
    compiler.pass.currentsubname = "FUNC_W";
    compiler.pass.declarefile = Fragment::Data;
    compile("longref ( 7 )");
    EXPECT_EQ(files.text(13),
              "int32 *PASS=NULL;\nif(PASS==NULL){\ncmem_sp=(cmem_sp-(4))&-4;\nPASS=(int32*)(dblock+cmem_sp);\n"
              "if (cmem_sp<vxs_cmem_sp) error(257);\n}\n");
    EXPECT_EQ(files.text(19), "if(PASS) cmem_sp+=4;\n");
  }
}

}  // namespace
