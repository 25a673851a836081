// Built-ins compiled inline: numeric conversions and type-dependent forms, LEN, _OFFSET,
// UBOUND and LBOUND, STRING$ and ENVIRON$, the MK$ and CV families, and SADD, VARPTR,
// VARPTR$ and VARSEG. The values of the conversions, sizes, bounds and the MK$ and
// CV families are shown by the program functions/conversions; here are their types
// and errors, and the addresses.
#include "call_test.h"

namespace {

// Extends Calls with a check of result types alone: the generated C text is dropped, and only the
// type that compile() writes into its second argument is compared. Cases where the text matters,
// such as addresses, go through expectforms() instead, and refused arguments through
// expecterrors(). Each table entry is one whole expression compiled on its own.
class InlineFuncs : public Calls {
 public:
  // The result type of each expression; what the value is shows in a run.
  void expecttypes(const std::vector<std::pair<std::string, int32>> &cases) {
    for (const auto &c : cases) {
      // Set back to 0 for each expression, so that a compile which leaves the type unset fails
      // instead of passing on the type of the expression before.
      int32 typ = 0;
      // The text from compileerrorof() is empty when no compile error was raised. A refused
      // expression is reported with its message, and the loop goes on to the next one.
      EXPECT_EQ(compileerrorof([&] { compile(c.first, typ); }), "") << c.first;
      EXPECT_EQ(typ, c.second) << c.first;
    }
  }
};

// A type is a sum of flags and a width in bits, so single, double and _FLOAT differ only in the
// number added to ISFLOAT.
constexpr int32 SNG = ISFLOAT + 32, DBL = ISFLOAT + 64, FLT = ISFLOAT + 256;

TEST_F(InlineFuncs, NumericConversions) {
  // CLNG, CINT, CSNG and CDBL fix the type whatever the argument, while the others depend on it:
  // EXP gives SNG for i and s but FLT for l, d and bt, and INT and FIX keep the argument's type,
  // down to ISUNSIGNED for ui. _ROUND gives 64 for floating values and leaves an _OFFSET as it is;
  // ISPOINTER is taken off there because the result is a value, not a reference to a variable.
  expecttypes({
      {"clng ( s )", 32},
      {"clng ( f )", 32},
      {"clng ( ul )", 32},
      {"clng ( uq )", 32},
      {"clng ( q )", 32},
      {"clng ( i )", 32},
      {"cint ( ui )", 16},
      {"cint ( i )", 16},
      {"cint ( l )", 16},
      {"cint ( q )", 16},
      {"cint ( d )", 16},
      {"cint ( f )", 16},
      {"csng ( l )", SNG},
      {"csng ( 16777217 )", SNG},
      {"csng ( s )", SNG},
      {"csng ( d )", SNG},
      {"csng ( f )", SNG},
      {"cdbl ( i )", DBL},
      {"cdbl ( s )", DBL},
      {"cdbl ( f )", DBL},
      {"hex$ ( i )", ISSTRING},
      {"hex$ ( by )", ISSTRING},
      {"hex$ ( l )", ISSTRING},
      {"hex$ ( q )", ISSTRING},
      {"hex$ ( i + 1 )", ISSTRING},
      {"hex$ ( bt )", ISSTRING},
      {"hex$ ( d )", ISSTRING},
      {"oct$ ( q )", ISSTRING},
      {"oct$ ( i + 1 )", ISSTRING},
      {"oct$ ( i )", ISSTRING},
      {"oct$ ( bt )", ISSTRING},
      {"oct$ ( s )", ISSTRING},
      {"exp ( i )", SNG},
      {"exp ( l )", FLT},
      {"exp ( s )", SNG},
      {"exp ( d )", FLT},
      {"exp ( bt )", FLT},
      {"int ( l )", 32},
      {"int ( d )", DBL},
      {"fix ( s )", SNG},
      {"fix ( f )", FLT},
      {"fix ( ui )", ISUNSIGNED + 16},
      {"_round ( d )", 64},
      {"_round ( f )", 64},
      {"_round ( o )", compiler.typeoffset - ISPOINTER},
  });
  // An _OFFSET is numeric but still refused here, with a message of its own, although _ROUND
  // accepts one because its result stays an _OFFSET.
  expecterrors({
      {"clng ( t )", "Expected numeric value"},
      {"hex$ ( t )", "Expected numeric value"},
      {"int ( \"a\",1 )", "Expected numeric value"},
      {"clng ( o )", "Cannot convert _OFFSET type to other types"},
      {"csng ( o )", "Cannot convert _OFFSET type to other types"},
      {"mksmbf$ ( o )", "Cannot convert _OFFSET type to other types"},
      {"mkdmbf$ ( o )", "Cannot convert _OFFSET type to other types"},
  });
}

TEST_F(InlineFuncs, SizesBoundsAndAdjustedArguments) {
  // LEN is a LONG for a plain variable as well as for a computed string, and the bounds are 64-bit
  // with or without a dimension argument.
  expecttypes({
      {"len ( t )", 32},
      {"len ( l )", 32},
      {"len ( r )", 32},
      {"len ( t + t )", 32},
      {"ubound ( a )", 64},
      {"ubound ( m , 2 )", 64},
      {"lbound ( c3 )", 64},
      {"lbound ( od , l )", 64},
      {"environ$ ( t )", ISSTRING},
      {"string$ ( 3 , t )", ISSTRING},
      {"string$ ( 3 , 65 )", ISSTRING},
      {"mksmbf$ ( s )", ISSTRING},
  });
  // The C text matters for these two: _OFFSET casts the variable's pointer itself, without the *
  // that would read the value, and ENVIRON$ accepts a number as well as a name.
  expectforms({
      {"_offset ( l )", "((uptrszint)(__LONG_L))", compiler.typeuoffset - ISPOINTER},
      {"environ$ ( 2 )", "func_environ( 2 )", ISSTRING},
  });
  // LBOUND takes the bare array name, so an index after it is refused by a general expression
  // error and not by one that names LBOUND.
  expecterrors({
      {"len ( 5 )", "String expression or variable name required in LEN statement"},
      {"_offset ( 5 )", "_OFFSET expects the name of a variable/array"},
      {"_offset ( ba ( 1 ) )", "_OFFSET cannot reference _BIT type arrays"},
      {"lbound ( ba ( 1 ) )", "Expected operator in equation"},
  });
}

TEST_F(InlineFuncs, MkAndCv) {
  // The CV forms return the type they are asked for, except that bit types widen: _BIT * 7 comes
  // back as 64 and _UNSIGNED _BIT * 7 as ISUNSIGNED + 64, with no bit width left in the type.
  expecttypes({
      {"mki$ ( i )", ISSTRING},
      {"mki$ ( s )", ISSTRING},
      {"mkl$ ( 3.7E+0,3.7 )", ISSTRING},
      {"mks$ ( l )", ISSTRING},
      {"mkd$ ( d )", ISSTRING},
      {"_mk$ ( _unsigned _bit * 3 , l )", ISSTRING},
      {"_mk$ ( _bit * 12 , l )", ISSTRING},
      {"_mk$ ( _unsigned _byte , l )", ISSTRING},
      {"_mk$ ( _float , s )", ISSTRING},
      {"_mk$ ( _integer64 , d )", ISSTRING},
      {"cvi ( t )", 16},
      {"cvl ( fs )", 32},
      {"cvs ( t )", SNG},
      {"cvd ( t )", DBL},
      {"_cv ( _integer64 , t )", 64},
      {"_cv ( _unsigned long , t )", ISUNSIGNED + 32},
      {"_cv ( _bit * 7 , t )", 64},
      {"_cv ( _unsigned _bit * 7 , t )", ISUNSIGNED + 64},
      {"cvsmbf ( t )", SNG},
  });
  // Both the type name and the value are checked. A fixed-length string type is refused like a
  // plain one, and an unknown type is quoted in upper case, NOSUCH for nosuch.
  expecterrors({
      {"_mk$ ( string , l )", "_MK only accepts numeric types"},
      {"_mk$ ( string * 4 , l )", "_MK only accepts numeric types"},
      {"_mk$ ( long , o )", "Cannot convert _OFFSET type to other types"},
      {"mki$ ( o )", "Cannot convert _OFFSET type to other types"},
      {"mki$ ( t )", "Number required for function"},
      {"_mk$ ( nosuch , l )", "Cannot convert type (NOSUCH) to symbol"},
      {"cvi ( 5 )", "CVI requires a STRING argument"},
      {"_cv ( long , 5 )", "_CV requires a STRING argument"},
      {"_cv ( string , t )", "_CV cannot return STRING type!"},
  });
}

TEST_F(InlineFuncs, MemoryAddresses) {
  const std::string ca = "array_check((*__INTEGER_I)-__ARRAY_CA[4],__ARRAY_CA[5])";
  const std::string cfa = "array_check((*__INTEGER_I)-__ARRAY_CFA[4],__ARRAY_CFA[5])";
  // An element of a variable-length string array is a 64-bit number cast to a vxs pointer, so the
  // expected texts below can go on from it with ->. The spaces in ( 1 ) are part of the text
  // compared.
  const std::string csa = "((vxs*)(((uint64*)(__ARRAY_CSA[0]))[array_check(( 1 )-__ARRAY_CSA[4],__ARRAY_CSA[5])]))";
  // Addresses are a segment and an offset, with 16 bytes to a segment step. Scalars and string
  // descriptors use segment 80, and 80 * 16 = 1280 is the cmem index their offsets count from. A
  // numeric array has a segment of its own, so VARPTR gives the distance from the array's start:
  // position 3 of ca is 3 * 2 = 6, and field k at position 1 of cua is 1 * 22 + 4 = 26.
  expectforms({
      {"varptr ( cl )", "((unsigned short)(((uint8*)__LONG_CL)-&cmem[1280]))", 64},
      {"varptr ( ct )", "__STRING_CT->cmem_descriptor_offset", 64},
      {"varptr ( cfs )", "((unsigned short)(__STRING10_CFS->chr-&cmem[1280]))", 64},
      {"varptr ( cr . k )", "((unsigned short)(((uint8*)__UDT_CR) - &cmem[1280] + (4) ))", 64},
      {"varptr ( ca ( i ) )", "((" + ca + ")*2)", 64},
      {"varptr ( cfa ( i ) )", "((" + cfa + ")*10)", 64},
      {"varptr ( csa ( 1 ) )", csa + "->cmem_descriptor_offset", 64},
      {"varptr ( cua ( 1 ) . k )", "((array_check(( 1 )-__ARRAY_CUA[4],__ARRAY_CUA[5]))*22+4)", 64},
      {"varseg ( cl )", "80", 64},
      {"varseg ( csa ( 1 ) )", "80", 64},
      {"varseg ( ca ( 1 ) )", "( ( ((ptrszint)(__ARRAY_CA[0])) - ((ptrszint)(&cmem[0])) ) /16)", 64},
      {"varptr$ ( cui )", "func_varptr_helper(130,((unsigned short)(((uint8*)__UINTEGER_CUI)-&cmem[1280])))", ISSTRING},
      {"varptr$ ( cl )", "func_varptr_helper(20,((unsigned short)(((uint8*)__LONG_CL)-&cmem[1280])))", ISSTRING},
      {"varptr$ ( ct )", "func_varptr_helper(3,__STRING_CT->cmem_descriptor_offset)", ISSTRING},
      {"varptr$ ( csa ( 1 ) )", "func_varptr_helper(3," + csa + "->cmem_descriptor_offset)", ISSTRING},
      // A user-type element's own offset is part of its address.
      {"varptr$ ( cr . k )", "func_varptr_helper(2,((unsigned short)(((uint8*)(__UDT_CR)+(4))-&cmem[1280])))",
       ISSTRING},
      {"sadd ( ct )", "((unsigned short)(__STRING_CT->chr-&cmem[1280]))", 64},
  });
  // VARPTR$ is stricter than VARPTR: elements of ca and cfa have an offset but are refused here,
  // while an element of csa is accepted by both. SADD refuses fixed-length strings and literals
  // too.
  expecterrors({
      {"varptr ( 5 )", "Expected reference to a variable/array"},
      {"varseg ( l + 1 )", "Expected reference to a variable/array"},
      {"varptr$ ( ( 5 ) )", "Expected reference to a variable/array"},
      {"varptr$ ( ca ( 1 ) )", "VARPTR$ only accepts variable-length string arrays"},
      {"varptr$ ( cfa ( 1 ) )", "VARPTR$ only accepts variable-length string arrays"},
      {"varptr ( cba ( 1 ) )", "VARPTR cannot reference _BIT type arrays"},
      {"sadd ( l )", "SADD only accepts variable-length string variables"},
      {"sadd ( cfs )", "SADD only accepts variable-length string variables"},
      {"sadd ( \"x\",1 )", "SADD only accepts variable-length string variables"},
  });
}

TEST_F(InlineFuncs, ConventionalMemoryRequest) {
  // A variable outside conventional memory: marked, and the compile runs again.
  const std::pair<const char *, int32> cases[] = {
      {"varptr ( l )", 64}, {"varseg ( a ( 1 ) )", 64}, {"sadd ( t )", 64}, {"varptr$ ( t )", ISSTRING}};
  for (auto &c : cases) {
    // Cleared for each case, because a 1 left by the first expression would satisfy the check for
    // those after it.
    compiler.tables.recompile = 0;
    int32 typ = 0;
    // The request is not a compile error: compile() returns this marker in place of C code, and
    // still sets the final type.
    EXPECT_EQ(compile(c.first, typ), "[CONVENTIONAL_MEMORY_REQUIRED]") << c.first;
    EXPECT_EQ(typ, c.second) << c.first;
    EXPECT_EQ(compiler.tables.recompile, 1) << c.first;
  }
  // The marks are kept by id and outlast the single compile, so they are read once after the loop.
  // T is reached by both SADD and VARPTR$.
  EXPECT_EQ(compiler.tables.idneedscmem[id("L")], 1);
  EXPECT_EQ(compiler.tables.idneedscmem[id("A")], 1);
  EXPECT_EQ(compiler.tables.idneedscmem[id("T")], 1);

  // The next compile places the marked variable in conventional memory.
  startexpr();
  registerbuiltins();
  // The flag is added by hand here, standing for what the mark brings about in a new run.
  declare("L", TYPELONG + ISINCONVENTIONALMEMORY);
  compiler.tables.recompile = 0;
  EXPECT_EQ(compile("varptr ( l )"), "((unsigned short)(((uint8*)__LONG_L)-&cmem[1280]))");
  // A request raised again for a variable already placed would call for yet another run.
  EXPECT_EQ(compiler.tables.recompile, 0);
}

TEST_F(InlineFuncs, ParametersOfTheRoutine) {
  // The routine is made current before its parameters are declared, and its name becomes part of
  // theirs, as in _FUNC_W_LONG_PL.
  compiler.pass.currentsubnumber = 1;
  compiler.pass.currentsubname = "FUNC_W";
  int32 pl = declare("PL", TYPELONG + ISINCONVENTIONALMEMORY);
  // A parampos above 0 makes the entry a parameter. PL and PR then get a check at run time,
  // although their types carry the same flag that gives cl a fixed segment of 80.
  compiler.tables.idtable[pl].parampos = 1;
  int32 pr = declare("PR", ISUDTTYPE + ISPOINTER + 2 + ISINCONVENTIONALMEMORY);
  compiler.tables.idtable[pr].parampos = 2;
  // VARPTR and VARSEG pass the same address to their helpers, so segment and offset belong
  // together. For a field, its offset is added first: k lies 4 bytes into pr.
  expectforms({
      {"varptr ( pl )", "varptr_dblock_check((uint8*)_FUNC_W_LONG_PL)", 64},
      {"varseg ( pl )", "varseg_dblock_check((uint8*)_FUNC_W_LONG_PL)", 64},
      {"varptr ( pr . k )", "varptr_dblock_check(((uint8*)_FUNC_W_UDT_PR)+(4))", 64},
      {"varseg ( pr . k )", "varseg_dblock_check(((uint8*)_FUNC_W_UDT_PR)+(4))", 64},
  });
}

}  // namespace
