// SUB, FUNCTION and library routine headers: the records they register, the
// library blocks, routine numbering and every message.
#include "tests/support/statement_record.h"
#include "declarations_test.h"

using HeaderTest = DeclarationTest;

// Headers go through the pre-pass, and the tests then read the routine records it registered:
// runtime name, argument types, suffix and return type. Library blocks change how a header is
// treated, with libraryblockstate carrying that mode from line to line until END DECLARE. The last
// test drives compilelibraryline, the main-pass side, by setting the state itself.
TEST_F(HeaderTest, FunctionWithSuffixAndDefaults) {
  ASSERT_EQ(prepass({"FUNCTION area#(w, h)", "END FUNCTION", "FUNCTION title(n AS INTEGER)", "END FUNCTION", "DEFSTR T",
                     "FUNCTION tag(n AS INTEGER)", "END FUNCTION"}),
            "");
  const IdEntry *a = routine("AREA");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->runtimename, "FUNC_AREA");
  EXPECT_EQ(a->routinekind, 1);
  EXPECT_EQ(a->returntype, TYPEDOUBLE - ISPOINTER);
  EXPECT_EQ(a->optionalsuffix, "#");
  EXPECT_EQ(a->argcount, 2);
  EXPECT_EQ(a->argtypes[0], TYPESINGLE);
  EXPECT_EQ(a->argtypes[1], TYPESINGLE);
  // Defaults apply from the point where they are set: title comes before DEFSTR T and stays "!",
  // tag comes after it and gets "$".
  EXPECT_EQ(routine("TITLE")->optionalsuffix, "!");
  EXPECT_EQ(routine("TITLE")->argtypes[0], TYPEINTEGER);
  EXPECT_EQ(routine("TAG")->optionalsuffix, "$");
  EXPECT_EQ(routine("TAG")->returntype, TYPESTRING);
  EXPECT_EQ(compiler.pass.currentsubnumber, 3);
}

TEST_F(HeaderTest, ArrayAndFixedStringParameters) {
  // The fixes are stored under the identifier number that p is about to get, so they must be added
  // before the header is read. Argument 1 gets 2 and then 3, and 3 is what the record shows; the 5
  // for argument 2 is dropped because a string parameter has no dimensions.
  adddimensionfix(compiler.tables.idcount + 1, 1, 2);
  adddimensionfix(compiler.tables.idcount + 1, 1, 3);
  adddimensionfix(compiler.tables.idcount + 1, 2, 5);
  ASSERT_EQ(prepass({"SUB p(a() AS LONG, s AS STRING * 8) STATIC", "END SUB"}), "");
  const IdEntry *p = routine("P");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->runtimename, "SUB_P");
  EXPECT_EQ(p->argtypes[0], TYPELONG + ISARRAYREF);
  EXPECT_EQ(p->nelereq[0], 3);
  EXPECT_EQ(p->argtypes[1], TYPESTRING + ISFIXEDLENGTH);
  EXPECT_EQ(p->argbytesizes[1], 8);
  EXPECT_EQ(p->nelereq[1], 0);  // not an array
}

TEST_F(HeaderTest, LibraryRoutines) {
  ASSERT_EQ(
      prepass({"SUB first", "END SUB", "DECLARE LIBRARY", "FUNCTION cs# ALIAS \"cos\" (BYVAL x#)",
               "FUNCTION sn# (BYVAL x#)", "SUB q ALIAS \"std::abort\"", "END DECLARE", "DECLARE DYNAMIC LIBRARY \"m\"",
               "FUNCTION cs2# ALIAS \"cos\" (BYVAL x#)", "END DECLARE", "SUB second", "END SUB"}),
      "");
  const IdEntry *cs = routine("CS");
  ASSERT_NE(cs, nullptr);
  EXPECT_EQ(cs->libraryroutine, 1);
  // A BYVAL argument is recorded without the pointer flag; ordinary parameters, such as those of
  // area, keep it.
  EXPECT_EQ(cs->argtypes[0], TYPEDOUBLE - ISPOINTER);
  EXPECT_EQ(cs->runtimename, "(  double  )cos");
  // Without ALIAS the name itself is called, in the case it was written in.
  EXPECT_EQ(routine("SN")->runtimename, "(  double  )sn");
  EXPECT_EQ(routine("Q")->runtimename, "std::abort");
  // In a dynamic library the runtime name comes from the routine's own name, FUNC_CS2, and not
  // from the alias cos.
  EXPECT_EQ(routine("CS2")->runtimename, "(  double  )FUNC_CS2");
  // Only first and second are numbered; the library routines between them do not advance the
  // count.
  EXPECT_EQ(compiler.pass.currentsubnumber, 2);
  EXPECT_EQ(compiler.pass.libraryblockstate, 0);
}

