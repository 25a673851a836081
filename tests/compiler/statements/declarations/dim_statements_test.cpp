// DIM, REDIM, STATIC, COMMON and SHARED in the main pass: what declarevariable declares for
// each variable, the modes it runs under, the layouts, the STATIC and COMMON
// lists and every message.
#include "compiler/main/passes.h"
#include "declarations_test.h"

namespace {

// Declaration statements are compiled here one at a time in the main pass, and the tests then look
// at the identifier table, the fragment files and the mode flags left behind. run() feeds a line
// to declarationcode and returns its message, keeping the layout in a member for the next check.
// insub() switches the compiler to the state of an open routine, which decides whether STATIC,
// SHARED and COMMON are accepted. Lines within a test share one compile, so a later statement sees
// what the earlier ones declared.
class DimTest : public DeclarationTest {
 protected:
  // The base set-up has already started a compile; this resets it and starts it again before
  // entering the main pass. compilereset must come before the second compilestart, and
  // startmainpass last, as it builds on a started compile.
  void SetUp() override {
    DeclarationTest::SetUp();
    compiler.line.startpass();
    compiler.tables.passes = 0;
    compiler.editorexchange = EditorExchange();
    compilereset();
    ASSERT_TRUE(compilestart());
    startmainpass();
  }
  // Compiles one statement; its message, the layout in `layout`.
  std::string run(const std::string &line) {
    // The statement is passed in two copies: the upper-case one to be recognised, the cased one
    // for the layout.
    auto s = statement(line);
    layout.clear();
    std::string l;
    std::string m = compileerrorof([&] {
      bool taken = declarationcode(s.first, s.second, l);
      EXPECT_TRUE(taken) << line;
    });
    layout.clear();
    // blanks() has turned line feeds into |; dropping those leaves the layout as one readable
    // line, such as "DIM a, b AS LONG, c$(10)".
    for (char ch : blanks(l))
      if (ch != '|') layout += ch;
    return m;
  }
  // Compiles as if inside SUB s (routine number 1).
  void insub() {
    // The routine number must agree with the 1 in the file names below. Data and Free are closed
    // first because they are opened again on the routine's own files, so declarations made from
    // here on can be told apart from the main-level ones.
    compiler.pass.currentsubname = "S";
    compiler.pass.currentsubnumber = 1;
    compiler.pass.declarefile = Fragment::Data;
    closefragment(Fragment::Data);
    closefragment(Fragment::Free);
    openfragment(Fragment::Data, "internal/temp/data1.txt", COMPILERFILE_OUTPUT);
    openfragment(Fragment::Free, "internal/temp/free1.txt", COMPILERFILE_OUTPUT);
  }
  static const IdEntry *id(const std::string &name, bool array) {
    // The search runs from the newest record down, so a name declared twice yields its latest
    // record. Names must be given in upper case. A record counts as an array if arrayelementtype
    // is set and as a plain variable if vartype is set, which keeps a variable and an array of one
    // name apart.
    for (int32 i = compiler.tables.idcount; i >= 1; i--) {
      const IdEntry &e = compiler.tables.idtable[i];
      if (e.lookupname == name && (array ? e.arrayelementtype != 0 : e.vartype != 0)) return &e;
    }
    return nullptr;
  }
  std::string layout;
};

}  // namespace

TEST_F(DimTest, DimListOfThree) {
  ASSERT_EQ(run("DIM a, b AS LONG, c$(10)"), "");
  EXPECT_EQ(layout, "DIM a, b AS LONG, c$(10)");
  ASSERT_NE(id("A", false), nullptr);
  // The memory flag is masked out so that the comparison is about the type alone. a has no type or
  // suffix and takes the default, SINGLE; the LONG after b does not reach back to it.
  EXPECT_EQ(id("A", false)->vartype & ~ISINCONVENTIONALMEMORY, TYPESINGLE);
  EXPECT_EQ(id("B", false)->vartype & ~ISINCONVENTIONALMEMORY, TYPELONG);
  ASSERT_NE(id("C", true), nullptr);
  EXPECT_TRUE(id("C", true)->arrayelementtype & ISSTRING);
  ASSERT_EQ(run("dim x as _unsigned long, y() as integer"), "");
  EXPECT_EQ(id("X", false)->vartype & ~ISINCONVENTIONALMEMORY, TYPEULONG);
  // Empty brackets declare an array whose dimension count a later DIM or REDIM gives.
  EXPECT_EQ(id("Y", false), nullptr);
  ASSERT_NE(id("Y", true), nullptr);
  EXPECT_EQ(id("Y", true)->arraydims, -1);
  EXPECT_EQ(id("Y", true)->arrayelementtype & ~ISINCONVENTIONALMEMORY, TYPEINTEGER);
  // The modes must be back at 0 after the statement, or the next one would be compiled as SHARED
  // or REDIM.
  EXPECT_EQ(compiler.line.statement.shareddeclaration, 0);
  EXPECT_EQ(compiler.line.statement.redimmode, 0);
}

