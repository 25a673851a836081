// Built programs as a caller sees them: how they and zelv -c end when a signal, an
// unhandled error or a recursion without end ends them (the exit code, the files
// flushed, no partial build left behind), and integer arithmetic that wraps
// without undefined behaviour.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include "tests/support/file_text.h"
#include "tests/support/install_test.h"
#include "tests/support/subprocess.h"

namespace {

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Processes whose working folder lies in folder.
int processes_in(const std::string &folder) {
  int n = 0;
  DIR *d = opendir("/proc");
  while (dirent *e = d ? readdir(d) : nullptr) {
    char cwd[4096];
    ssize_t len = readlink(("/proc/" + std::string(e->d_name) + "/cwd").c_str(), cwd, sizeof cwd - 1);
    if (len > 0 && std::string(cwd, len).compare(0, folder.size(), folder) == 0) n++;
  }
  if (d) closedir(d);
  return n;
}

class BuiltProgram : public InstallTest {
 protected:
  BuiltProgram() : InstallTest("signal_exit", true) {}
  bool compile(const std::string &name, const std::string &text) {
    std::ofstream(install + "/" + name + ".bas") << text;
    std::string cmd = "cd '" + install + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./zelv -c " + name +
                      ".bas >/dev/null 2>&1";
    return system(cmd.c_str()) == 0;
  }
  // Starts a command in the installation folder, headless.
  pid_t start(const std::string &command) {
    pid_t pid = fork();
    if (pid == 0) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (chdir(install.c_str()) != 0) _exit(127);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1), dup2(null, 2);
      execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), (char *)nullptr);
      _exit(127);
    }
    return pid;
  }
  // The exit code, -1 when it did not end in time (then it is killed).
  int finish(pid_t pid, int seconds = 10) {
    int status = 0;
    for (int i = 0; i < seconds * 100; i++) {
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  bool appears(const std::string &path, int seconds = 20) {
    for (int i = 0; i < seconds * 100; i++) {
      if (exists(path)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST_F(BuiltProgram, UnhandledErrorEndsWithOne) {
  ASSERT_TRUE(compile("missing", "OPEN \"no such file\" FOR INPUT AS #1\nPRINT \"on\"\n"));
  EXPECT_EQ(finish(start("./missing")), 1);
}

// Each signal ends the program with 128 + its number, wherever the program waits,
// and what it wrote before is in its file.
TEST_F(BuiltProgram, SignalsEndWithTheirCodeAndFlushTheFiles) {
  std::ofstream(install + "/wait.script") << "wait 30000\n";
  const std::string head =
      "OPEN \"out.txt\" FOR OUTPUT AS #1\nPRINT #1, \"before\"\nOPEN \"ready\" FOR OUTPUT AS #3: CLOSE #3\n";
  const struct {
    const char *name, *waits, *env;
    int sig;
  } cases[] = {
      {"sleeping", "SLEEP 30\n", "env ZELV_SCRIPT=wait.script ", SIGTERM},
      {"keywait", "k$ = INPUT$(1)\n", "env ZELV_SCRIPT=wait.script ", SIGINT},
      {"busy", "DO: x = x + 1: LOOP\n", "", SIGHUP},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    unlink((install + "/ready").c_str());
    unlink((install + "/out.txt").c_str());
    ASSERT_TRUE(compile(c.name, head + c.waits + "PRINT #1, \"after\"\n"));
    pid_t pid = start(std::string(c.env) + "./" + c.name);
    ASSERT_TRUE(appears(install + "/ready"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, c.sig);
    EXPECT_EQ(finish(pid), 128 + c.sig);
    EXPECT_EQ(read_file(install + "/out.txt"), "before\r\n");
  }
}

// A recursion or a nesting of GOSUBs without end uses up the program's stack
// space: the program ends with the fatal "Out of stack space" box and exit code 1,
// never a signal, and what it wrote before is in its file. It ends long before the
// memory that its levels hold grows large.
TEST_F(BuiltProgram, EndlessRecursionEndsOutOfStackSpace) {
#ifdef __SANITIZE_ADDRESS__
  const long peak_bound_kb = 512 << 10;  // the sanitizer's shadow and its copies on growth
#else
  const long peak_bound_kb = 128 << 10;
#endif
  const std::string head = "OPEN \"out.txt\" FOR OUTPUT AS #1\nFOR i = 1 TO 3: PRINT #1, \"line\"; i: NEXT\n";
  const struct {
    const char *name, *program;
  } cases[] = {
      {"endless", "PRINT f&(1)\nFUNCTION f& (n&): f& = f&(n& + 1) + 1: END FUNCTION\n"},
      {"fibzero", "PRINT fib&(0)\nFUNCTION fib& (n&)\nIF n& = 1 OR n& = 2 THEN\nfib& = 1\nELSE\n"
                  "fib& = fib&(n& - 1) + fib&(n& - 2)\nEND IF\nEND FUNCTION\n"},
      {"subdeep", "deeper \"x\"\nSUB deeper (a$): DIM b(8) AS DOUBLE: b(1) = LEN(a$): deeper a$: END SUB\n"},
      {"gosubdeep", "10 GOSUB 10\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    unlink((install + "/out.txt").c_str());
    ASSERT_TRUE(compile(c.name, head + c.program));
    program_run run = program_start(install + "/" + c.name, {}, {}, 60);
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(run.err.find("Critical Error\nOut of stack space"), std::string::npos) << run.err;
    EXPECT_EQ(read_file(install + "/out.txt"), "line 1 \r\nline 2 \r\nline 3 \r\n");
    EXPECT_LT(run.peak_kb, peak_bound_kb);
  }
}

// SIGTERM during the C++ build stops the toolchain and removes its partial output:
// once zelv has ended, nothing of the toolchain is left.
TEST_F(BuiltProgram, ZelvStopsTheBuildOnSigterm) {
  std::string big;
  for (int i = 0; i < 3000; i++)
    big += "a" + std::to_string(i) + " = " + std::to_string(i) + " * 2: PRINT a" + std::to_string(i) + "\n";
  std::ofstream(install + "/slow.bas") << big;
  pid_t pid = start("./zelv -c slow.bas");
  ASSERT_TRUE(appears(install + "/internal/temp/build.log", 60));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(pid, SIGTERM);
  EXPECT_EQ(finish(pid, 15), 128 + SIGTERM);
  EXPECT_FALSE(exists(install + "/slow.build1"));
  EXPECT_FALSE(exists(install + "/slow"));
  EXPECT_EQ(processes_in(install), 0);  // nothing of the toolchain runs on
}

// Overflowing integer arithmetic wraps; in the sanitized installation the build line
// checks for undefined behaviour, which would be reported on standard error.
TEST_F(BuiltProgram, OverflowingIntegerArithmeticWraps) {
  ASSERT_TRUE(compile("wrap", "DIM a AS _INTEGER64, b AS _INTEGER64\na = 9223372036854775807\nb = a + 1\n"
                              "c& = 2147483647: d& = c& + 1: f& = c& * c&\ng&& = a * 3\n"
                              "OPEN \"out.txt\" FOR OUTPUT AS #1\nPRINT #1, b; d&; f&; g&&; -a - 2\nCLOSE #1\n"));
  std::string cmd = "cd '" + install + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./wrap 2>wrap.err";
  EXPECT_EQ(system(cmd.c_str()), 0);
  EXPECT_EQ(read_file(install + "/out.txt"),
            "-9223372036854775808 -2147483648  1  9223372036854775805  9223372036854775807 \r\n");
  EXPECT_EQ(read_file(install + "/wrap.err").find("runtime error"), std::string::npos)
      << read_file(install + "/wrap.err");
}

}  // namespace
