// TYPE blocks: element layout bit by bit, the scratch record in global.txt, the
// name clashes and every message of both passes.
#include "tests/support/statement_record.h"
#include "declarations_test.h"

using TypeBlockTest = DeclarationTest;

// TYPE blocks are read by the pre-pass into parallel tables, one set indexed by type number and
// one by element number. The tests walk these from udtfirstelement along udtelementnext and
// compare sizes in bits, alignment and the malloc line written to the global fragment. The final
// test sends the same kinds of line to compiletypeblock, which checks them again in the main pass
// and makes the layout, with typeblockstate telling it where in a block it is.
TEST_F(TypeBlockTest, BitAndByteElementsLaidOut) {
  ASSERT_EQ(prepass({"TYPE t", "a AS _BYTE", "b AS _BIT * 3", "c AS INTEGER", "END TYPE"}), "");
  int32 x = udtnumber("T");
  // Type numbers start at 1; udtnumber gives 0 for a name it does not find.
  ASSERT_EQ(x, 1);
  // a ends at 8 and b at 11; c is moved to 16 and adds 16 bits, which makes 32.
  EXPECT_EQ(compiler.tables.udtbits[x], 32);  // c starts at 16, rounded up from 11
  EXPECT_EQ(compiler.tables.udtbytealigned[x], 1);
  int32 e = compiler.tables.udtfirstelement[x];
  EXPECT_EQ(compiler.tables.udtelementname[e], "A");
  EXPECT_EQ(compiler.tables.udtelementbits[e], 8);
  e = compiler.tables.udtelementnext[e];
  EXPECT_EQ(compiler.tables.udtelementname[e], "B");
  EXPECT_EQ(compiler.tables.udtelementbits[e], 3);
  // b is not byte aligned itself, yet the type as a whole is, because of a and c.
  EXPECT_EQ(compiler.tables.udtelementbytealigned[e], 0);
  e = compiler.tables.udtelementnext[e];
  EXPECT_EQ(compiler.tables.udtelementtype[e], TYPEINTEGER);
  // A next index of 0 ends the chain of elements.
  EXPECT_EQ(compiler.tables.udtelementnext[e], 0);
  EXPECT_EQ(globaltext(), "char *g_tmp_udt_T=(char*)malloc(4);\r\n");
}

TEST_F(TypeBlockTest, BitOnlyTypeGetsWholeBytes) {
  ASSERT_EQ(prepass({"TYPE flags", "f AS _BIT * 3", "END TYPE", "TYPE wide", "g AS _BIT * 9", "END TYPE"}), "");
  EXPECT_EQ(compiler.tables.udtbits[1], 3);
  EXPECT_EQ(compiler.tables.udtbytealigned[1], 0);
  // udtbits keeps the exact bit count, but the allocation rounds up: 3 bits take 1 byte and 9 bits
  // take 2.
  EXPECT_EQ(globaltext(), "char *g_tmp_udt_FLAGS=(char*)malloc(1);\r\nchar *g_tmp_udt_WIDE=(char*)malloc(2);\r\n");
}

TEST_F(TypeBlockTest, UserTypeElementsAndStrings) {
  ASSERT_EQ(prepass({"CONST n = 10", "TYPE inner", "s AS STRING * n", "END TYPE", "TYPE outer", "k AS _BIT",
                     "i AS inner", "END TYPE"}),
            "");
  // The length may be a constant defined earlier: n is 10 characters, so 80 bits.
  EXPECT_EQ(compiler.tables.udtbits[1], 80);
  EXPECT_EQ(compiler.tables.udtelementbytesize[compiler.tables.udtfirstelement[1]], 10);
  // The byte-aligned inner type starts at bit 8 and makes outer byte aligned.
  EXPECT_EQ(compiler.tables.udtbits[2], 88);
  EXPECT_EQ(compiler.tables.udtbytealigned[2], 1);
  int32 i = compiler.tables.udtelementnext[compiler.tables.udtfirstelement[2]];
  // A user type is coded as its number plus flags, so the 1 here is inner.
  EXPECT_EQ(compiler.tables.udtelementtype[i], 1 + ISUDTTYPE + ISPOINTER);
  // Two types may share an element name; the type is found by typenamecode.
  EXPECT_EQ(typenamecode("OUTER"), 2 + ISUDTTYPE + ISPOINTER);
}

