// Whole zelv processes on the console road: a compile error's four lines on the
// text screen (read through ZELV_SCREEN), exit code 1, and no wait when headless.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "tests/support/subprocess.h"
#include "tests/support/scratch_folder.h"

namespace {

std::string makeinstall() { return make_test_install("console", false); }

// The text page without its blank lines.
std::vector<std::string> shownlines(const std::string &page) {
  std::vector<std::string> out;
  std::string line;
  for (char ch : page + "\n") {
    if (ch != '\n') {
      line += ch;
      continue;
    }
    if (!line.empty()) out.push_back(line);
    line.clear();
  }
  return out;
}

// PROGRAM compiled by zelv -c in an installation of its own: the exit code and the
// page's shown lines (none when the installation could not be made).
struct ConsoleCompile {
  program_run run;
  std::vector<std::string> lines;
};
ConsoleCompile compileinconsole(const std::string &program) {
  ConsoleCompile out;
  std::string install = makeinstall();
  EXPECT_FALSE(install.empty());
  if (install.empty()) return out;
  std::ofstream(install + "/prog.bas") << program;
  out.run = program_start(install + "/zelv", {"-c", "prog"}, {"ZELV_SCREEN=-"}, 20);
  out.lines = shownlines(out.run.out);
  remove_folder(install);
  return out;
}

}  // namespace

TEST(ConsoleErrors, MessageFragmentAndLineThenExitCodeOne) {
  struct Case {
    const char *program;
    std::vector<std::string> lines;  // what follows the banner
  } cases[] = {
      {"a = 1\r\nPRINT a\r\nGOTO 20\r\n", {"Label not defined", "Caused by (or after):GOTO 20", "LINE 3:GOTO 20"}},
      {"a = 1\r\n  b =  \r\n", {"Expected ... = expression", "Caused by (or after):B =", "LINE 2:b ="}},
      // Errors found after their line show that line, not the last one read.
      {"GOTO 20\r\nPRINT 1\r\n", {"Label not defined", "Caused by (or after):GOTO 20", "LINE 1:GOTO 20"}},
      // A label after the routines serves RESTORE only: no jump reaches it.
      {"GOTO last\r\nSUB s\r\nEND SUB\r\nlast:\r\nDATA 1\r\n",
       {"Label not defined", "Caused by (or after):GOTO last", "LINE 1:GOTO last"}},
      {"PRINT 1\r\n  FOR i = 1 TO 3\r\nPRINT i\r\nPRINT 2\r\n",
       {"FOR without NEXT", "Caused by (or after):FOR i = 1 TO 3", "LINE 2:FOR i = 1 TO 3"}},
      {"SUB s\r\nIF 1 THEN\r\nPRINT 3\r\nEND SUB\r\n",
       {"IF without END IF", "Caused by (or after):IF 1 THEN", "LINE 2:IF 1 THEN"}},
      {"PRINT 1\r\nTYPE t\r\n  a AS INTEGER\r\n",
       {"TYPE without END TYPE", "Caused by (or after):TYPE t", "LINE 2:TYPE t"}},
      {"DECLARE LIBRARY\r\nSUB f\r\n",
       {"DECLARE LIBRARY without END DECLARE", "Caused by (or after):DECLARE LIBRARY", "LINE 1:DECLARE LIBRARY"}},
      // A line continued with "_" is shown whole, at the number of its last piece.
      {"PRINT 1\r\nFOR i = 1 _\r\n  TO 3\r\nPRINT i\r\n",
       {"FOR without NEXT", "Caused by (or after):FOR i = 1 TO 3", "LINE 3:FOR i = 1 TO 3"}},
      {"IF 1 = _\r\n 1 _\r\n THEN\r\nDO: LOOP\r\n",
       {"IF without END IF", "Caused by (or after):IF 1 = 1 THEN", "LINE 3:IF 1 = 1 THEN"}},
      {"' note _\r\nGOTO _\r\n 20\r\n", {"Label not defined", "Caused by (or after):GOTO 20", "LINE 3:GOTO 20"}},
      // CASE ELSE is shown as written.
      {"SELECT CASE 1\r\nEND SELECT\r\ncase  else\r\n",
       {"CASE without SELECT CASE", "Caused by (or after):CASE ELSE", "LINE 3:case  else"}},
      // A routine left open is shown at its own line.
      {"PRINT 1\r\nSUB s\r\nPRINT 2\r\n",
       {"SUB/FUNCTION without END SUB/FUNCTION", "Caused by (or after):SUB s", "LINE 2:SUB s"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.program);
    auto [run, lines] = compileinconsole(c.program);
    EXPECT_EQ(run.code, 1);
    ASSERT_GE(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[0], "ZELV COMPILER V0.942");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 4), c.lines) << run.out;
    EXPECT_EQ(lines.back(), "Press any key to continue");
  }
}

// A long statement or line is shown in its first part only: the message above it
// stays on the 25 rows of the screen.
TEST(ConsoleErrors, LongContextKeepsTheMessageOnTheScreen) {
  std::string terms;
  for (int i = 0; i < 1500; i++) terms += " + 1";
  struct Case {
    std::string program, message;
  } cases[] = {
      {"x = (1" + terms + "\r\n", "Missing )"},
      {"x = 1" + terms + ": GOTO 20\r\n", "Label not defined"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    auto [run, lines] = compileinconsole(c.program);
    EXPECT_EQ(run.code, 1);
    ASSERT_GE(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[0], "ZELV COMPILER V0.942") << run.out;
    EXPECT_EQ(lines[1], c.message) << run.out;
    EXPECT_EQ(lines.back(), "Press any key to continue");
  }
}

TEST(ConsoleErrors, MissingSourceEndsWithExitCodeOne) {
  std::string install = makeinstall();
  ASSERT_FALSE(install.empty());
  program_run run = program_start(install + "/zelv", {"-c", "nothing"}, {"ZELV_SCREEN=-"}, 20);
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.out.find("CANNOT LOCATE SOURCE FILE:nothing.bas"), std::string::npos) << run.out;
  remove_folder(install);
}

// A relative name is the file of the folder zelv was started from when it is
// there, else the installation folder's.
TEST(ConsoleErrors, RelativeNameFromTheLaunchFolderFirst) {
  std::string install = makeinstall(), launch = make_scratch_folder("launch");
  ASSERT_FALSE(install.empty());
  ASSERT_FALSE(launch.empty());
  ASSERT_EQ(mkdir((launch + "/sub").c_str(), 0755), 0);
  std::ofstream(launch + "/prog.bas") << "GOTO 20\r\n";
  std::ofstream(launch + "/sub/deep.bas") << "x = (1\r\n";
  std::ofstream(install + "/prog.bas") << "b =\r\n";
  std::ofstream(install + "/only.bas") << "NEXT\r\n";
  struct Case {
    const char *name, *message;
  } cases[] = {{"prog", "Label not defined"}, {"sub/deep.bas", "Missing )"}, {"only", "NEXT without FOR"}};
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(chdir(launch.c_str()), 0);
    program_run run = program_start(install + "/zelv", {"-c", c.name}, {"ZELV_SCREEN=-"}, 20);
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(run.code, 1);
    std::vector<std::string> lines = shownlines(run.out);
    ASSERT_GE(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[1], c.message) << run.out;
  }
  remove_folder(launch);
  remove_folder(install);
}
