// CHAIN to a program that has not been built: the system's compiler beside the
// chaining program builds it from its source, and the hand-over still arrives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(ChainCompile, MissingTargetIsCompiledFromItsSource) {
  std::string install = make_test_install("chain_compile", true);
  ASSERT_FALSE(install.empty());
  std::ofstream(install + "/first.bas") << "COMMON SHARED x$\nx$ = \"from first\"\nCHAIN \"chainee.bas\"\n";
  std::ofstream(install + "/chainee.bas")
      << "COMMON SHARED x$\nOPEN \"got.txt\" FOR OUTPUT AS #1\nPRINT #1, x$\nCLOSE #1\n";
  std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
  std::string compile = "cd '" + install + "' && " + env + "./zelv -c first.bas >/dev/null 2>&1";
  ASSERT_EQ(std::system(compile.c_str()), 0);
  struct stat st;
  ASSERT_NE(stat((install + "/chainee").c_str(), &st), 0);
  // Through a pipe: the run ends when the chained program has ended too.
  std::string run = "cd '" + install + "' && " + env + "./first 2>/dev/null | cat >/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_EQ(stat((install + "/chainee").c_str(), &st), 0);
  EXPECT_EQ(read_file(install + "/got.txt"), "from first\r\n");
  EXPECT_TRUE(remove_folder(install));
}

}  // namespace
