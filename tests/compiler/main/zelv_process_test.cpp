// Whole zelv processes from one installation: each claims its own temporary
// folder while it waits at the console's "COMPILE (.bas)>" prompt.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace {

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Starts zelv -c [file] from the installation, its input from the script.
pid_t startzelv(const std::string &install, const std::string &script, const char *file = nullptr) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ZELV_SCRIPT", script.c_str(), 1);
    std::string exe = install + "/zelv";
    execl(exe.c_str(), exe.c_str(), "-c", file, (char *)nullptr);
    _exit(127);
  }
  return pid;
}

// A fresh installation: the zelv executable, internal/c and internal/temp.
std::string makeinstall() { return make_test_install("instances", false); }

int32_t waitexit(pid_t p) {
  int status = 0;
  for (int i = 0; i < 3000; i++) {
    if (waitpid(p, &status, WNOHANG) == p) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(p, SIGKILL);
  waitpid(p, nullptr, 0);
  return -2;
}

// Waits until the file appears (the instance has claimed its folder and read the settings).
bool waitfor(const std::string &path) {
  for (int i = 0; i < 1000 && !exists(path); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return exists(path);
}

}  // namespace

TEST(ZelvProcess, InstancesClaimTempThenTemp2ThenTemp3) {
  std::string install = makeinstall();
  ASSERT_FALSE(install.empty());
  std::ofstream(install + "/internal/c/vxx.cpp") << "#include \"../temp/main.txt\"\n";
  std::string script = install + "/script.txt";
  std::ofstream(script) << "wait 20000\n";

  pid_t a = startzelv(install, script);
  ASSERT_TRUE(waitfor(install + "/internal/temp/options.bin"));
  pid_t b = startzelv(install, script);
  ASSERT_TRUE(waitfor(install + "/internal/temp2/temp.bin"));
  ASSERT_TRUE(waitfor(install + "/internal/c/vxx2.cpp"));
  pid_t c = startzelv(install, script);
  EXPECT_TRUE(waitfor(install + "/internal/temp3/temp.bin"));
  EXPECT_TRUE(waitfor(install + "/internal/c/vxx3.cpp"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(read_file(install + "/internal/c/vxx2.cpp"), "#include \"../temp2/main.txt\"\r\n");
  EXPECT_EQ(read_file(install + "/internal/c/vxx3.cpp"), "#include \"../temp3/main.txt\"\r\n");
  EXPECT_FALSE(exists(install + "/internal/temp4"));
  for (pid_t p : {a, b, c}) {
    kill(p, SIGKILL);
    waitpid(p, nullptr, 0);
  }
  remove_folder(install);
}

// The console road reads the source name from the prompt or the command line and
// appends ".bas"; the compile start opens "global.txt" only once the source opened.
TEST(ZelvProcess, ConsoleSourceFromPromptOrCommandLine) {
  struct Case {
    const char *file;   // argument after -c, nullptr for none
    const char *typed;  // script text for the prompt
    bool compiled;
  } cases[] = {
      {nullptr, "type prog\nkey return\n", true},
      {nullptr, "type  prog.bas \nkey return\n", true},
      {nullptr, "type other\nkey return\n", false},
      {"prog", "", true},
      {"prog.bas", "", true},
      {"nothing", "", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.file ? c.file : "(prompt)") + " " + c.typed);
    std::string install = makeinstall();
    ASSERT_FALSE(install.empty());
    std::ofstream(install + "/prog.bas") << "x = 1\r\n";
    std::ofstream(install + "/script.txt") << c.typed;
    pid_t p = startzelv(install, install + "/script.txt", c.file);
    EXPECT_GE(waitexit(p), 0);
    EXPECT_EQ(exists(install + "/internal/temp/global.txt"), c.compiled);
    remove_folder(install);
  }
}

// Without an "internal" folder no temporary folder can be claimed: all 999
// numbers are tried, the message is shown and the process ends after END's wait.
TEST(ZelvProcess, NoInternalFolderEndsAfterTheLastNumber) {
  std::string install = makeinstall();
  ASSERT_FALSE(install.empty());
  ASSERT_EQ(std::system(("rm -rf '" + install + "/internal'").c_str()), 0);
  std::ofstream(install + "/script.txt") << "";
  pid_t p = startzelv(install, install + "/script.txt", "prog");
  EXPECT_GE(waitexit(p), 0);
  EXPECT_FALSE(exists(install + "/internal"));
  remove_folder(install);
}
