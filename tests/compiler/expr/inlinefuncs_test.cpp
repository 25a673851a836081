// Built-ins compiled inline: numeric conversions and type-dependent forms, LEN, _OFFSET,
// UBOUND and LBOUND, STRING$ and ENVIRON$, the MK$ and CV families, and SADD, VARPTR,
// VARPTR$ and VARSEG.
#include "calltest.h"

namespace {

using InlineFuncs = Calls;

// Result types are sums of flags and a width in bits, and these are the floating ones. The tables
// below pair such a type with the exact C text of an expression, so a changed space, cast or
// helper name in the generated code fails a case just as a wrong type does.
constexpr int32 SNG = ISFLOAT + 32, DBL = ISFLOAT + 64, FLT = ISFLOAT + 256;

// CLNG and CINT call a function where the value may be out of range or have a fraction, and
// otherwise pass the variable through. CLNG of an INTEGER is the plain variable, but CINT of an
// unsigned INTEGER needs func_cint_ulong: 40000 fits in ui and not in a signed 16-bit result.
TEST_F(InlineFuncs, NumericConversions) {
  // HEX$ passes a number of digits and OCT$ a number of bits, both taken from the variable's type.
  // For 16 bits, HEX$ passes 16 / 4 = 4 and OCT$ passes 16; for the 5 bits of bt, HEX$ rounds 5 /
  // 4 up to 2 and OCT$ passes 5. The sum i + 1 is computed in int64 and has no variable's width,
  // so both pass 0. Floating arguments go to separate functions that take no width. INT and FIX of
  // a whole number only add parentheses, as there is no fraction to remove.
  expectforms({
      {"clng ( s )", "func_clng_double(*__SINGLE_S)", 32},
      {"clng ( f )", "func_clng_float(*__FLOAT_F)", 32},
      {"clng ( ul )", "func_clng_ulong(*__ULONG_UL)", 32},
      {"clng ( uq )", "func_clng_uint64(*__UINTEGER64_UQ)", 32},
      {"clng ( q )", "func_clng_int64(*__INTEGER64_Q)", 32},
      {"clng ( i )", "*__INTEGER_I", 32},
      {"cint ( ui )", "func_cint_ulong(*__UINTEGER_UI)", 16},
      {"cint ( i )", "*__INTEGER_I", 16},
      {"cint ( l )", "func_cint_long(*__LONG_L)", 16},
      {"cint ( q )", "func_cint_int64(*__INTEGER64_Q)", 16},
      {"cint ( d )", "func_cint_double(*__DOUBLE_D)", 16},
      {"cint ( f )", "func_cint_float(*__FLOAT_F)", 16},
      // CSNG of an integer rounds as SINGLE: CSNG(16777217) is 16777216.
      {"csng ( l )", "((float)(*__LONG_L))", SNG},
      {"csng ( 16777217 )", "((float)( 16777217 ))", SNG},
      {"csng ( s )", "*__SINGLE_S", SNG},
      {"csng ( d )", "func_csng_double(*__DOUBLE_D)", SNG},
      {"csng ( f )", "func_csng_float(*__FLOAT_F)", SNG},
      {"cdbl ( i )", "((double)(*__INTEGER_I))", DBL},
      {"cdbl ( s )", "*__SINGLE_S", DBL},
      {"cdbl ( f )", "func_cdbl_float(*__FLOAT_F)", DBL},
      {"hex$ ( i )", "func_hex(*__INTEGER_I,4)", ISSTRING},
      {"hex$ ( by )", "func_hex(*__BYTE_BY,2)", ISSTRING},
      {"hex$ ( l )", "func_hex(*__LONG_L,8)", ISSTRING},
      {"hex$ ( q )", "func_hex(*__INTEGER64_Q,16)", ISSTRING},
      {"hex$ ( i + 1 )", "func_hex(((int64)(*__INTEGER_I))+((int64)( 1 )),0)", ISSTRING},
      {"hex$ ( bt )", "func_hex(*__BIT5_BT,2)", ISSTRING},
      {"hex$ ( d )", "func_hex_float(*__DOUBLE_D)", ISSTRING},
      {"oct$ ( q )", "func_oct(*__INTEGER64_Q,64)", ISSTRING},
      {"oct$ ( i + 1 )", "func_oct(((int64)(*__INTEGER_I))+((int64)( 1 )),0)", ISSTRING},
      {"oct$ ( i )", "func_oct(*__INTEGER_I,16)", ISSTRING},
      {"oct$ ( bt )", "func_oct(*__BIT5_BT,5)", ISSTRING},
      {"oct$ ( s )", "func_oct_float(*__SINGLE_S)", ISSTRING},
      {"exp ( i )", "func_exp_single(*__INTEGER_I)", SNG},
      {"exp ( l )", "func_exp_float(*__LONG_L)", FLT},
      {"exp ( s )", "func_exp_single(*__SINGLE_S)", SNG},
      {"exp ( d )", "func_exp_float(*__DOUBLE_D)", FLT},
      {"exp ( bt )", "func_exp_float(*__BIT5_BT)", FLT},
      {"int ( l )", "(*__LONG_L)", 32},
      {"int ( d )", "floor(*__DOUBLE_D)", DBL},
      {"fix ( s )", "func_fix_double(*__SINGLE_S)", SNG},
      {"fix ( f )", "func_fix_float(*__FLOAT_F)", FLT},
      {"fix ( ui )", "(*__UINTEGER_UI)", ISUNSIGNED + 16},
      {"_round ( d )", "func_round_double(*__DOUBLE_D)", 64},
      {"_round ( f )", "func_round_float(*__FLOAT_F)", 64},
      {"_round ( o )", "(*__OFFSET_O)", TYPEOFFSET - ISPOINTER},
  });
  // Strings and _OFFSET values fail with different messages, so the two checks can be told apart.
  // _OFFSET is refused even by CLNG and CSNG, which take the other numeric types.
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
  // Sizes known at compile time become constants, 4 for a LONG and 22 for r, while a string's
  // length is read at run time, for t + t from the joined string. UBOUND and LBOUND pass the
  // array, the dimension and a number that goes with the array: without a dimension 1 is filled
  // in, so c3 gives 1 and 3. STRING$ takes a character code or a string; for a string, vxs_asc
  // supplies the code, and 65 is passed as written.
  expectforms({
      {"len ( t )", "__STRING_T->len", 32},
      {"len ( l )", "4", 32},
      {"len ( r )", "22", 32},
      {"len ( t + t )", "((int32)(vxs_add(__STRING_T,__STRING_T))->len)", 32},
      {"_offset ( l )", "((uptrszint)(__LONG_L))", TYPEUOFFSET - ISPOINTER},
      {"ubound ( a )", "func_ubound(__ARRAY_A,1,1)", 64},
      {"ubound ( m , 2 )", "func_ubound(__ARRAY_M, 2 ,2)", 64},
      {"lbound ( c3 )", "func_lbound(__ARRAY_C3,1,3)", 64},
      {"lbound ( od , l )", "func_lbound(__ARRAY_OD,*__LONG_L,1)", 64},
      {"environ$ ( t )", "func_environ(__STRING_T)", ISSTRING},
      {"environ$ ( 2 )", "func_environ( 2 )", ISSTRING},
      {"string$ ( 3 , t )", "func_string( 3 ,vxs_asc(__STRING_T))", ISSTRING},
      {"string$ ( 3 , 65 )", "func_string( 3 , 65 )", ISSTRING},
      {"mksmbf$ ( s )", "func_mksmbf(*__SINGLE_S)", ISSTRING},
  });
  // LEN of a number has no variable whose size could be taken, and a _BIT array element does not
  // start at a byte address that _OFFSET could give.
  expecterrors({
      {"len ( 5 )", "String expression or variable name required in LEN statement"},
      {"_offset ( 5 )", "_OFFSET expects the name of a variable/array"},
      {"_offset ( ba ( 1 ) )", "_OFFSET cannot reference _BIT type arrays"},
      {"lbound ( ba ( 1 ) )", "Expected operator in equation"},
  });
}

TEST_F(InlineFuncs, MkAndCv) {
  // A floating value is converted before it reaches a helper for whole numbers, as in MKI$ of s,
  // while a whole number goes to s2string as it is. Of the two spellings in 3.7E+0,3.7 only the
  // first reaches the C code. Bit types share one helper for each signedness and pass the width
  // beside the value: 3 for _BIT * 3 and 12 for _BIT * 12. The CV side does the same with 7, and
  // its result type is then 64 bits wide.
  expectforms({
      {"mki$ ( i )", "i2string(*__INTEGER_I)", ISSTRING},
      {"mki$ ( s )", "i2string(vxr_float_to_long(*__SINGLE_S))", ISSTRING},
      {"mkl$ ( 3.7E+0,3.7 )", "l2string(vxr( 3.7E+0 ))", ISSTRING},
      {"mks$ ( l )", "s2string(*__LONG_L)", ISSTRING},
      {"mkd$ ( d )", "d2string(*__DOUBLE_D)", ISSTRING},
      {"_mk$ ( _unsigned _bit * 3 , l )", "ubit2string(3,*__LONG_L)", ISSTRING},
      {"_mk$ ( _bit * 12 , l )", "bit2string(12,*__LONG_L)", ISSTRING},
      {"_mk$ ( _unsigned _byte , l )", "ub2string(*__LONG_L)", ISSTRING},
      {"_mk$ ( _float , s )", "f2string(*__SINGLE_S)", ISSTRING},
      {"_mk$ ( _integer64 , d )", "i642string(vxr(*__DOUBLE_D))", ISSTRING},
      {"cvi ( t )", "string2i(__STRING_T)", 16},
      {"cvl ( fs )", "string2l(__STRING10_FS)", 32},
      {"cvs ( t )", "string2s(__STRING_T)", SNG},
      {"cvd ( t )", "string2d(__STRING_T)", DBL},
      {"_cv ( _integer64 , t )", "string2i64(__STRING_T)", 64},
      {"_cv ( _unsigned long , t )", "string2ul(__STRING_T)", ISUNSIGNED + 32},
      {"_cv ( _bit * 7 , t )", "string2bit(__STRING_T,7)", 64},
      {"_cv ( _unsigned _bit * 7 , t )", "string2ubit(__STRING_T,7)", ISUNSIGNED + 64},
      {"cvsmbf ( t )", "func_cvsmbf(__STRING_T)", SNG},
  });
  // CVI and _CV share the wording of their string check but put their own name into it, so both
  // are tried. MKI$ and _MK$ both refuse an _OFFSET.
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
  // The position of an element: the index less the value in slot 4 of the array's descriptor,
  // checked against slot 5. The offset forms multiply this text by the element size.
  const std::string ca = "array_check((*__INTEGER_I)-__ARRAY_CA[4],__ARRAY_CA[5])";
  const std::string cfa = "array_check((*__INTEGER_I)-__ARRAY_CFA[4],__ARRAY_CFA[5])";
  // String array elements are 64-bit numbers cast to vxs pointers. The whole cast is in
  // parentheses so that ->cmem_descriptor_offset can follow it.
  const std::string csa = "((vxs*)(((uint64*)(__ARRAY_CSA[0]))[array_check(( 1 )-__ARRAY_CSA[4],__ARRAY_CSA[5])]))";
  // Segment and offset must be read together. Segment 80 starts at byte 80 * 16 = 1280, which is
  // why scalar offsets are taken from &cmem[1280]. Numeric arrays have their segment worked out
  // from their own start, divided by 16, so their offsets are plain distances: position 3 of cfa,
  // with 10-byte strings, is 3 * 10 = 30. For a variable-length string, VARPTR gives the place of
  // the descriptor and SADD that of the characters. VARPTR$ passes the same offset with a number
  // for the type, 3 for ct and for csa ( 1 ) alike.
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
  // Values without a variable behind them are refused first: a literal, a sum and a number in
  // parentheses have no address. The other entries do name a variable, but one of a kind that the
  // function does not take.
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
    // Must be cleared inside the loop, so that each expression has to raise the request itself.
    compiler.recompile = 0;
    int32 typ = 0;
    // The marker text takes the place of the C code, since no valid offset exists yet. No compile
    // error is raised, and the type is the one that the finished code would have.
    EXPECT_EQ(compile(c.first, typ), "[CONVENTIONAL_MEMORY_REQUIRED]") << c.first;
    EXPECT_EQ(typ, c.second) << c.first;
    EXPECT_EQ(compiler.recompile, 1) << c.first;
  }
  // Each variable is marked under its own id, so the next run knows which ones to place. For an
  // array the whole array is marked, though only element 1 was named.
  EXPECT_EQ(compiler.idneedscmem[id("L")], 1);
  EXPECT_EQ(compiler.idneedscmem[id("A")], 1);
  EXPECT_EQ(compiler.idneedscmem[id("T")], 1);

