// The statements that assign into existing memory, compiled by the main pass:
// ASC, MID$, LSET, RSET, SWAP of every kind of operand and PALETTE USING, their
// generated calls, layouts and compile errors.
#include "maintest.h"

namespace {

// Checks statements that write into storage which already exists, by the C++ lines they generate,
// the messages they fail with and the source layout they are given. The user types declared here
// serve the SWAP cases, where byte sizes and offsets decide the generated call. t12 holds three
// LONGs (12 bytes) and t8 two (8 bytes). In outer, p starts at byte 0, q at 8 and w at 16.
const char *const typeblocks = "TYPE t12\r\n a AS LONG\r\n b AS LONG\r\n c AS LONG\r\nEND TYPE\r\n"
                               "TYPE t8\r\n a AS LONG\r\n b AS LONG\r\nEND TYPE\r\n"
                               "TYPE tbits\r\n a AS _BIT * 3\r\nEND TYPE\r\n"
                               "TYPE outer\r\n p AS t8\r\n q AS t8\r\n w AS INTEGER\r\nEND TYPE\r\n";

}  // namespace

TEST_F(MainPassTest, AscAndMidStatements) {
  // ASC evaluates its target, then the position if there is one, then the value, and each step
  // opens an if (!new_error) block so that an error skips the rest. The closing braces must match:
  // two without a position, three with one. Positions count from 1, so p% = 1 writes chr[0], and 0
  // or anything past len ends in error(5). The short form only has to rule out an empty string. In
  // MID$ the last argument says whether a length was written; without one, both it and the length
  // are 0.
  expectgenerated({
      {"ASC(a$) = 65",
       {"tvxs=__STRING_A; if (!new_error){", "tmp_long= 65 ; if (!new_error){",
        "if (tvxs->len){tvxs->chr[0]=tmp_long;}else{error(5);}", "}}"}},
      // A position written as 1 is the short form too.
      {"ASC(a$, 1) = 65",
       {"tvxs=__STRING_A; if (!new_error){", "tmp_long= 65 ;",
        "if (tvxs->len){tvxs->chr[0]=tmp_long;}else{error(5);}"}},
      {"ASC(a$, p%) = 65",
       {"tvxs=__STRING_A; if (!new_error){", "tmp_fileno=*__INTEGER_P; if (!new_error){", "tmp_long= 65 ;",
        "if ((tmp_fileno>0)&&(tmp_fileno<=tvxs->len)){tvxs->chr[tmp_fileno-1]=tmp_long;}else{error(5);}", "}}}"}},
      {"MID$(a$, 3) = b$", {"sub_mid(__STRING_A, 3 ,0,__STRING_B,0);"}},
      {"MID$(a$, 3, 2) = b$ + \"x\"",
       {"sub_mid(__STRING_A, 3 , 2 ,vxs_add(__STRING_B,vxs_new_txt_len(\"x\",1)),1);", "vxs_cleanup(vxs_tmp_base,0);"}},
      {"LSET a$ = b$", {"sub_lset(__STRING_A,__STRING_B);"}},
      {"DIM f AS STRING * 4: RSET f = \"x\"", {"sub_rset(__STRING4_F,vxs_new_txt_len(\"x\",1));"}},
      {"DIM s$(3): LSET s$(1) = \"x\"", {"sub_lset(((vxs*)"}},
  });
  // Each wrong shape has its own message. An ASC target must be a string variable, so a numeric
  // variable and a literal fail alike. MID$ tells a trailing comma from a missing start position,
  // and LSET and RSET tell a bare keyword from an incomplete assignment and from a target that
  // cannot be assigned.
  expecterrors({
      {"ASC a$ = 1", "Expected ( after ASC"},
      {"ASC(a$) 65", "Expected ="},
      {"ASC(a$, 2) 65", "Expected ="},
      {"ASC(a$) =", "Expected ASC ( ... , ... ) = ..."},
      {"ASC(a$, ) = 1", "Expected ASC ( ... , ... ) = ..."},
      {"ASC(a$", "Expected ASC ( ... , ... ) = ..."},
      {"ASC(n%) = 65", "Expected ASC ( string-variable , ..."},
      {"ASC(\"x\") = 65", "Expected ASC ( string-variable , ..."},
      {"MID$ a$ = b$", "Expected ( after MID$"},
      {"MID$(a$, 3) b$", "Expected = after )"},
      {"MID$(a$, 3, ) = b$", "Omit , before ) if omitting length in MID$ statement"},
      {"MID$(a$) = b$", "Expected MID$(...)=..."},
      {"MID$(a$, 3) =", "Expected MID$(...)=..."},
      {"MID$(, 3) = b$", "Syntax error"},
      {"MID$(n, 3) = b$", "MID$ expects a string variable/array-element as its first argument"},
      {"LSET", "Expected LSET ..."},
      {"RSET", "Expected RSET ..."},
      {"LSET a$", "Expected LSET/RSET stringvariable=string"},
      {"RSET a$ =", "Expected LSET/RSET stringvariable=string"},
      {"LSET = b$", "Expected LSET/RSET stringvariable=string"},
      {"LSET 5 = b$", "LSET/RSET expects a string variable/array-element as its first argument"},
      {"RSET n = b$", "LSET/RSET expects a string variable/array-element as its first argument"},
  });
}

