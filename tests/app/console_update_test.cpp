// The console road's update check through whole zelv processes: with a publisher
// key and a newer release served on loopback, the updater asks on the console
// after a failed build and after a compile error; without a key nothing connects.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include "tests/support/file_text.h"
#include "tests/support/loopback_server.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/signed_release.h"
#include "tests/support/subprocess.h"
#include "update/update.h"

namespace {

const std::string SAME = "unchanged\r\n";

class ConsoleUpdate : public ::testing::Test {
 protected:
  std::string install;
  LoopbackServer server;
  void SetUp() override {
    install = make_test_install("console_update", false);
    ASSERT_FALSE(install.empty());
    ASSERT_TRUE(server.start());
    std::string u = install + "/internal/update/";
    ASSERT_EQ(std::system(("mkdir -p '" + u + "' '" + install + "/release_in'").c_str()), 0);
    write_file(install + "/same.txt", SAME);
    write_file(install + "/release_in/same.txt", SAME);
    write_file(u + "update.txt", "v1");
    write_file(u + "chksums.txt", "same.txt," + std::to_string(bytechecksum(SAME)) + "\r\n");
    // The check on, every day, asking before it applies.
    std::string options(1048, '\0');
    options[1038] = 1;
    write_file(install + "/internal/temp/options.bin", options);
    std::string why;
    ASSERT_TRUE(
        publish_release(publisher_keys("console"), install + "/release_in", "v2", install + "/served", {}, &why))
        << why;
    serve_folder(server, install + "/served");
  }
  void TearDown() override {
    server.stop();
    if (!remove_folder(install)) ADD_FAILURE() << "cleanup";
  }
  void settings(bool withkey) {
    write_file(install + "/internal/update/settings.txt",
               "host=127.0.0.1\nport=" + std::to_string(server.port()) + "\n" +
                   (withkey ? "publisherkey=" + publisher_keys("console").publichex + "\n" : ""));
  }
  program_run compile(const std::string &program, const std::string &answer) {
    write_file(install + "/prog.bas", program);
    write_file(install + "/keys.script", "type " + answer + "\n");
    return program_start(install + "/zelv", {"-c", "prog"},
                         {"ZELV_SCREEN=-", "ZELV_SCRIPT=" + install + "/keys.script"}, 30);
  }
  bool shown(const program_run &run, const std::string &line) { return run.out.find(line) != std::string::npos; }
  std::string installed() { return read_file(install + "/internal/update/update.txt"); }
};

const char *COMPILEERROR = "a = 1\r\nGOTO 20\r\n";
const char *BUILDS = "PRINT 1\r\n";  // the build fails at once: this installation has no C++ templates

TEST_F(ConsoleUpdate, AfterCompileErrorNoEndsAtOnce) {
  settings(true);
  program_run run = compile(COMPILEERROR, "n");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(shown(run, "Label not defined")) << run.out;
  EXPECT_TRUE(shown(run, "Update available!")) << run.out;
  EXPECT_TRUE(shown(run, "Download and apply new update? (Y/N)")) << run.out;
  EXPECT_FALSE(shown(run, "Updating ZELV")) << run.out;
  EXPECT_FALSE(shown(run, "Press any key to continue")) << run.out;
  EXPECT_EQ(installed(), "v1");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ConsoleUpdate, AfterBuildYesAppliesTheRelease) {
  settings(true);
  program_run run = compile(BUILDS, "y");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(shown(run, "C++ COMPILATION FAILED!")) << run.out;
  EXPECT_TRUE(shown(run, "Download and apply new update? (Y/N)")) << run.out;
  EXPECT_TRUE(shown(run, "Updating ZELV")) << run.out;
  // Nothing differs from the installed files: the new version is recorded at once.
  EXPECT_EQ(installed(), "v2");
  EXPECT_FALSE(std::ifstream(install + "/setup.bat").good());
}

TEST_F(ConsoleUpdate, WithoutKeyNothingConnects) {
  settings(false);
  for (const char *program : {COMPILEERROR, BUILDS}) {
    SCOPED_TRACE(program);
    program_run run = compile(program, "y");
    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(shown(run, "Update available!")) << run.out;
  }
  EXPECT_EQ(server.connections(), 0);
  EXPECT_EQ(installed(), "v1");
}

}  // namespace