  // The next compile places the marked variable in conventional memory.
  startexpr();
  // The built-ins are registered anew after startexpr(), because the expression below needs
  // VARPTR.
  registerbuiltins();
  // Adding the flag to the type does by hand what the mark is there for.
  declare("L", TYPELONG + ISINCONVENTIONALMEMORY);
  // Cleared so that the 0 expected below is the work of this compile alone.
  compiler.recompile = 0;
  EXPECT_EQ(compile("varptr ( l )"), "((unsigned short)(((uint8*)__LONG_L)-&cmem[1280]))");
  EXPECT_EQ(compiler.recompile, 0);
}

TEST_F(InlineFuncs, ParametersOfTheRoutine) {
  // The current routine has to be set before PL and PR are declared, as their C names start with
  // it: _FUNC_W_LONG_PL, not __LONG_PL.
  compiler.currentsubnumber = 1;
  compiler.currentsubname = "FUNC_W";
  int32 pl = declare("PL", TYPELONG + ISINCONVENTIONALMEMORY);
  // With a parampos above 0 the variable is a parameter, so its address belongs to the caller and
  // is not known to lie in segment 80. The generated code therefore calls a check at run time, in
  // spite of the flag in the type.
  compiler.idtable[pl].parampos = 1;
  int32 pr = declare("PR", ISUDTTYPE + ISPOINTER + 2 + ISINCONVENTIONALMEMORY);
  compiler.idtable[pr].parampos = 2;
  // Both functions get the same byte address, for a field with its offset added, here 4 for k. A
  // different address in one of them would give a segment and an offset that do not belong
  // together.
  expectforms({
      {"varptr ( pl )", "varptr_dblock_check((uint8*)_FUNC_W_LONG_PL)", 64},
      {"varseg ( pl )", "varseg_dblock_check((uint8*)_FUNC_W_LONG_PL)", 64},
      {"varptr ( pr . k )", "varptr_dblock_check(((uint8*)_FUNC_W_UDT_PR)+(4))", 64},
      {"varseg ( pr . k )", "varseg_dblock_check(((uint8*)_FUNC_W_UDT_PR)+(4))", 64},
  });
}

}  // namespace
