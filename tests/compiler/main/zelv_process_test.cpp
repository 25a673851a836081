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

namespace {

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string read_file(const std::string &name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Starts zelv -c from the installation; the script keeps it at the prompt.
pid_t startzelv(const std::string &install, const std::string &script) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ZELV_SCRIPT", script.c_str(), 1);
    std::string exe = install + "/zelv";
    execl(exe.c_str(), exe.c_str(), "-c", (char *)nullptr);
    _exit(127);
  }
  return pid;
}

// Waits until the file appears (the instance has claimed its folder and read the settings).
bool waitfor(const std::string &path) {
  for (int i = 0; i < 1000 && !exists(path); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return exists(path);
}

} // namespace

TEST(ZelvProcess, InstancesClaimTempThenTemp2ThenTemp3) {
  char tmpl[] = "/tmp/zelv_instances_XXXXXX";
  std::string install = mkdtemp(tmpl);
  ASSERT_EQ(std::system(("mkdir -p '" + install + "/internal/c' '" + install + "/internal/temp' && cp '" +
                         ZELV_DIST_DIR + "/zelv' '" + install + "/'").c_str()),
            0);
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
  std::system(("rm -rf '" + install + "'").c_str());
}
