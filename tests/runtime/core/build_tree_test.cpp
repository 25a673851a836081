// The installation folder holds what a built program needs, and a copy of it
// elsewhere still builds programs with its precompiled header.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

static bool exists(const std::string &p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

TEST(InstallTree, HoldsRuntimeLibraryHeadersAndShell) {
  std::string c = std::string(ZELV_DIST_DIR) + "/internal/c/";
  EXPECT_TRUE(exists(c + "libzelvrt.a"));
  EXPECT_TRUE(exists(c + "runtime/runtime.h"));
  EXPECT_TRUE(exists(c + "runtime/program.h.gch"));
  EXPECT_TRUE(exists(c + "vxx.cpp"));
  EXPECT_TRUE(exists(c + "link_libs.txt"));
  EXPECT_TRUE(exists(std::string(ZELV_DIST_DIR) + "/zelv"));
  EXPECT_TRUE(exists(std::string(ZELV_DIST_DIR) + "/internal/temp"));
}

// The build line with one of its flags replaced (plus -H, which lists the headers
// read, "!" marking a precompiled one) builds a working program in a copy of the
// installation; the precompiled header serves the line's own flags, and a debug
// build falls back to the header.
TEST(InstallTree, CopiedInstallationBuildsWithThePrecompiledHeader) {
  struct {
    const char *flag, *replacement;
    bool precompiled;
  } cases[] = {
      {" -w ", " -H -Winvalid-pch ", true},
      {" -O2 ", " -O0 -g -H ", false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.replacement);
    std::string copy = make_scratch_folder("install_copy");
    ASSERT_FALSE(copy.empty());
    std::string cmd = "cp -r '" + std::string(ZELV_DIST_DIR) + "/zelv' '" + ZELV_DIST_DIR + "/internal' '" + copy +
                      "/' && rm -f '" + copy + "'/internal/temp*/*";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string template_path = copy + "/internal/c/makeline_lnx.txt";
    std::string line = read_file(template_path);
    size_t at = line.find(k.flag);
    ASSERT_NE(at, std::string::npos) << line;
    line.replace(at, std::string(k.flag).size(), k.replacement);
    std::ofstream(template_path) << line;
    std::ofstream(copy + "/prog.bas") << "PRINT 6 * 7\nSYSTEM\n";
    std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=";
    cmd = "cd '" + copy + "' && " + env + "/dev/null ./zelv -c prog.bas >/dev/null 2>&1 && " + env +
          "prog.out ./prog >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::string log = read_file(copy + "/internal/temp/build.log");
    EXPECT_EQ(log.find("! runtime/program.h.gch") != std::string::npos, k.precompiled) << log;
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;
    EXPECT_EQ(read_file(copy + "/prog.out").substr(0, 4), " 42\n");
    EXPECT_TRUE(remove_folder(copy));
  }
}

// The build line's runner adds -O0 only when the shell's main module is above its
// limit (160000 bytes); the shell named may be an instance's own copy, with its
// lines ended by CR LF.
TEST(InstallTree, ProgramBuildLowersTheLevelOnlyForALargeMainModule) {
  struct {
    const char *shell, *eol;
    size_t size;
    bool lowered;
  } cases[] = {
      {"vxx.cpp", "\n", 160000, false},
      {"vxx.cpp", "\n", 160001, true},
      {"vxx3.cpp", "\r\n", 160001, true},
      {"vxx3.cpp", "\r\n", 10, false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(std::string(k.shell) + " " + std::to_string(k.size));
    std::string dir = make_scratch_folder("program_build");
    ASSERT_FALSE(dir.empty());
    mkdir((dir + "/c").c_str(), 0755);
    mkdir((dir + "/temp3").c_str(), 0755);
    std::ofstream(dir + "/c/" + k.shell) << "#include \"../temp3/global.txt\"" << k.eol
                                         << "#include \"../temp3/main.txt\"" << k.eol;
    std::ofstream(dir + "/temp3/main.txt") << std::string(k.size, 'x');
    std::string cmd = "cd '" + dir + "/c' && sh '" + ZELV_DIST_DIR + "/internal/c/program_build.sh' echo -O2 " +
                      k.shell + " -o out >'" + dir + "/args'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::string args = std::string("-O2 ") + k.shell + " -o out" + (k.lowered ? " -O0" : "") + "\n";
    EXPECT_EQ(read_file(dir + "/args"), args);
    EXPECT_TRUE(remove_folder(dir));
  }
}
