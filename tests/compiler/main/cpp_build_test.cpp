// The C++ build: the build-line texts of every tag, the rebuild scripts, and real
// builds of hand-written fragments against a copy of the installation's internal/c.
#include <sys/stat.h>
#include <cstdio>
#include "main_test.h"

namespace {

TEST(QuotePath, PerTag) {
  struct Case {
    const char *path, *tag, *quoted;
  } cases[] = {
      {"../../hello", "LNX", "'../../hello'"},
      {"it's here", "LNX", "'it'\\''s here'"},
      {"a b\"c$d", "LNX", "'a b\"c$d'"},
      {"..\\..\\hello.exe", "WIN", "\"..\\..\\hello.exe\""},
      {"x", "MAC?", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(quotepath(c.path, c.tag), c.quoted) << c.path;
}

BuildLineFacts facts(int32 instance, int64 datasize, const char *libs = "") {
  BuildLineFacts f;
  f.instance = instance;
  f.datasize = datasize;
  f.buildtempfolder = instance == 1 ? "../temp/" : "../temp" + std::to_string(instance) + "/";
  f.linkoptions = *libs ? "-Wl,-rpath,." : "";
  f.linklibraries = libs;
  return f;
}

TEST(BuildLine, LinuxEdits) {
  const std::string t = "g++ -O1 vxx.cpp libzelvrt.a -lSDL_image -lSDL -o ";
  EXPECT_EQ(lnxbuildline(t, facts(1, 0)), t);  // no DATA: no data.o
  EXPECT_EQ(lnxbuildline(t, facts(1, 3)), "g++ -O1 vxx.cpp libzelvrt.a -lSDL_image '../temp/data.o' -lSDL -o ");
  EXPECT_EQ(lnxbuildline(t, facts(2, 3, "-lm")),
            "g++ -O1 vxx2.cpp -Wl,-rpath,. -lm libzelvrt.a -lSDL_image '../temp2/data.o' -lSDL -o ");
  BuildLineFacts inlined = facts(1, 3);
  inlined.datainline = 1;
  EXPECT_EQ(lnxbuildline(t, inlined), t);
  // Without the markers nothing is inserted.
  EXPECT_EQ(lnxbuildline("cc x.cpp -o ", facts(2, 3, "-lm")), "cc x.cpp -o ");
  EXPECT_EQ(makedatcommand("objcopy -Ibinary", facts(2, 3), "LNX"),
            "objcopy -Ibinary '../temp2/data.bin' '../temp2/data.o'");
}

TEST(BuildLine, WindowsEdits) {
  BuildLineFacts f = facts(1, 3, "lib.a");
  f.buildtempfolder = "..\\\\temp\\\\";
  EXPECT_EQ(winbuildline("g++ vxx.cpp -L.\\l -mwindows -o ..\\..\\", f),
            "g++ vxx.cpp -L.\\l \"..\\\\temp\\\\data.o\" -mwindows lib.a -o ");
  // A line without the trailing folder is used whole; without the markers nothing goes in.
  EXPECT_EQ(winbuildline("g++ vxx.cpp -o ", f), "g++ vxx.cpp -o ");
  f.instance = 3;
  EXPECT_EQ(winbuildline("g++ vxx.cpp -o ..\\..\\x", f), "g++ vxx3.cpp -o ..\\..\\x");
  EXPECT_EQ(winretrybatchlines("B", "2"),
            (std::vector<std::string>{"cd .\\internal\\c", "B", "copy ..\\..\\run2.bat ..\\..\\done_run2.bin"}));
  EXPECT_EQ(winretrycopycommand("2"), "copy .\\internal\\c\\zelv_run.exe zelv_run2.exe");
  EXPECT_EQ(winretryruncommand(""), "zelv_run.exe run.bat");
  EXPECT_TRUE(winretrydue(102.0, 100.0));   // failed after 2 seconds: retried
  EXPECT_FALSE(winretrydue(105.0, 100.0));  // after 5 seconds: reported at once
}

TEST(BuildLine, Scripts) {
  std::vector<std::string> sh = recompileshlines("B");
  ASSERT_EQ(sh.size(), 13u);
  EXPECT_EQ(sh[0], "#!/bin/sh");
  EXPECT_EQ(sh[3], "OLDCONFIG=`stty -g`");
  EXPECT_EQ(sh[9], "cd ../c");
  EXPECT_EQ(sh[10], "B");
  EXPECT_EQ(sh[12], "Pause");
  EXPECT_EQ(recompilebatlines("B"),
            (std::vector<std::string>{"@echo off", "cd ..", "echo Recompiling...", "cd c", "B", "pause"}));
  std::vector<std::string> mac = recompilecommandlines("B");
  EXPECT_EQ(mac.front(), "cd \"$(dirname \"$0\")\"");
  EXPECT_EQ(mac.back(), "read -p \"Press ENTER to exit...\"");
  EXPECT_EQ(startcommandlines("prog"), (std::vector<std::string>{"cd \"$(dirname \"$0\")\"", "./prog"}));
}

// A build of hand-written fragments in a fresh installation whose internal/c links
// to the real one.
class CppBuildTest : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    rmdir("internal/c");
    std::string cmd = std::string("cp -rs '") + ZELV_DIST_DIR + "/internal/c' internal/c";
    ASSERT_EQ(system(cmd.c_str()), 0);
    mainmodule.buildtempfolder = "../temp/";
    mainmodule.outputname = "prog";
    for (const char *f :
         {"global.txt", "regsf.txt", "clear.txt", "ontimer.txt", "onkey.txt", "onstrig.txt", "chain.txt",
          "inpchain.txt", "ontimerj.txt", "onkeyj.txt", "onstrigj.txt", "maindata.txt", "runline.txt"})
      write_file(std::string("internal/temp/") + f, "");
    write_file("internal/temp/mainerr.txt", "if (error_occurred){ error_occurred=0;\nexit(99);\n}\n");
    write_file("internal/temp/global.txt", "ptrszint data_size=0;\nuint8 *data=(uint8*)calloc(1,1);\n");
  }
  void mainstatements(const std::string &code) {
    write_file("internal/temp/main.txt", "S_0:;\n" + code + "\nclose_program=1;\nend();\nreturn NULL;\n}\n");
  }
  std::string runprogram() {
    std::string out = "screen.txt";
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=" + out + " ./prog";
    EXPECT_EQ(system(cmd.c_str()), 0);
    return read_file(out);
  }
  static int64 size(const std::string &name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0 ? st.st_size : -1;
  }
};

TEST_F(CppBuildTest, BuildsAndRunsWithoutData) {
  mainstatements("vxs_print(vxs_new_txt_len(\"Hello, world\",12),1);");
  runcppbuild();
  ASSERT_EQ(buildstate.buildfailed, 0) << read_file("internal/temp/build.log");
  EXPECT_EQ(runprogram().substr(0, 13), "Hello, world\n");
  EXPECT_EQ(size("internal/temp/data.o"), -1);  // no objcopy without DATA
  EXPECT_EQ(size("prog.build1"), -1);
  std::string script = read_file("internal/temp/recompile.sh");
  EXPECT_EQ(script.find('\r'), std::string::npos);
  EXPECT_NE(script.find("vxx.cpp"), std::string::npos);
  EXPECT_NE(script.find("-o '../../prog'\n"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat("internal/temp/recompile.sh", &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
}

TEST_F(CppBuildTest, DataObjectIsLinked) {
  pass.databytecount = 3;
  write_file("internal/temp/data.bin", std::string("XYZ") + '\0');
  write_file("internal/temp/global.txt",
             "ptrszint data_size=3;\nextern \"C\"{\nextern char *_binary____temp_data_bin_start;\n}\n"
             "uint8 *data=(uint8*)&_binary____temp_data_bin_start;\n");
  mainstatements("vxs_print(vxs_new_txt_len((const char*)data+1,2),1);");
  runcppbuild();
  ASSERT_EQ(buildstate.buildfailed, 0) << read_file("internal/temp/build.log");
  EXPECT_GT(size("internal/temp/data.o"), 0);
  EXPECT_EQ(runprogram().substr(0, 3), "YZ\n");
}

TEST_F(CppBuildTest, FailedBuildKeepsTheOldExecutableAndLogs) {
  write_file("prog", "old");
  mainstatements("this is not C++;");
  runcppbuild();
  EXPECT_EQ(buildstate.buildfailed, 1);
  EXPECT_EQ(read_file("prog"), "old");
  EXPECT_EQ(size("prog.build1"), -1);
  EXPECT_NE(read_file("internal/temp/build.log").find("error"), std::string::npos);
  EXPECT_NE(buildfailedtext().find("C++ Compilation failed"), std::string::npos);
  EXPECT_NE(buildfailedtext().find("build.log"), std::string::npos);
  char buf[4096];
  std::string here = getcwd(buf, sizeof buf) ? buf : "";
  EXPECT_EQ(here, dir);  // the compiler's folder never changes
}

}  // namespace
