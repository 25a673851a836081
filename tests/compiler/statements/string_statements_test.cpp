// The statements that assign into existing memory, compiled by the main pass:
// ASC, MID$, LSET, RSET, SWAP of every kind of operand and PALETTE USING, their
// layouts and compile errors; what they do is shown by the programs in strings/.
#include "compiler/main/main_test.h"

namespace {

const char *const typeblocks = "TYPE t12\r\n a AS LONG\r\n b AS LONG\r\n c AS LONG\r\nEND TYPE\r\n"
                               "TYPE t8\r\n a AS LONG\r\n b AS LONG\r\nEND TYPE\r\n"
                               "TYPE tbits\r\n a AS _BIT * 3\r\nEND TYPE\r\n"
                               "TYPE outer\r\n p AS t8\r\n q AS t8\r\n w AS INTEGER\r\nEND TYPE\r\n";

}  // namespace

// What the statements store, and the run-time errors of ASC, are shown by the
// program strings/string_statements.
TEST_F(MainPassTest, AscAndMidStatements) {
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

// SWAP of each type, of array elements and of user-type values is shown by the
// program strings/swap_types.
TEST_F(MainPassTest, SwapByType) {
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
  // Three bits occupy one whole byte, as the variables are allocated; their values
  // cannot be set, so no run shows it.
  expectgenerated(
      {{"DIM x AS tbits, y AS tbits: SWAP x, y", {"swap_8((((char*)__UDT_Y)+(0)),(((char*)__UDT_X)+(0)));"}}},
      typeblocks);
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

// What PALETTE USING sets from LONG arrays is shown by the program
// strings/palette_using; no run reads back the colours that an INTEGER array sets.
TEST_F(MainPassTest, PaletteUsing) {
  expectgenerated({
      {"DIM a%(15): PALETTE USING a%",
       {"sub_paletteusing(byte_element((uint64)(&(((int16*)(__ARRAY_INTEGER_A[0]))[0])),(2*(__ARRAY_INTEGER_A[2]&1)*"
        "__ARRAY_INTEGER_A[5])-(2*(0)),byte_element_1),16);"}},
      // A bare name finds the array through its DEFtype.
      {"DEFINT A-Z: DIM a(15): PALETTE USING a",
       {"sub_paletteusing(byte_element((uint64)(&(((int16*)(__ARRAY_INTEGER_A[0]))[0])),(2*(__ARRAY_INTEGER_A[2]&1)*"
        "__ARRAY_INTEGER_A[5])-(2*(0)),byte_element_1),16);"}},
  });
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