TEST_F(MainPassTest, SwapByType) {
  // The width of the operands picks the helper, so SINGLE shares swap_32 with LONG and DOUBLE
  // shares swap_64 with INTEGER64. A fixed-length string may be swapped with a variable-length
  // one, as both go through swap_string. The array cases stop before the index, which leaves its
  // computation unchecked here.
  expectgenerated({
      {"SWAP a%, b%", {"swap_16(&*__INTEGER_A,&*__INTEGER_B);"}},
      // Signedness is not part of the match.
      {"SWAP a%, b~%", {"swap_16(&*__INTEGER_A,&*__UINTEGER_B);"}},
      {"SWAP a~%%, b%%", {"swap_8(&*__UBYTE_A,&*__BYTE_B);"}},
      {"SWAP a&, b&", {"swap_32(&*__LONG_A,&*__LONG_B);"}},
      {"SWAP a&&, b~&&", {"swap_64(&*__INTEGER64_A,&*__UINTEGER64_B);"}},
      {"SWAP a!, b!", {"swap_32(&*__SINGLE_A,&*__SINGLE_B);"}},
      {"SWAP a#, b#", {"swap_64(&*__DOUBLE_A,&*__DOUBLE_B);"}},
      {"SWAP a##, b##", {"swap_longdouble(&*__FLOAT_A,&*__FLOAT_B);"}},
      {"SWAP a$, b$", {"swap_string(__STRING_A,__STRING_B);"}},
      {"DIM f AS STRING * 3: SWAP f, b$", {"swap_string(__STRING3_F,__STRING_B);"}},
      {"DIM x(5) AS LONG: SWAP x(1), x(2)", {"swap_32(&((int32*)(__ARRAY_LONG_X[0]))["}},
      {"DIM x(5) AS LONG: SWAP x(1), y&", {"swap_32(&((int32*)(__ARRAY_LONG_X[0]))["}},
  });
  // Equal width is not enough: a! and b& are both four bytes and still mismatch, because a
  // floating-point value and an integer are different kinds. Both operands must be variables, so a
  // literal or an expression is refused on either side.
  expecterrors({
      {"SWAP a%", "Expected SWAP ... , ..."},
      {"SWAP a%,", "Expected SWAP ... , ..."},
      {"SWAP a%, b%, c%", "Expected SWAP ... , ..."},
      {"SWAP , a%, b%", "Expected SWAP ... , ..."},
      {"SWAP a%, 5", "Expected variable"},
      {"SWAP a% + 1, b%", "Expected variable"},
      {"SWAP a%, b&", "Type mismatch"},
      {"SWAP a!, b&", "Type mismatch"},
      {"SWAP a$, b%", "Type mismatch"},
      {"SWAP a%, b$", "Type mismatch"},
      {"SWAP a`, b`", "Cannot SWAP bit-length variables"},
  });
}

TEST_F(MainPassTest, SwapOfUserTypes) {
  // A whole user-type value is swapped by its size in bytes: 8 bytes take swap_64, while 12 fit no
  // single integer and take swap_block with the count. Three bits round up to (3+7)/8 = 1 byte,
  // hence swap_8. The offsets follow the declarations: o.q is at 8, after the 8 bytes of p, and
  // o.w at 16, after p and q. Whole values are emitted with the right operand first, but the plain
  // member o.w keeps the source order.
  expectgenerated(
      {
          {"DIM x AS t12, y AS t12: SWAP x, y", {"swap_block((((char*)__UDT_Y)+(0)),(((char*)__UDT_X)+(0)),12);"}},
          {"DIM x AS t8, y AS t8: SWAP x, y", {"swap_64((((char*)__UDT_Y)+(0)),(((char*)__UDT_X)+(0)));"}},
          // Three bits occupy one whole byte, as the variables are allocated.
          {"DIM x AS tbits, y AS tbits: SWAP x, y", {"swap_8((((char*)__UDT_Y)+(0)),(((char*)__UDT_X)+(0)));"}},
          {"DIM x(3) AS t8: SWAP x(1), x(2)", {"swap_64((((char*)__ARRAY_UDT_X[0])+("}},
          // A nested value is swapped as a whole value of its own type.
          {"DIM o AS outer: SWAP o.p, o.q", {"swap_64((((char*)__UDT_O)+(8)),(((char*)__UDT_O)+(0)));"}},
          {"DIM o AS outer, v AS t8: SWAP o.q, v", {"swap_64((((char*)__UDT_V)+(0)),(((char*)__UDT_O)+(8)));"}},
          {"DIM o AS outer: SWAP o.w, n%", {"swap_16(&*(int16*)(((char*)__UDT_O)+(16)),&*__INTEGER_N);"}},
      },
      typeblocks);
  // The message depends on the side the user type is on: on the left it asks for a similar type,
  // on the right alone it is a type mismatch. Matching size does not help, since t8 and n&& are
  // both 8 bytes and are refused in either order.
  expecterrors(
      {
          {"DIM x AS t12, y AS t8: SWAP x, y", "Expected SWAP with similar user defined type"},
          {"DIM x AS t8: SWAP x, n&&", "Expected SWAP with similar user defined type"},
          {"DIM o AS outer: SWAP o.p, o.w", "Expected SWAP with similar user defined type"},
          // A user-type value on the right only: never a plain swap of its bytes.
          {"DIM x AS t8: SWAP n&&, x", "Type mismatch"},
          {"DIM x AS t8: SWAP a$, x", "Type mismatch"},
      },
      typeblocks);
}