TEST_F(HeaderTest, Messages) {
  std::string many = "SUB many(";
  // The loop includes 100, so it writes p0 to p100: 101 parameters, one over the limit.
  for (int i = 0; i <= 100; i++) many += (i ? ", p" : "p") + std::to_string(i);
  many += ")";
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  } cases[] = {
      {{"SUB"}, "Expected name after SUB/FUNCTION"},
      {{"SUB r$"}, "Type symbols after a SUB name are invalid"},
      {{"SUB q ALIAS x"}, "ALIAS can only be used with DECLARE LIBRARY"},
      {{"DECLARE LIBRARY", "SUB q ALIAS"}, "Expected ALIAS name-in-library"},
      {{"DECLARE LIBRARY", "SUB q ALIAS \"a-b\""}, "Expected ALIAS name-in-library"},
      {{"SUB q x"}, "Expected ("},
      {{"SUB q (a"}, "Expected )"},
      {{"SUB q (a,)"}, "Expected , ... )"},
      {{"SUB q (a,,b)"}, "Expected ... ,"},
      {{"SUB q (BYVAL a)"}, "BYVAL can currently only be used with DECLARE LIBRARY"},
      {{"SUB q (1a)"}, "Invalid name"},
      {{"SUB q (b% AS INTEGER)"}, "Syntax error"},
      {{"SUB q (a AS LONG AS LONG)"}, "Syntax error"},
      {{"SUB q (a AS nosuch)"}, "Illegal SUB/FUNCTION parameter"},
      {{"DECLARE LIBRARY", "END SUB"}, "Expected END DECLARE"},
      {{"DECLARE LIBRARY", "PRINT"}, "Expected SUB/FUNCTION definition or END DECLARE (#2)"},
      {{many}, "SUB/FUNCTION has more than 100 parameters"},
      {{"SUB q (a AS LONG, b%)", "END SUB", "SUB q2 (a(2) AS LONG)", "SUB q3 ()"}, ""},
  };
  for (const Case &c : cases) {
    // A fresh compile per row, as several rows leave a routine or a library block open.
    TearDown();
    SetUp();
    EXPECT_EQ(prepass(c.lines), c.message) << c.lines.back();
  }
}

TEST_F(HeaderTest, MainPassLibraryBlock) {
  std::string layout;
  // With the state at 0 no block is open and the line is not taken; the same statement is accepted
  // at the end of the test, once a block is open.
  auto s = statement("end declare");
  EXPECT_FALSE(compileas(compilelibraryline, s.first, s.second, layout));
  // Set by hand, because no DECLARE LIBRARY line has run here.
  compiler.pass.libraryblockstate = 1;
  // The block's SUB and FUNCTION lines are bound here; q was never registered.
  auto sub = statement("SUB q");
  EXPECT_EQ(compileerrorof([&] { compileas(compilelibraryline, sub.first, sub.second, layout); }),
            "Unregistered SUB/FUNCTION encountered");
  // The state moves on to 2 although the line itself failed.
  EXPECT_EQ(compiler.pass.libraryblockstate, 2);
  auto bad = statement("PRINT");
  // The pre-pass words this message with "(#2)" at its end; the main pass does not.
  EXPECT_EQ(compileerrorof([&] { compileas(compilelibraryline, bad.first, bad.second, layout); }),
            "Expected SUB/FUNCTION definition or END DECLARE");
  auto badend = statement("END IF");
  EXPECT_EQ(compileerrorof([&] { compileas(compilelibraryline, badend.first, badend.second, layout); }),
            "Expected END DECLARE");
  // The three errors above left the block open, so END DECLARE can still close it.
  ASSERT_TRUE(compileas(compilelibraryline, s.first, s.second, layout));
  EXPECT_EQ(blanks(layout), "END DECLARE");
  EXPECT_EQ(compiler.pass.libraryblockstate, 0);
}
