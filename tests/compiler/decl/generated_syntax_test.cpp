// The declarations, allocations, releases and stores of a routine and of the main
// level compile with g++ -fsyntax-only against the runtime's public headers.
#include <cstdio>
#include "decl_test.h"

namespace {

// Gathers what dim and compileassignment write for each listed type, wraps the fragments in C++
// functions within one file and passes only if g++ exits with 0; otherwise its messages become the
// failure text.
TEST(GeneratedDeclarations, CompileAgainstTheRuntimeHeaders) {
  startdecl("syntax");
  compiler.tables.udtcount = 1;
  compiler.tables.udtname = {"", "REC"};
  compiler.tables.udtdisplayname = {"", "Rec"};
  compiler.tables.udtbits = {0, 80};
  compiler.tables.udtbytealigned = {0, 1};
  const char *types[] = {"_BYTE",
                         "_UNSIGNED INTEGER",
                         "LONG",
                         "_INTEGER64",
                         "_UNSIGNED _OFFSET",
                         "SINGLE",
                         "DOUBLE",
                         "_FLOAT",
                         "STRING",
                         "STRING * 12",
                         "_BIT * 7",
                         "_UNSIGNED _BIT * 40",
                         "REC"};
  emit(Fragment::Main, "void main_statements(){");
  int n = 0;
  for (const char *t : types) {
    std::string v = "m" + std::to_string(n++);
    // The slot after idcount is the one the next dim registers, so the mark has to be set before
    // that call. n is already incremented here: LONG, third in the list, has n = 3 and is marked.
    compiler.tables.idneedscmem[(size_t)compiler.tables.idcount + 1] = n % 3 == 0;
    dim(v, t);
    compiler.line.statement.redimmode = int16(n % 3);
    compiler.tables.idneedscmem[(size_t)compiler.tables.idcount + 1] = n % 2 == 0;
    dim(v + "a", t, 0, "1 TO 4 , 2");
    compiler.line.statement.redimmode = 0;
    dim(v + "s", t, 0, "3");
  }
  emit(Fragment::Main, "}");
  closefragment(Fragment::Data);
  closefragment(Fragment::Free);
  enterroutine(1, "SUB_FOO");
  closefragment(Fragment::Main);
  // Main now writes to sub1.txt, so the routine's statements can be placed in the body of SUB_FOO,
  // apart from main.txt.
  openfragment(Fragment::Main, compiler.mainmodule.tempfolder + "sub1.txt", COMPILERFILE_OUTPUT);
  n = 0;
  for (const char *t : types) {
    std::string v = "r" + std::to_string(n++);
    dim(v, t);
    compiler.line.statement.redimmode = int16(n % 3);
    // This n is a name in the compiled program, not the loop counter, so the bound is no constant.
    dim(v + "a", t, 0, "n + 1");
    compiler.line.statement.staticdeclaration = 1;
    dim(v + "k", t);
    dim(v + "ks", t, 0, "2");
    compiler.line.statement.staticdeclaration = 0;
  }
  compiler.line.statement.autoarrayflag = 1;
  dim("implicit", "#", 1, "10 , 10");
  LayoutBuilder layout;
  // The numbers follow the order of types: r2 is LONG, r3 _INTEGER64, r8 STRING, r9 STRING * 12,
  // r10 _BIT * 7, r11 _UNSIGNED _BIT * 40. Reordering types changes which stores are tried.
  for (const char *statement : {"r2 = r3 * 2 + n", "r8 = \"abc\",3 + r9", "r10 = r2", "r11 = r2"})
    compileassignment(statementwords(statement), layout);
  compilerfilecloseall();

  std::string path = compiler.mainmodule.tempfolder + "syntax_check.cpp";
  std::ofstream out(path, std::ios::binary);
  // The global declarations come first because the functions after them use those names.
  out << "#include \"runtime/runtime.h\"\n#include <cstring>\nstatic ptrszint tmp_long;\nstatic uint32 vxs_tmp_base;\n"
      << generated("global.txt") << "void main_data(){\n"
      << generated("maindata.txt") << "}\nvoid main_free(){\n"
      << generated("mainfree.txt") << "}\nvoid SUB_FOO(){\nptrszint tmp_long;\n"
      << generated("data1.txt") << generated("sub1.txt") << generated("free1.txt") << "}\n"
      << generated("main.txt");
  out.close();
  // Diagnostics go to stderr, so 2>&1 is needed for the pipe to carry them.
  std::string cmd =
      "g++ -std=c++17 -fsyntax-only -Werror=return-type -I'" + std::string(ZELV_SOURCE_DIR) + "' '" + path + "' 2>&1";
  FILE *pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) output += buf;
  EXPECT_EQ(pclose(pipe), 0) << output;
}

}  // namespace
