// DECLARE LIBRARY through whole zelv processes: fixture libraries built with g++ in
// a scratch installation, programs compiled with zelv -c and run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "tests/support/file_text.h"

namespace {

// The fixture library: a C function by value and a SUB by reference.
const char *csource =
    "int addone(int x) { return x + 1; }\n"
    "void change(char *s, short *n) { s[0] = 'X'; *n = *n + 1; }\n";

class LibraryBuild : public ::testing::Test {
 protected:
  std::string install;
  void SetUp() override {
    char tmpl[] = "/tmp/zelv_library_build_XXXXXX";
    install = mkdtemp(tmpl);
    std::string cmd = "mkdir -p '" + install + "/internal/temp' && cp '" + ZELV_DIST_DIR + "/zelv' '" + install +
                      "/' && cp -rs '" + ZELV_DIST_DIR + "/internal/c' '" + install + "/internal/c'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + install + "'";
    if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cleanup";
  }
  void write(const std::string &name, const std::string &text) { std::ofstream(install + "/" + name) << text; }
  // Runs a shell command inside the installation; its exit code.
  int run(const std::string &command) {
    int status = system(("cd '" + install + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A static library lib<name>.a of one source file.
  void staticlibrary(const std::string &name, const std::string &source, const std::string &ext = "c") {
    write("fixture." + ext, source);
    ASSERT_EQ(run("g++ -x " + std::string(ext == "c" ? "c" : "c++") + " -c fixture." + ext +
                  " -o fixture.o && ar rcs 'lib" + name + ".a' fixture.o"),
              0);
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

TEST_F(LibraryBuild, StaticLibraryByValueAndByReference) {
  staticlibrary("foo", csource);
  std::string screen = compile(
      "DECLARE LIBRARY \"foo\"\n"
      "  FUNCTION addone& (BYVAL x&)\n"
      "  SUB change (s$, n%)\n"
      "END DECLARE\n"
      "PRINT addone&(41)\n"
      "a$ = \"abc\": n% = 6\n"
      "change a$, n%\n"
      "PRINT a$; n%\n"
      "SYSTEM\n");
  std::string out = runprogram();
  EXPECT_EQ(out.substr(0, 12), " 42\nXbc 7\n\n\n") << screen << out;
}

} // namespace
