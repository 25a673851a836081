// The DECLARE ... LIBRARY statement in one process: the search order and what it
// adds to the build line, the generated binding of each kind of block, the layout,
// and the symbol lookup's additions to the generated files.
#include "tests/compiler/main/main_test.h"
#include "compiler/statements/libraries/libraries.h"
#include "compiler/state/state.h"

namespace {

class LibrarySearch : public MainPassTest {
 protected:
  void files(const std::vector<std::string> &names) {
    for (const std::string &n : names) {
      size_t slash = n.find_last_of('/');
      if (slash != std::string::npos) system(("mkdir -p '" + n.substr(0, slash) + "'").c_str());
      write_file(n, "x");
    }
  }
};

TEST_F(LibrarySearch, FoundFilesEnterTheBuildLine) {
  struct Case {
    std::vector<std::string> files;
    const char *statement;
    const char *libraries, *options;
  } cases[] = {
      // The version is split off; a shared object is linked by name and found through its rpath.
      {{"mylibs/libgl.so.1.2", "mylibs/libgl.a"},
       "DECLARE LIBRARY \"mylibs/gl.1.2\"",
       " -L'../../mylibs/' '-l:libgl.so.1.2' ",
       " -Wl,-rpath 'mylibs/' "},
      {{"libz.so", "libz.a"}, "DECLARE STATIC LIBRARY \"z\"", " '../../libz.a' ", ""},
      {{"libz.so", "libz.a"}, "DECLARE LIBRARY \"z\"", " -L'../../' '-l:libz.so' ", " -Wl,-rpath './' "},
      // Two backslashes stand for one, which is a folder separator under Linux.
      {{"a/libb.a"}, "DECLARE LIBRARY \"a\\\\b\"", " '../../a/libb.a' ", ""},
      {{"libone.a", "libtwo.o"}, "DECLARE LIBRARY \"one\", \"two\"", " '../../libone.a'  '../../libtwo.o' ", ""},
      // The folder of the name is searched before the name alone.
      {{"d/libq.a", "libq.a"}, "DECLARE LIBRARY \"d/q\"", " '../../d/libq.a' ", ""},
      {{"libq.a"}, "DECLARE LIBRARY \"d/q\"", " '../../libq.a' ", ""},
      // A header alone is enough and links nothing.
      {{"h.h"}, "DECLARE LIBRARY \"h\"", "", ""},
      {{}, "DECLARE LIBRARY", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.statement);
    files(c.files);
    EXPECT_EQ(compile(std::string(c.statement) + "\r\nEND DECLARE\r\n"), "");
    EXPECT_EQ(compiler.libraries.linklibraries, c.libraries);
    EXPECT_EQ(compiler.libraries.linkoptions, c.options);
    fresh();
  }
}

TEST_F(LibrarySearch, BindingOfEachKind) {
  files({"libfoo.a", "libmy lib-2.so", "cust.h"});
  struct Case {
    const char *program;
    const char *prototypes;  // regsf.txt
    const char *maindata;    // maindata.txt
    int32 lookups;
  } cases[] = {
      {"DECLARE LIBRARY \"foo\"\r\nFUNCTION addone& (BYVAL x&)\r\nSUB change (s$, BYVAL n%, m AS DOUBLE)\r\nEND "
       "DECLARE",
       "#include \"externtype1.txt\"|int32 addone(int32);|#include \"externtype2.txt\"|void "
       "change(char*,int16,double*);|",
       "", 2},
      // Without a name the prototypes are dropped.
      {"DECLARE LIBRARY\r\nFUNCTION addone& (BYVAL x&)\r\nEND DECLARE", "", "", 0},
      {"DECLARE DYNAMIC LIBRARY \"my lib-2\"\r\nFUNCTION addone$ ALIAS \"add_one\" (BYVAL x&)\r\nEND DECLARE",
       "#include <dlfcn.h>|void *DLL_my_lib_2=NULL;|typedef char* (*DLLCALL_FUNC_ADDONE)(int32);|"
       "DLLCALL_FUNC_ADDONE FUNC_ADDONE=NULL;|",
       "if (!DLL_my_lib_2){|DLL_my_lib_2=dlopen(\"./libmy lib-2.so\",RTLD_LAZY);|if (!DLL_my_lib_2) error(259);|}|"
       "if (!FUNC_ADDONE){|dlerror();|FUNC_ADDONE=(DLLCALL_FUNC_ADDONE)dlsym(DLL_my_lib_2,\"add_one\");|"
       "if (dlerror()) error(260);|}|",
       0},
      // A header of the name: included, no lookup; the pointer takes the symbol's address.
      {"DECLARE CUSTOMTYPE LIBRARY \"cust\"\r\nSUB setp (BYVAL p AS _OFFSET)\r\nEND DECLARE",
       "#include <string>|#include \"../../cust.h\"|typedef void CUSTOMCALL_SUB_SETP(ptrszint);|CUSTOMCALL_SUB_SETP "
       "*SUB_SETP=NULL;|",
       "SUB_SETP=(CUSTOMCALL_SUB_SETP*)&setp;|", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.program);
    files({"libfoo.a", "libmy lib-2.so", "cust.h"});
    EXPECT_EQ(compile(std::string(c.program) + "\r\n"), "");
    EXPECT_EQ(generatedtext("regsf.txt"), c.prototypes);
    std::string data = generatedtext("maindata.txt");
    const std::string returnsite = "int32 return_site;|";  // the main module's RETURN place comes first
    ASSERT_EQ(data.substr(0, returnsite.size()), returnsite);
    data = data.substr(returnsite.size());
    EXPECT_EQ(data.substr(0, std::string(c.maindata).size()), c.maindata);
    EXPECT_EQ(compiler.tables.symbollookupcount, c.lookups);
    fresh();
  }
}

TEST_F(LibrarySearch, DynamicLoadCodeOfARoutineGoesToTheMainModule) {
  files({"libd.so"});
  EXPECT_EQ(compile("SUB s\r\nDECLARE DYNAMIC LIBRARY \"d\"\r\nSUB f\r\nEND DECLARE\r\nEND SUB\r\n"), "");
  EXPECT_NE(generatedtext("maindata.txt").find("DLL_d=dlopen(\"./libd.so\",RTLD_LAZY);"), std::string::npos);
  EXPECT_EQ(generatedtext("data1.txt").find("dlopen"), std::string::npos);
}

TEST_F(LibrarySearch, Layouts) {
  files({"libfoo.a"});
  expectlayouts({
      {"declare library \"foo\" , \"foo\"", "DECLARE LIBRARY \"foo\", \"foo\""},
      {"end declare", "END DECLARE"},
  });
}

// nm on fixture objects made by g++: C and C++ symbols for CUSTOMTYPE and plain entries.
TEST_F(LibrarySearch, SymbolLookupCompletesTheGeneratedFiles) {
  write_file("c.c", "void cfun(int x) {}\nvoid cfun2(void) {}\n");
  write_file("cpp.cpp", "void cppfun(int x, char *p) {}\nvoid cppfun_bar(void) {}\nvoid cppfun2(int x) {}\n");
  ASSERT_EQ(system("gcc -c c.c -o c.o && ar rcs libc1.a c.o && g++ -c cpp.cpp -o cpp.o && ar rcs libcpp1.a cpp.o"), 0);
  EXPECT_EQ(compile("DECLARE CUSTOMTYPE LIBRARY \"c1\"\r\nSUB cfun\r\nEND DECLARE\r\n"
                    "DECLARE CUSTOMTYPE LIBRARY \"cpp1\"\r\nSUB cppfun\r\nEND DECLARE\r\n"
                    "DECLARE LIBRARY \"c1\"\r\nSUB cfun2\r\nEND DECLARE\r\n"
                    "DECLARE LIBRARY \"cpp1\"\r\nSUB cppfun2 (BYVAL x&)\r\nEND DECLARE\r\n"),
            "");
  ASSERT_EQ(compiler.tables.symbollookupcount, 4);
  compilerfilecloseall();
  write_file("internal/temp/global.txt", "");
  EXPECT_EQ(compileerrorof([] { librarysymbollookup(); }), "");
  EXPECT_EQ(generatedtext("global.txt"), "extern \"C\"{|extern void  cfun(void);|}|extern void cppfun(int, char*);|");
  EXPECT_EQ(generatedtext("externtype3.txt"), "extern \"C\" |");
  EXPECT_EQ(generatedtext("externtype4.txt"), "");
  // cppfun_bar( is not cppfun(, and a name that only ends like the symbol is not it.
  compiler.tables.symbollookupname[4] = "fun";
  EXPECT_EQ(compileerrorof([] { librarysymbollookup(); }), "Could not find sub/function 'fun' in 'libcpp1.a'");
}

}  // namespace
