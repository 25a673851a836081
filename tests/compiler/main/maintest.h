// Shared set-up of the main-module tests: a fresh installation folder (internal/c,
// internal/temp) as the working folder, fresh compiler state and tables.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "compiler/main/main.h"
#include "compiler/source/source.h"
#include "compiler/source/compilestart.h"

class MainTest : public ::testing::Test {
 protected:
  std::string old_dir, dir;
  void SetUp() override {
    char buf[4096];
    old_dir = getcwd(buf, sizeof buf) ? buf : ".";
    char tmpl[] = "/tmp/zelv_main_XXXXXX";
    dir = mkdtemp(tmpl);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    mkdir("internal", 0777);
    mkdir("internal/c", 0777);
    mkdir("internal/temp", 0777);
    strings_init();
    new_error = 0;
    compiler = CompilerState();
    mainmodule = MainModule();
    setosglobals("[LINUX][64BIT]");
    createsymbollookuptables();
    createcharactertables();
    createcompilertables();
    createbitmasks();
    mainmodule.tempfolder = "./internal/temp/";
    mainmodule.tempfolderindex = 1;
  }
  void TearDown() override {
    compilerfilecloseall();
    new_error = 0;
    if (chdir(old_dir.c_str()) != 0) return;
    std::string cmd = "rm -rf '" + dir + "'";
    if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cleanup";
  }
  static void write_file(const std::string &name, const std::string &bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string read_file(const std::string &name) {
    std::ifstream f(name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

// A console-road compile of prog.bas from a fresh main pass.
class ConsoleCompileTest : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    compiler.editormode = 0;
    mainmodule.road = ROAD_CONSOLE;
    mainpass = MainPass();
  }
  // Compiles text as prog.bas; the compile error's message ("" for none).
  std::string compile(const std::string &text) {
    write_file("prog.bas", text);
    mainmodule.consolesource = "prog.bas";
    return compileerrorof([] {
      compilereset();
      compilestart();
      consoleprepass();
      consolepasses();
    });
  }
};
