// SUB and FUNCTION bodies: the head in the prototype file and the code file, the
// prologue, the routine's own data, free and return files, the epilogue.
#include <sys/stat.h>
#include "tests/support/statement_record.h"
#include "proc_test.h"
#include "compiler/main/passes.h"

namespace {

// Runs compileroutineheader and compileroutineend directly, then compares the text they leave in
// the generated files with what the program needs. SetUp opens files 12, 13, 15, 17 and 19 in a
// folder named for the test case, with no routine open and the routine count at zero. A SUB or
// FUNCTION must be registered before its header is compiled. A test does all its compiling first
// and reads afterwards, because read closes those files.
class RoutineBodies : public SubCalls {
 public:
  std::string folder;
  void SetUp() override {
    SubCalls::SetUp();
    folder = std::string(ZELV_BUILD_DIR) + "/" + statementprefix() + "/";
    // The result is ignored, so a folder left by an earlier run is simply used again.
    mkdir(folder.c_str(), 0755);
    compiler.mainmodule.tempfolder = folder;
    for (int32 i = 1; i <= 27; i++) compiler.pass.defaulttypename[i] = "SINGLE";
    compiler.pass.mainmoduleclosed = 1;
    compiler.pass.currentsubnumber = 0;
    compiler.pass.currentsubname.clear();
    for (int32 f : {12, 13, 15, 17, 19})
      compilerfileopen(f, folder + "main" + std::to_string(f) + ".txt", COMPILERFILE_OUTPUT);
  }
  void TearDown() override { compilerfilecloseall(); }
  std::string read(const std::string &name) {
    // Closing comes first so that text still buffered reaches the disk; a second read in the same
    // test closes them again and finds the same text.
    for (int32 f : {12, 13, 15, 17, 19}) compilerfileclose(f);
    std::ifstream in(folder + name, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The number after oldstr varies with what was compiled before, so oldstr12 and oldstr7 both
    // become OLDSTR and the expected text can be fixed.
    return std::regex_replace(replaceall(s, "\r\n", "\n"), std::regex("oldstr[0-9]+"), "OLDSTR");
  }
  std::string header(const std::string &text) {
    std::string upper = bas::ucase(elements(text)), cased = elements(text), layout;
    EXPECT_TRUE(compileas(compileroutineheader, upper, cased, layout)) << text;
    return shown(layout);
  }
  std::string headererror(const std::string &text) {
    // A name still set would make the next header fail with "Expected END SUB/FUNCTION before SUB"
    // instead of the error under test.
    compiler.pass.currentsubname.clear();
    return compileerrorof([&] { header(text); });
  }
  std::string end(const std::string &text) {
    std::string layout;
    EXPECT_TRUE(compileas(compileroutineend, bas::ucase(elements(text)), elements(text), layout)) << text;
    return shown(layout);
  }
};

TEST_F(RoutineBodies, SubWithNumberAndStringParameters) {
  usersub("A", {TYPELONG, TYPESTRING});
  // The layout is checked inside compileerrorof, so a compile error and a wrong layout each give
  // their own failure.
  EXPECT_EQ(compileerrorof([&] { EXPECT_EQ(header("sub a ( x as long , y$ )"), "SUB a (x AS LONG, y$)"); }), "");
  // The count goes from 0 to 1, and that number names the routine's own files: data1.txt,
  // free1.txt and ret1.txt.
  EXPECT_EQ(compiler.pass.currentsubnumber, 1);
  EXPECT_EQ(compiler.pass.currentsubname, "SUB_A");
  EXPECT_EQ(end("end sub"), "END SUB");
  EXPECT_EQ(compiler.pass.currentsubname, "");
  std::string proto = read("main17.txt");
  EXPECT_EQ(proto.substr(0, 16), "void SUB_A(int32") << proto;
  EXPECT_NE(proto.find(",vxs*"), std::string::npos) << proto;
  std::string code = read("main12.txt");
  EXPECT_NE(code.find("){\nZELV_STATEMENT_LOCALS;\n"), std::string::npos) << code;
  // The order matters: the routine's data is declared before the first goto, and ret1.txt stands
  // behind "goto exit_subfunc", so it is reached only by a jump to RETURN_DISPATCH.
  EXPECT_NE(code.find("#include \"data1.txt\"\nif (new_error) goto exit_subfunc;\n"
                      "if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;\n"
                      "goto exit_subfunc;\n#include \"ret1.txt\"\nexit_subfunc:;\n"
                      "#include \"free1.txt\"\n"),
            std::string::npos)
      << code;
  EXPECT_NE(code.find("cmem_sp=tmp_cmem_sp;\n}\n"), std::string::npos) << code;
  EXPECT_NE(read("data1.txt").find("vxs*OLDSTR=NULL;\n"), std::string::npos);
  EXPECT_NE(read("free1.txt").find("->fixed)vxs_set(OLDSTR,"), std::string::npos);
  // The body has no GOSUB, so case 0 is the only return point and the return_site switch is empty.
  // The count taken down before the switch is put back after it, leaving the stack as it was when
  // error 3 is raised.
  EXPECT_EQ(
      read("ret1.txt"),
      "RETURN_DISPATCH:;\nif (next_return_point){\nnext_return_point--;\nswitch(return_point[next_return_point]){\n"
      "case 0:\nerror(3);\nbreak;\n}\nnext_return_point++;\n}\nerror(3);\nswitch(return_site){\n}\n");
  EXPECT_NE(read("data1.txt").find("int32 return_site;\n"), std::string::npos);
}

TEST_F(RoutineBodies, StringFunctionReturnsItsResult) {
  // The record needs its suffix set by hand here, to agree with the header's f$.
  compiler.tables.idtable[userfunction("F", {}, TYPESTRING)].requiredsuffix = "$";
  EXPECT_EQ(compileerrorof([&] { EXPECT_EQ(header("function f$"), "FUNCTION f$"); }), "");
  end("end function");
  std::string code = read("main12.txt");
  EXPECT_EQ(code.substr(0, 14), "vxs* FUNC_F(){") << code;
  EXPECT_NE(code.find("vxs_maketmp("), std::string::npos) << code;
  EXPECT_NE(code.find(");return "), std::string::npos) << code;
}

TEST_F(RoutineBodies, HeaderErrors) {
  // S is registered so that the cases naming it fail on their syntax and not on the lookup, which
  // only nosuch is meant to fail.
  usersub("S", {TYPELONG});
  const std::pair<const char *, const char *> cases[] = {
      {"sub", "Expected name after SUB/FUNCTION"},
      {"sub s%", "Type symbols after a SUB name are invalid"},
      {"sub nosuch", "Unregistered SUB/FUNCTION encountered"},
      {"sub s alias \"x\"", "ALIAS can only be used with DECLARE LIBRARY"},
      {"sub s ( x", "Expected )"},
      {"sub s ( x , )", "Expected , ... )"},
      {"sub s ( , x )", "Expected ... ,"},
      {"sub s ( byval x )", "BYVAL can currently only be used with DECLARE LIBRARY"},
      {"sub s ( x% as long )", "Syntax error"},
  };
  for (auto &k : cases) EXPECT_EQ(headererror(k.first), k.second) << k.first;
  // The same header that would otherwise be accepted is refused while a routine is open.
  compiler.pass.currentsubname = "SUB_S";
  EXPECT_EQ(compileerrorof([&] { header("sub s"); }), "Expected END SUB/FUNCTION before SUB");
  compiler.pass.currentsubname.clear();
  EXPECT_EQ(compileerrorof([&] { end("end function"); }), "END FUNCTION without FUNCTION");
}

}  // namespace

namespace {

// Neither S nor F is registered here, yet no error comes: a DECLARE line is not looked up, starts
// no routine and writes nothing to the code file.
TEST_F(RoutineBodies, DeclareLinesAreLaidOutOnly) {
  EXPECT_EQ(header("declare sub s ( x as long , y$ , a ( ) as integer )"),
            "DECLARE SUB s (x AS LONG, y$, a() AS INTEGER)");
  EXPECT_EQ(header("declare function f% ( )"), "DECLARE FUNCTION f% ()");
  EXPECT_EQ(compiler.pass.currentsubnumber, 0);
  EXPECT_EQ(read("main12.txt"), "");
}

}  // namespace