TEST_F(TypeBlockTest, PrepassMessages) {
  // A type must be complete before another uses it, which is why the row with inner defined second
  // fails. In the overflow row, 300000000 characters would be 2400000000 bits, more than the
  // 2147483647 a signed 32-bit number can hold.
  struct Case {
    std::vector<std::string> lines;
    const char *message;
  } cases[] = {
      {{"TYPE a b"}, "Expected TYPE typename"},
      {{"TYPE a", "END"}, "Expected END TYPE"},
      {{"TYPE a", "END TYPE"}, "No elements defined in TYPE"},
      {{"TYPE a", "x LONG"}, "Expected variablename AS type or END TYPE"},
      {{"TYPE a", "x AS inner", "END TYPE", "TYPE inner", "y AS LONG", "END TYPE"}, "Undefined type"},
      {{"TYPE a", "x AS STRING"}, "Expected STRING *"},
      {{"TYPE a", "x AS LONG", "x AS INTEGER"}, "Name already in use"},
      {{"TYPE a", "x AS LONG", "END TYPE", "TYPE a"}, "Name already in use"},
      {{"TYPE case"}, "Name already in use"},
      {{"TYPE long"}, "Name already in use"},
      {{"TYPE a", "const AS LONG"}, "Name already in use"},
      {{"TYPE a", "long AS LONG"}, "Name already in use"},
      {{"TYPE a", "x AS STRING * 300000000"}, "Overflow"},
      // Accepted: reserved words of flag 8 alone, a routine's name, elements of other types.
      {{"TYPE timer", "case AS LONG", "timer AS LONG", "END TYPE"}, ""},
      {{"SUB report", "END SUB", "TYPE report", "report AS LONG", "END TYPE"}, ""},
      {{"TYPE a", "x AS LONG", "END TYPE", "TYPE b", "x AS LONG", "END TYPE"}, ""},
      {{"END TYPE", "TYPE a", "x AS LONG"}, ""},  // open at the end: no pre-pass message
  };
  for (const Case &c : cases) {
    // Type names must be unique within a compile, and many rows reuse the name a, so each row
    // starts afresh.
    TearDown();
    SetUp();
    EXPECT_EQ(prepass(c.lines), c.message) << c.lines.back();
  }
}

TEST_F(TypeBlockTest, MainPassLayoutAndMessages) {
  // Point has to be known from the pre-pass, both to be accepted as an element type and to give
  // "point" its declared spelling in the layout.
  ASSERT_EQ(prepass({"TYPE Point", "x AS LONG", "END TYPE"}), "");
  std::string layout;
  auto run = [&](const std::string &line) {
    auto s = statement(line);
    layout.clear();
    return compileerrorof([&] { EXPECT_TRUE(compileas(compiletypeblock, s.first, s.second, layout)) << line; });
  };
  // Set by hand so that the line recorded for the open block can be recognised.
  compiler.pass.sourceline = 7;
  EXPECT_EQ(run("type Shape"), "");
  EXPECT_EQ(blanks(layout), "TYPE Shape");
  // The state is 1 after TYPE, 2 once an element has been read and 0 after END TYPE.
  EXPECT_EQ(compiler.pass.typeblockstate, 1);
  EXPECT_EQ(compiler.declarations.typeblockline, 7);
  EXPECT_EQ(run("corner as point"), "");
  EXPECT_EQ(blanks(layout), "corner AS Point");
  EXPECT_EQ(run("w as _unsigned long"), "");
  EXPECT_EQ(blanks(layout), "w AS _UNSIGNED LONG");
  EXPECT_EQ(compiler.pass.typeblockstate, 2);
  // These three errors leave the block open, so the END TYPE after them is still accepted.
  EXPECT_EQ(run("w long"), "Expected element-name AS type-name");
  EXPECT_EQ(run("w as nosuch"), "Undefined type");
  EXPECT_EQ(run("end if"), "Expected END TYPE");
  EXPECT_EQ(run("end type"), "");
  EXPECT_EQ(blanks(layout), "END TYPE");
  EXPECT_EQ(compiler.pass.typeblockstate, 0);
  EXPECT_EQ(run("type a b"), "Expected TYPE type-name");
  auto s = statement("PRINT 1");
  // Outside a block a line that is not TYPE is left for other handlers; inside one it would be
  // read as an element.
  EXPECT_FALSE(compileas(compiletypeblock, s.first, s.second, layout));
}