TEST_F(DimTest, SharedRedimAndOptionBase) {
  ASSERT_EQ(run("DIM SHARED total AS DOUBLE"), "");
  EXPECT_EQ(layout, "DIM SHARED total AS DOUBLE");
  EXPECT_EQ(id("TOTAL", false)->sharedflag, 1);
  // SHARED applies to this one DIM; the mode is cleared while the variable keeps its own
  // sharedflag.
  EXPECT_EQ(compiler.line.statement.shareddeclaration, 0);
  ASSERT_EQ(run("OPTION BASE 1"), "");
  EXPECT_EQ(layout, "OPTION BASE 1");
  EXPECT_EQ(compiler.pass.lowerbounddefault, 1);
  // No DIM came before: REDIM itself declares items, and the _PRESERVE form then works on that
  // array.
  ASSERT_EQ(run("REDIM items(5) AS LONG"), "");
  ASSERT_EQ(run("REDIM _PRESERVE items(20) AS LONG"), "");
  EXPECT_EQ(layout, "REDIM _PRESERVE items(20) AS LONG");
  EXPECT_EQ(compiler.line.statement.redimmode, 0);
  EXPECT_EQ(run("OPTION BASE 2"), "Expected OPTION BASE 0 or 1");
  EXPECT_EQ(run("OPTION EXPLICIT"), "Expected OPTION BASE 0 or 1");
}

TEST_F(DimTest, StaticListInsideARoutine) {
  insub();
  ASSERT_EQ(run("STATIC a()"), "");
  EXPECT_EQ(layout, "STATIC a()");
  // Listed and declared at once: kept between calls, its dimensions still open.
  ASSERT_NE(id("A", true), nullptr);
  EXPECT_EQ(id("A", true)->arraydims, -1);
  EXPECT_EQ(id("A", true)->staticflag, 1);
  ASSERT_EQ(compiler.pass.staticarrays.size(), 1u);
  const StaticArrayEntry &listed = compiler.pass.staticarrays[0];
  // The entry keeps the name as written, "a", while the identifier is looked up as "A". SINGLE is
  // the default type, as the statement named none.
  EXPECT_EQ(listed.name + " " + listed.listed + " " + std::to_string(listed.method), "a SINGLE 1");
  // A second listing is refused even though this one gives bounds, which the first did not.
  EXPECT_EQ(run("STATIC a(100)"), "Array already listed as STATIC");
  // The different case still finds the listed array, and the record stays static after the DIM
  // gives it dimensions.
  ASSERT_EQ(run("DIM A(100)"), "");
  ASSERT_NE(id("A", true), nullptr);
  EXPECT_EQ(id("A", true)->staticflag, 1);
  EXPECT_EQ(compiler.line.statement.staticdeclaration, 0);
  ASSERT_EQ(run("STATIC n AS INTEGER"), "");
  EXPECT_EQ(id("N", false)->staticflag, 1);
  // A STATIC routine keeps its mode through a STATIC statement.
  compiler.line.statement.staticdeclaration = 2;
  ASSERT_EQ(run("STATIC m"), "");
  EXPECT_EQ(compiler.line.statement.staticdeclaration, 2);
}

TEST_F(DimTest, CommonArrays) {
  // The index the next identifier will get; the names of the array's own chain files are built
  // from it.
  int32 next = compiler.tables.idcount + 1;
  ASSERT_EQ(run("COMMON SHARED arr()"), "");
  ASSERT_EQ(compiler.declarations.commonarrays.size(), 1u);
  const CommonArrayEntry &listed = compiler.declarations.commonarrays[0];
  EXPECT_EQ(listed.name + " " + listed.listed + " " + std::to_string(listed.method) + " " +
                std::to_string(listed.shared),
            "arr SINGLE 1 1");
  ASSERT_NE(id("ARR", true), nullptr);
  EXPECT_EQ(id("ARR", true)->arraydims, -1);
  std::string n = std::to_string(next);
  closefragment(Fragment::Chain);
  EXPECT_NE(read_file("internal/temp/chain.txt").find("#include \"chain" + n + ".txt\""), std::string::npos);
  EXPECT_NE(read_file("internal/temp/inpchain.txt").find("#include \"inpchain" + n + ".txt\""), std::string::npos);
  struct stat st;
  // stat returns 0 when the file exists. It has to, since chain.txt now includes it by name.
  EXPECT_EQ(stat(("internal/temp/chain" + n + ".txt").c_str(), &st), 0);
  // Named again (its default suffix finds it): the same index, no new array.
  int32 count = compiler.tables.idcount;
  ASSERT_EQ(run("COMMON arr()"), "");
  // The unchanged count shows that arr was found again; an include for count + 1 would mean a
  // second array had been set up.
  EXPECT_EQ(compiler.tables.idcount, count);
  EXPECT_EQ(layout, "COMMON arr()");
  EXPECT_EQ(read_file("internal/temp/chain.txt").find("#include \"chain" + std::to_string(count + 1)),
            std::string::npos);
  ASSERT_EQ(run("COMMON v%(5)"), "");
  // The bound 5 is accepted but not kept: the dimensions stay open at -1, as with empty brackets.
  EXPECT_EQ(id("V", true)->arraydims, -1);
  // A later DIM of an array that COMMON SHARED listed makes it shared.
  ASSERT_EQ(run("COMMON SHARED w() AS LONG, q() AS LONG"), "");
  ASSERT_EQ(run("COMMON z() AS LONG"), "");
  ASSERT_EQ(run("DIM w(3) AS LONG, z(3) AS LONG"), "");
  for (int32 i = 1; i <= compiler.tables.idcount; i++) {
    const IdEntry &e = compiler.tables.idtable[i];
    // The test for one dimension picks the record that DIM completed, passing over one that COMMON
    // left open at -1.
    if (e.lookupname == "W" && e.arraydims == 1) {
      EXPECT_NE(e.sharedflag, 0);
    }
    if (e.lookupname == "Z" && e.arraydims == 1) {
      EXPECT_EQ(e.sharedflag, 0);
    }
  }
  EXPECT_EQ(compiler.line.statement.shareddeclaration, 0);
}