TEST_F(MainPassTest, PaletteUsing) {
  // The call receives the address of the starting element and the bytes left from there: element
  // size times slot 5 of the array descriptor, less the bytes before the start. The low bit of
  // slot 2 multiplies the size, so a clear bit gives a length of 0 when starting at element 0. A
  // name without an index starts at element 0.
  expectgenerated({
      {"DIM a%(15): PALETTE USING a%",
       {"sub_paletteusing(byte_element((uint64)(&(((int16*)(__ARRAY_INTEGER_A[0]))[0])),(2*(__ARRAY_INTEGER_A[2]&1)*"
        "__ARRAY_INTEGER_A[5])-(2*(0)),byte_element_1),16);"}},
      {"DIM a&(20): PALETTE USING a&(10)",
       {"sub_paletteusing(byte_element((uint64)(&(((int32*)(__ARRAY_LONG_A[0]))[array_check(( 10 )"}},
      // A bare name finds the array through its DEFtype.
      {"DEFINT A-Z: DIM a(15): PALETTE USING a",
       {"sub_paletteusing(byte_element((uint64)(&(((int16*)(__ARRAY_INTEGER_A[0]))[0])),(2*(__ARRAY_INTEGER_A[2]&1)*"
        "__ARRAY_INTEGER_A[5])-(2*(0)),byte_element_1),16);"}},
      // The array is found past a scalar of the same name.
      {"DIM a&(20): a& = 1: PALETTE USING a&",
       {"sub_paletteusing(byte_element((uint64)(&(((int32*)(__ARRAY_LONG_A[0]))[0]))"}},
  });
  // The element type must match exactly, not just in width: u~% is as wide as INTEGER and s! as
  // wide as LONG, yet both are refused. A scalar alone does not satisfy the array name.
  expecterrors({
      {"PALETTE USING", "Expected PALETTE USING array-name"},
      {"x% = 1: PALETTE USING x%", "Expected PALETTE USING array-name"},
      {"DIM s!(15): PALETTE USING s!", "Array must be of type INTEGER or LONG"},
      {"DIM u~%(15): PALETTE USING u~%", "Array must be of type INTEGER or LONG"},
      {"DIM q&&(15): PALETTE USING q&&", "Array must be of type INTEGER or LONG"},
      {"DIM a%(15): PALETTE USING a% 5", "Expected PALETTE USING array-name(...)"},
      {"DIM a%(15): PALETTE USING a%(5", "Expected PALETTE USING array-name(...)"},
  });
}

TEST_F(MainPassTest, LayoutOfStringStatements) {
  // Keywords are put in upper case and spaces set around operators and after commas, while
  // variable names keep their case. The last row is a plain assignment, which must not be taken
  // for one of these statements.
  expectlayouts({
      {"asc(a$)=65", "ASC(a$) = 65"},
      {"asc(a$,1)=65", "ASC(a$, 1) = 65"},
      {"asc(a$,p)=65", "ASC(a$, p) = 65"},
      {"mid$(a$,3)=b$", "MID$(a$, 3) = b$"},
      {"mid$(a$,3,2)=b$", "MID$(a$, 3, 2) = b$"},
      {"lset a$=b$", "LSET a$ = b$"},
      {"rset a$=b$+\"x\"", "RSET a$ = b$ + \"x\""},
      {"swap a%,b%", "SWAP a%, b%"},
      {"c%=d%", "c% = d%"},
  });
}
