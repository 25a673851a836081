// DECLARE LIBRARY through whole zelv processes: fixture libraries built with g++ in
// a scratch installation, programs compiled with zelv -c and run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "tests/support/file_text.h"
#include "tests/support/install_test.h"

namespace {

// The fixture library: a C function by value and a SUB by reference.
const char *csource = "int addone(int x) { return x + 1; }\n"
                      "void change(char *s, short *n) { s[0] = 'X'; *n = *n + 1; }\n";

class LibraryBuild : public InstallTest {
 protected:
  LibraryBuild() : InstallTest("library_build", true) {}
  void write(const std::string &name, const std::string &text) { std::ofstream(install + "/" + name) << text; }
  // Runs a shell command inside the installation; its exit code.
  int run(const std::string &command) {
    int status = system(("cd '" + install + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A library lib<name>.a or lib<name>.so of one C or C++ source; name is put
  // between apostrophes by the caller's own quoting below.
  void library(const std::string &file, const std::string &source, bool cplusplus = false) {
    write("fixture.c", source);
    std::string lang = cplusplus ? "c++" : "c";
    bool shared = file.size() > 3 && file.substr(file.size() - 3) == ".so";
    std::string make = shared ? "g++ -shared -fPIC -x " + lang + " fixture.c -o \"" + file + "\""
                              : "g++ -x " + lang + " -c fixture.c -o fixture.o && ar rcs \"" + file + "\" fixture.o";
    ASSERT_EQ(run(make), 0);
  }
  // Compiles prog.bas; the compiler's screen.
  std::string compile(const std::string &program) {
    write("prog.bas", program);
    run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=prog.screen ./zelv -c prog.bas >/dev/null 2>&1");
    return read_file(install + "/prog.screen");
  }
  // Runs the built program; its screen.
  std::string runprogram() {
    run("rm -f prog.out; SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=prog.out ./prog >/dev/null 2>&1");
    return read_file(install + "/prog.out");
  }
};

// The program that calls both routines of a library named name, in a block of kind.
std::string callingprogram(const std::string &kind, const std::string &name) {
  return "DECLARE " + kind + "LIBRARY \"" + name +
         "\"\n"
         "  FUNCTION addone& (BYVAL x&)\n"
         "  SUB change (s$, n%)\n"
         "END DECLARE\n"
         "PRINT addone&(41)\n"
         "a$ = \"abc\": n% = 6\n"
         "change a$, n%\n"
         "PRINT a$; n%\n"
         "SYSTEM\n";
}

TEST_F(LibraryBuild, StaticLibraryByValueAndByReference) {
  library("libfoo.a", csource);
  std::string screen = compile(callingprogram("", "foo"));
  std::string out = runprogram();
  EXPECT_EQ(out.substr(0, 12), " 42\nXbc 7\n\n\n") << screen << out;
}

TEST_F(LibraryBuild, EveryKindOfLibraryRuns) {
  struct Case {
    const char *file;  // the library file made
    bool cplusplus;
    const char *header;  // foo.h's text, "" for none
    const char *kind;    // "" or "DYNAMIC " or "STATIC "
    const char *name;    // the name in the DECLARE statement
  } cases[] = {
      {"libfoo.so", false, "", "DYNAMIC ", "foo"},  // loaded at run time
      {"libfoo.so", false, "", "", "foo"},          // linked, found through its rpath
      {"libfoo.a", true, "int addone(int x);\nvoid change(char *s, short *n);\n", "", "foo"},
      // a C++ header that names std::string without including <string>
      {"libfoo.a", true,
       "inline std::string foo_name() { return \"foo\"; }\nint addone(int x);\nvoid change(char *s, short *n);\n", "",
       "foo"},
      {"libit's a lib.a", false, "", "", "it's a lib"},  // quoting holds for the build and nm
      {"libit's a lib.so", false, "", "DYNAMIC ", "it's a lib"},
      {"sub dir/libfoo.a", false, "", "STATIC ", "sub dir/foo"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file + std::string(" ") + c.kind);
    TearDown();
    SetUp();
    if (std::string(c.file).find('/') != std::string::npos) run("mkdir 'sub dir'");
    library(c.file, std::string(c.cplusplus ? "" : "") + csource, c.cplusplus);
    if (*c.header) write("foo.h", c.header);
    std::string screen = compile(callingprogram(c.kind, c.name));
    std::string out = runprogram();
    EXPECT_EQ(out.substr(0, 10), " 42\nXbc 7\n") << screen << out;
  }
}

// A library in the program's own folder is found when the program is built from
// another folder, as an $INCLUDE file there is.
TEST_F(LibraryBuild, LibraryBesideTheProgram) {
  struct Case {
    const char *file;  // made in proj/
    const char *kind;
  } cases[] = {
      {"proj/libbeside.a", ""},
      {"proj/libbeside.so", ""},
      {"proj/libbeside.so", "DYNAMIC "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file + std::string(" ") + c.kind);
    TearDown();
    SetUp();
    ASSERT_EQ(run("mkdir proj elsewhere"), 0);
    library(c.file, csource);
    write("proj/beside.bas", callingprogram(c.kind, "beside"));
    run("cd elsewhere && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=../prog.screen ../zelv -c "
        "../proj/beside.bas >/dev/null 2>&1");
    std::string screen = read_file(install + "/prog.screen");
    run("rm -f prog.out; SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=prog.out ./beside >/dev/null 2>&1");
    std::string out = read_file(install + "/prog.out");
    EXPECT_EQ(out.substr(0, 10), " 42\nXbc 7\n") << screen << out;
  }
}

// A DYNAMIC library that is gone, or lacks the routine, stops the program at its start.
TEST_F(LibraryBuild, DynamicLibraryMissingAtRunTime) {
  struct Case {
    const char *symbol;  // the routine the rebuilt library holds
    const char *message;
  } cases[] = {
      {"", "Cannot find dynamic library file"},
      {"int other(int x) { return x; }\n", "Sub/Function does not exist in dynamic library"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    library("libfoo.so", csource);
    std::string screen = compile(callingprogram("DYNAMIC ", "foo"));
    ASSERT_EQ(run("rm libfoo.so"), 0);
    if (*c.symbol) library("libfoo.so", c.symbol);
    EXPECT_EQ(run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./prog >prog.err 2>&1"), 1) << screen;
    EXPECT_NE(read_file(install + "/prog.err").find(c.message), std::string::npos);
  }
}

TEST_F(LibraryBuild, CompileErrors) {
  struct Case {
    const char *file;  // the library file made, "" for none
    const char *source;
    bool cplusplus;
    const char *program;
    const char *message;
  } cases[] = {
      {"", "", false, "DECLARE LIBRARY \"nosuch\"\nEND DECLARE\n", "LIBRARY not found"},
      {"", "", false, "DECLARE DYNAMIC LIBRARY \"nosuch\"\nEND DECLARE\n", "DYNAMIC LIBRARY not found"},
      {"libfoo.a", "int addone(int x) { return x + 1; }\ndouble addone(double x) { return x + 1; }\n", true,
       "DECLARE LIBRARY \"foo\"\nFUNCTION addone& (BYVAL x&)\nEND DECLARE\nPRINT addone&(41)\n",
       "Unable to resolve multiple instances of sub/function 'addone' in 'libfoo.a'"},
      {"libfoo.a", "int addonex(int x) { return x + 1; }\nint add(int x) { return x; }\n", false,
       "DECLARE LIBRARY \"foo\"\nFUNCTION addone& (BYVAL x&)\nEND DECLARE\nPRINT addone&(41)\n",
       "Could not find sub/function 'addone' in 'libfoo.a'"},
      {"libfoo.so", "int addone(int x) { return x + 1; }\n", false,
       "DECLARE DYNAMIC LIBRARY \"foo\", \"foo\"\nEND DECLARE\n",
       "Cannot specify multiple DYNAMIC LIBRARY names in a single DECLARE statement"},
      {"", "", false, "DECLARE DYNAMIC LIBRARY \"\"\nEND DECLARE\n", "Expected DECLARE DYNAMIC LIBRARY \"...\""},
      {"", "", false, "DECLARE DYNAMIC LIBRARY\nEND DECLARE\n", "Expected DECLARE DYNAMIC LIBRARY \"...\""},
      {"", "", false, "DECLARE CUSTOMTYPE LIBRARY \"\"\nEND DECLARE\n", "Expected DECLARE CUSTOMTYPE LIBRARY \"...\""},
      {"libfoo.a", "int addone(int x) { return x + 1; }\n", false, "DECLARE LIBRARY \"foo\",\nEND DECLARE\n",
       "Expected , ..."},
      {"libfoo.a", "int addone(int x) { return x + 1; }\n", false,
       "DECLARE LIBRARY \"foo\"\nSUB change (a$())\nEND DECLARE\n", "Arrays cannot be passed to a library"},
      {"libfoo.a", "int addone(int x) { return x + 1; }\n", false,
       "DECLARE LIBRARY \"foo\"\nSUB change (BYVAL a$)\nEND DECLARE\n", "STRINGs cannot be passed using BYVAL"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.program);
    TearDown();
    SetUp();
    if (*c.file) library(c.file, c.source, c.cplusplus);
    std::string screen = compile(c.program);
    EXPECT_NE(screen.find(std::string("\n") + c.message + "\n"), std::string::npos) << screen;
    EXPECT_NE(run("test -e prog"), 0);
  }
}

// A block that names no library reaches only what the program's headers declare:
// a function none declares is reported at the line that declares it, by name.
TEST_F(LibraryBuild, FunctionNoHeaderDeclares) {
  std::string screen = compile("PRINT 1\nDECLARE LIBRARY\n  FUNCTION nosuchcfn& (BYVAL x&)\nEND DECLARE\n"
                               "PRINT nosuchcfn&(1)\n");
  EXPECT_NE(screen.find("\nNo header declares 'nosuchcfn': name its library in DECLARE LIBRARY\n"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("LINE 3:"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("C++ COMPILATION FAILED"), std::string::npos) << screen;
  EXPECT_NE(run("test -e prog"), 0);
}

}  // namespace
