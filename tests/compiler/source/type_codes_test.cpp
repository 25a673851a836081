// Type codes, type words, suffixes and BASIC type names on 32- and 64-bit targets.
#include <gtest/gtest.h>
#include "compile_start.h"

namespace {

// A std::string rather than a literal, so that the tables can build suffixes with +, as in "~" + B
// + "3".
const std::string B = "`";

// The low digits of a type word are its size in bits, 0x20 for TYPELONG and 0x100 for TYPEFLOAT,
// and the unsigned form adds 0x10000000. The offset words live in the compiler state, not in
// constants, because their size follows the target.
TEST(TypeWords, ValuesOnBothTargets) {
  startcompile(64);
  EXPECT_EQ(TYPESTRING, 0x48000000);
  EXPECT_EQ(TYPEBIT, 0x09000001);
  EXPECT_EQ(TYPEUBIT, 0x19000001);
  EXPECT_EQ(TYPEBYTE, 0x08000008);
  EXPECT_EQ(TYPEUBYTE, 0x18000008);
  EXPECT_EQ(TYPEINTEGER, 0x08000010);
  EXPECT_EQ(TYPEUINTEGER, 0x18000010);
  EXPECT_EQ(TYPELONG, 0x08000020);
  EXPECT_EQ(TYPEULONG, 0x18000020);
  EXPECT_EQ(TYPEINTEGER64, 0x08000040);
  EXPECT_EQ(TYPEUINTEGER64, 0x18000040);
  EXPECT_EQ(TYPESINGLE, 0x28000020);
  EXPECT_EQ(TYPEDOUBLE, 0x28000040);
  EXPECT_EQ(TYPEFLOAT, 0x28000100);
  EXPECT_EQ(compiler.typeoffset, 0x08100040);
  EXPECT_EQ(compiler.typeuoffset, 0x18100040);
  EXPECT_EQ(typenamecode("%&"), 0x08100040);
  EXPECT_EQ(typenamecode("_UNSIGNED _OFFSET"), 0x18100040);
  // The symbol is chosen by size, so an offset type comes back as "&&" or, on a 32-bit target, as
  // "&", and not as the "%&" it is written with.
  EXPECT_EQ(typecodesymbol(compiler.typeoffset), "&&");
  startcompile(32);
  EXPECT_EQ(compiler.typeoffset, 0x08100020);
  EXPECT_EQ(compiler.typeuoffset, 0x18100020);
  EXPECT_EQ(typenamecode("%&"), 0x08100020);
  EXPECT_EQ(typenamecode("_UNSIGNED _OFFSET"), 0x18100020);
  EXPECT_EQ(symboltypecode("~%&"), 0x10100020);
  EXPECT_EQ(typecodesymbol(compiler.typeoffset), "&");
  // The compiler state is global, so the test leaves it on 64 bits again.
  startcompile(64);
}

// A fresh compiler is a 64-bit one, its offset words with it, whatever the last
// compiler's word size was.
TEST(TypeWords, AFreshCompilerHasTheOffsetWordsOfItsWordSize) {
  startcompile(32);
  // No start follows the assignment, so the values checked below come from the defaults of
  // CompilerState alone and must agree with each other.
  compiler = CompilerState();
  EXPECT_EQ(compiler.targetbits, 64);
  EXPECT_EQ(compiler.typeoffset, 0x08100040);
  EXPECT_EQ(compiler.typeuoffset, 0x18100040);
  EXPECT_EQ(typenamecode("_OFFSET"), 0x08100040);
  startcompile(64);
}

// The codes come without ISPOINTER, which the TYPE... words include. Zero stands both for an empty
// suffix and for an invalid one, so a caller that must tell them apart has to look at the text.
// "~" is accepted only before integer and bit suffixes, a bit size may be at most 56, and a string
// length may be at most 2147483647 with no leading zero.
TEST(SymbolTypeCode, Table) {
  startcompile();
  struct {
    std::string s;
    int32 code;
  } rows[] = {
      {"", 0},
      {"%", 16},
      {"%%", 8},
      {"%&", compiler.typeoffset - ISPOINTER},
      {"&", 32},
      {"&&", 64},
      {"!", ISFLOAT + 32},
      {"#", ISFLOAT + 64},
      {"##", ISFLOAT + 256},
      {"$", ISSTRING},
      {"$2147483647", ISSTRING + ISFIXEDLENGTH},
      {"$2147483648", 0},
      {"$012", 0},
      {"$", ISSTRING},
      {B, ISBITALIGNED + 1},
      {B + "56", ISBITALIGNED + 56},
      {B + "57", 0},
      {B + "0", ISBITALIGNED},
      {B + "100", 0},
      {"~%%", ISUNSIGNED + 8},
      {"~" + B + "3", ISUNSIGNED + ISBITALIGNED + 3},
      {"~", 0},
      {"~!", 0},
      {"~#", 0},
      {"~##", 0},
      {"~$", 0},
      {"%%%", 0},
      {"&&&", 0},
      {"!!", 0},
      {"#!", 0},
      {"&%", 0},
      {"%!", 0},
      {"x", 0},
  };
  for (auto &r : rows) EXPECT_EQ(symboltypecode(r.s), r.code) << r.s;
}

TEST(SplitSymbol, CutsByCharacterOrder) {
  startcompile();
  struct {
    std::string in, suffix, rest, error;
  } rows[] = {
      {"A~%", "~%", "A", ""},
      {"X$12", "$12", "X", ""},
      {"N", "", "N", ""},
      {"A&%", "%", "A&", ""},  // "%" is looked for before "&"
      {"N~`4", "~`4", "N", ""},
      {"N$5!", "!", "N$5", ""},  // "!" before "$"
      {"%A", "", "%A", "Expected variable name before symbol"},
      {"A%%%", "", "A%%%", "Invalid symbol"},
  };
  for (auto &r : rows) {
    // splitsymbol shortens its argument, so it works on a copy and the row stays intact for the
    // failure messages. In "N$5!" the "!" is cut first, which leaves "N$5" with its "$" still in
    // the name.
    std::string x = r.in, got;
    EXPECT_EQ(compileerrorof([&] { got = splitsymbol(x); }), r.error) << r.in;
    if (r.error.empty()) {
      EXPECT_EQ(got, r.suffix) << r.in;
    }
    // This is checked after errors too: a refused name must be left as it was.
    EXPECT_EQ(x, r.rest) << r.in;
  }
}

// TYPEBIT already counts one bit, so a suffix of n bits adds n - 1: five bits give 0x09000001 + 4
// = 0x09000005. A name that is no type, or _UNSIGNED before a type without an unsigned form,
// yields 0 and raises no error.
TEST(TypeNameCode, SuffixesAndNames) {
  startcompile();
  struct {
    std::string t;
    int32 code;
    int32 size;
  } rows[] = {
      {"$", TYPESTRING, 0},
      {"!", TYPESINGLE, 0},
      {"#", TYPEDOUBLE, 0},
      {"##", TYPEFLOAT, 0},
      {"$10", TYPESTRING + ISFIXEDLENGTH, 10},
      {B, TYPEBIT, 0},
      {B + "5", TYPEBIT + 4, 0},
      {"~" + B + "7", TYPEUBIT + 6, 0},
      {"~%%", TYPEUBYTE, 0},
      {"&&", TYPEINTEGER64, 0},
      {"STRING", 0x48000000, 0},
      {"STRING * 10", 0x4C000000, 10},
      {"STRING\r*\r10", 0x4C000000, 10},
      {"_BIT", 0x09000001, 0},
      {"_BIT * 56", 0x09000038, 0},
      {"_UNSIGNED _BIT * 3", 0x19000003, 0},
      {"_UNSIGNED _BIT", TYPEUBIT, 0},
      {"_BYTE", TYPEBYTE, 0},
      {"_UNSIGNED INTEGER", TYPEUINTEGER, 0},
      {"LONG", TYPELONG, 0},
      {"_UNSIGNED _INTEGER64", TYPEUINTEGER64, 0},
      {"SINGLE", TYPESINGLE, 0},
      {"DOUBLE", TYPEDOUBLE, 0},
      {"_FLOAT", TYPEFLOAT, 0},
      {"_UNSIGNED SINGLE", 0, 0},
      {"_UNSIGNED STRING", 0, 0},
      {"WHATEVER", 0, 0},
  };
  for (auto &r : rows) {
    // The start values are ones the function never returns in this table, so a length or code it
    // failed to set would show. The length must become 0 for types that have none.
    int32 length = -1;
    int32 code = -2;
    EXPECT_EQ(compileerrorof([&] { code = typenamecode(r.t, length); }), "") << r.t;
    EXPECT_EQ(code, r.code) << r.t;
    EXPECT_EQ(length, r.size) << r.t;
    EXPECT_EQ(typenamecode(r.t), r.code) << r.t;
  }
}

TEST(TypeNameCode, Errors) {
  startcompile();
  struct {
    std::string t, error;
  } rows[] = {
      {"STRING * 0", "Invalid number after STRING * type"},
      {"STRING * 012", "Invalid number/constant after STRING * type"},
      {"STRING * 12345678901", "Invalid number/constant after STRING * type"},
      // A length must fit a string's 32-bit length.
      {"STRING * 2147483648", "Invalid number after STRING * type"},
      {"STRING * N", "Invalid number/constant after STRING * type"},
      {"_BIT * 57", "Invalid size after _BIT *"},
      {"_BIT * 0", "Invalid size after _BIT *"},
      {"_BIT * x", "Invalid size after _BIT *"},
      {"_BITS", "Expected _BIT * number"},
      {"$0", "Invalid index after STRING * type"},
      {"$x", "Invalid index after STRING * type"},
      {"$2147483648", "Invalid index after STRING * type"},
      {B + "57", "Invalid index after _BIT type"},
      // A bit type holds at least one bit.
      {B + "0", "Invalid index after _BIT type"},
      {"~" + B + "0", "Invalid index after _BIT type"},
  };
  // The messages separate two cases: digits that are well formed but out of range, as 0 or
  // 2147483648, give "Invalid number", while a leading zero, eleven digits or an unknown name give
  // "Invalid number/constant".
  for (auto &r : rows) {
    int32 length = -1;
    EXPECT_EQ(compileerrorof([&] { typenamecode(r.t, length); }), r.error) << r.t;
    // The length is cleared before the error is raised, so a caller that catches it does not see
    // the -1 from before.
    EXPECT_EQ(length, 0) << r.t;
  }
}

// Enters a constant as the CONST statement does: the table entry and the hash item.
int32 addconstant(const std::string &name, int32 scope, int32 type, int64 value, long double real = 0) {
  // The constant tables are parallel arrays, so each one gets an entry per constant. Leaving one
  // out would shift the later constants against the index stored in the hash.
  compiler.tables.constantscope.push_back(scope);
  compiler.tables.constantset.push_back(1);
  compiler.tables.constanttype.push_back(type);
  compiler.tables.constantint.push_back(value);
  compiler.tables.constantuint.push_back((uint64)value);
  compiler.tables.constantreal.push_back(real);
  int32 i = (int32)compiler.tables.constantscope.size() - 1;
  // The hash item's reference is the index into those tables, which is how a name leads to its
  // type and value.
  HashInsert(name, HASHFLAG_CONSTANT, i);
  return i;
}

TEST(TypeNameCode, StringLengthConstants) {
  startcompile();
  addconstant("N", 0, TYPELONG - ISPOINTER, 20);
  addconstant("Z", 0, TYPELONG - ISPOINTER, 0);
  addconstant("S", 0, TYPESTRING - ISPOINTER, 0);
  addconstant("F", 0, TYPEDOUBLE - ISPOINTER, 0, 12.5L);
  addconstant("BIG", 0, TYPEINTEGER64 - ISPOINTER, 3000000000LL);
  // Scope 7 is neither 0, which is visible everywhere, nor the current sub 3, so OTHER is treated
  // as if it were no constant at all.
  addconstant("OTHER", 7, TYPELONG - ISPOINTER, 5);
  compiler.pass.currentsubnumber = 3;
  int32 length = 0;
  EXPECT_EQ(typenamecode("STRING * N", length), TYPESTRING + ISFIXEDLENGTH);
  EXPECT_EQ(length, 20);
  EXPECT_EQ(typenamecode("STRING * F", length), TYPESTRING + ISFIXEDLENGTH);
  EXPECT_EQ(length, 12);  // rounded half to even
  EXPECT_EQ(compileerrorof([] { typenamecode("STRING * Z"); }), "STRING * out-of-range constant");
  // 3000000000 fits the constant's 64-bit type but exceeds the largest string length, 2147483647.
  EXPECT_EQ(compileerrorof([] { typenamecode("STRING * BIG"); }), "STRING * out-of-range constant");
  EXPECT_EQ(compileerrorof([] { typenamecode("STRING * S"); }), "Expected STRING * numeric-constant");
  EXPECT_EQ(compileerrorof([] { typenamecode("STRING * OTHER"); }), "Invalid number/constant after STRING * type");
  // The newest visible constant wins.
  addconstant("N", 3, TYPELONG - ISPOINTER, 30);
  // Both constants named N are visible now, the one of scope 0 with 20 and the one of scope 3 with
  // 30, and the later entry decides.
  EXPECT_EQ(typenamecode("STRING * N", length), TYPESTRING + ISFIXEDLENGTH);
  EXPECT_EQ(length, 30);
}

TEST(TypeNameCode, UserTypes) {
  startcompile();
  for (const char *n : {"ALPHA", "BETA", "POINT"}) {
    // The name list and udtcount are separate and must grow together.
    compiler.tables.udtname.push_back(n);
    compiler.tables.udtcount++;
  }
  // The low part of the code is the type's number counted from 1, so POINT, entered third, gives
  // 3. The name must match in case, as the lookup of "point" shows.
  EXPECT_EQ(typenamecode("POINT"), ISUDTTYPE + ISPOINTER + 3);
  EXPECT_EQ(typenamecode("_UNSIGNED POINT"), 0);
  EXPECT_EQ(typenamecode("point"), 0);
}

// A single bit is written out as "`1" here, while typecodesymbol gives a bare "`" for the same
// type.
TEST(TypeNameSymbol, Table) {
  startcompile();
  struct {
    std::string t, symbol;
  } ok[] = {
      {"_UNSIGNED LONG", "~&"},
      {"_BIT", B + "1"},
      {"_BIT * 7", B + "7"},
      {"STRING * 10", "$10"},
      {"_UNSIGNED _BIT * 12", "~" + B + "12"},
      {"_UNSIGNED _OFFSET", "~%&"},
      {"STRING", "$"},
      {"_FLOAT", "##"},
      {"SINGLE", "!"},
      {"STRING\r*\r4", "$4"},
  };
  for (auto &r : ok) EXPECT_EQ(typenamesymbol(r.t), r.symbol) << r.t;
  // The text must match exactly, blanks included: "STRING *5" is refused although "STRING * 10" is
  // accepted.
  for (std::string t :
       {"LONGX", "INTEGER64", "LONG * 5", "_BIT * 57", "STRING * 0", "STRING *5", "X", "STRING * 2147483648"})
    EXPECT_EQ(compileerrorof([&] { typenamesymbol(t); }), "Cannot convert type (" + t + ") to symbol");
}

TEST(TypeCodeSymbol, Table) {
  startcompile();
  struct {
    int32 t;
    std::string symbol;
  } rows[] = {
      {TYPEUINTEGER64, "~&&"},
      {TYPEBIT, B},
      {TYPEBIT + 4, B + "5"},
      {TYPEFLOAT, "##"},
      {TYPESTRING, "$"},
      {TYPEBYTE, "%%"},
      {TYPEULONG, "~&"},
      {TYPESINGLE, "!"},
      {TYPEUBIT + 2, "~" + B + "3"},
      {TYPELONG + ISVARREF + ISARRAYREF, "&"},
  };
  // Reference flags such as ISVARREF and ISARRAYREF do not change the symbol. For bits the count
  // is one more than what was added: TYPEBIT + 4 gives "`5".
  for (auto &r : rows) EXPECT_EQ(typecodesymbol(r.t), r.symbol) << std::hex << r.t;
  // The type code says only that the length is fixed, not what it is, so no "$n" could be built
  // from it.
  EXPECT_EQ(compileerrorof([] { typecodesymbol(TYPESTRING + ISFIXEDLENGTH); }),
            "Cannot convert expression type to symbol");
}

// Besides suffixes the function accepts type names: "LONG" is returned unchanged, and a bare
// "_BIT" gains its size as "_BIT * 1".
TEST(SymbolTypeName, Table) {
  startcompile();
  struct {
    std::string s, name, error;
  } rows[] = {
      {"~&", "_UNSIGNED LONG", ""},
      {B, "_BIT * 1", ""},
      {"~" + B + "12", "_UNSIGNED _BIT * 12", ""},
      {"$8", "STRING * 8", ""},
      {"%&", "_OFFSET", ""},
      {"##", "_FLOAT", ""},
      {"$", "STRING", ""},
      {"_UNSIGNED _BIT", "_UNSIGNED _BIT * 1", ""},
      {"_BIT", "_BIT * 1", ""},
      {"LONG", "LONG", ""},
      {"~", "", "Expected ~..."},
      {"~!", "", "Expected type symbol after ~"},
      {"$x", "", "Expected number after symbol $"},
      {B + "x", "", "Expected number after symbol `"},
  };
  for (auto &r : rows) {
    std::string got;
    EXPECT_EQ(compileerrorof([&] { got = symboltypename(r.s); }), r.error) << r.s;
    if (r.error.empty()) {
      EXPECT_EQ(got, r.name) << r.s;
    }
  }
}

TEST(RemoveCmemFlag, ClearsOnlyThatFlag) {
  EXPECT_EQ(removecmemflag(TYPELONG + ISINCONVENTIONALMEMORY), TYPELONG);
  // A type without the flag must pass through unchanged, which simply subtracting the flag would
  // not do.
  EXPECT_EQ(removecmemflag(TYPELONG), TYPELONG);
}

// The error carries its message, the source line in hand and the column of the
// statement in hand; the flag stays set until the error is taken.
TEST(CompileError, FlagMessageAndPlace) {
  startcompile();
  EXPECT_EQ(compileerrorof([] { compileerror("Invalid symbol"); }), "Invalid symbol");
  EXPECT_EQ(compiler.compileerrorflag, 1);
  compiler.pass.sourceline = 12;
  compiler.line.statementcolumn = 7;
  // The error is caught by hand because compileerrorof hands back only the message, and the line
  // and column are needed too.
  try {
    compileerror("second");
    ADD_FAILURE() << "no throw";
  } catch (const CompileError &e) {
    EXPECT_EQ(e.message, "second");
    EXPECT_EQ(e.line, 12);
    EXPECT_EQ(e.column, 7);
  }
  EXPECT_EQ(compiler.compileerrorflag, 1);
  EXPECT_EQ(compileerrorof([] { compileerror(""); }), "");
  EXPECT_EQ(compiler.compileerrorflag, 1);
}

}  // namespace