TEST_F(DimTest, Messages) {
  struct Case {
    const char *line, *message;
    bool sub;
  } cases[] = {
      {"REDIM _PRESERVE", "Expected REDIM _PRESERVE ...", false},
      {"STATIC x", "STATIC must be used within a SUB/FUNCTION", false},
      {"COMMON x", "COMMON cannot be used within a SUB/FUNCTION", true},
      {"DIM SHARED x", "DIM/REDIM SHARED invalid within a SUB/FUNCTION", true},
      {"DIM a,", "Expected variable-name", false},
      {"DIM a(1", "Expected )", false},
      {"DIM 1a", "Invalid variable name", false},
      {"DIM a b", "DIM: Expected comma!", false},
      {"SHARED", "Expected SHARED ...", true},
      {"SHARED x", "SHARED must be used within a SUB/FUNCTION", false},
      {"SHARED x,", "Expected SHARED variable-name", true},
      {"SHARED x(1)", "Expected ()", true},
      {"SHARED x AS", "Expected AS type", true},
      {"SHARED x$ AS STRING", "Expected symbol or AS type after variable name", true},
      {"SHARED nosuch()", "Array not defined", true},
      {"SHARED x y", "Expected ,", true},
  };
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    // Whether a routine is open is part of the case: STATIC x and SHARED x fail at main level,
    // COMMON x and DIM SHARED x fail inside a routine.
    if (c.sub) insub();
    EXPECT_EQ(run(c.line), c.message) << c.line;
  }
}

TEST_F(DimTest, SharedFindsOrDeclaresAtMainLevel) {
  // These must be declared before insub(), so that they belong to the main level and SHARED has
  // something to find.
  ASSERT_EQ(run("DIM count AS LONG, title AS STRING * 10, s AS STRING * 4, items(5)"), "");
  insub();
  ASSERT_EQ(run("shared COUNT AS LONG, Title AS STRING * 10, items(), y"), "");
  // The layout takes the spelling of the first declaration: COUNT becomes count and Title becomes
  // title.
  EXPECT_EQ(layout, "SHARED count AS LONG, title AS STRING * 10, items(), y");
  // SHARED inside a routine sets bit 2 of sharedflag, whereas DIM SHARED gives the value 1, so the
  // bit is tested on its own.
  EXPECT_EQ(id("COUNT", false)->sharedflag & 2, 2);
  EXPECT_EQ(id("ITEMS", true)->sharedflag & 2, 2);
  // y did not exist: declared at main level, nothing in the routine's files.
  ASSERT_NE(id("Y", false), nullptr);
  EXPECT_EQ(id("Y", false)->ownername, "");
  // Declaring y switches to the main level for a moment; the routine's name and declaration file
  // must be in place again afterwards, or later declarations would land at main level.
  EXPECT_EQ(compiler.pass.currentsubname, "S");
  EXPECT_EQ(compiler.pass.declarefile, Fragment::Data);
  closefragment(Fragment::Data);
  EXPECT_EQ(read_file("internal/temp/data1.txt"), "");
  EXPECT_NE(read_file("internal/temp/maindata.txt").find("Y"), std::string::npos);
  // A fixed length that differs is another variable.
  int32 count = compiler.tables.idcount;
  // Data was closed above for reading, so the routine's files are opened again before the next
  // statement.
  insub();
  ASSERT_EQ(run("SHARED s AS STRING * 5"), "");
  // The existing s has length 4, so asking for length 5 adds one record instead of sharing the old
  // one.
  EXPECT_EQ(compiler.tables.idcount, count + 1);
  // count was declared with AS (an optional suffix only); named with its suffix,
  // the suffix becomes required inside the routine.
  EXPECT_EQ(compiler.pass.suffixswapcount, 0);
  ASSERT_EQ(run("SHARED count&"), "");
  EXPECT_EQ(compiler.pass.suffixswapcount, 1);
  EXPECT_EQ(id("COUNT", false)->requiredsuffix, "&");
  EXPECT_EQ(id("COUNT", false)->optionalsuffix, "");
}
