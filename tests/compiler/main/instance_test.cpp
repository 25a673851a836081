// The instance's temporary folder: claimed across processes by the lock on its
// "temp.bin", the private shell source of instances from 2, and the instance texts.
#include "main_test.h"
#include <signal.h>
#include <sys/wait.h>
#include <vector>

namespace {

// A process that claims a folder like a starting zelv, reports its number and
// holds the claim until it is killed.
struct Claimer {
  pid_t pid = -1;
  int32 number = 0;
};

Claimer startclaimer() {
  int fds[2];
  Claimer c;
  if (pipe(fds) != 0) return c;
  c.pid = fork();
  if (c.pid == 0) {
    close(fds[0]);
    compilerfilecloseall();  // a new process starts with no files of its own
    claimtempfolder();
    MainModule &m = compiler.mainmodule;
    if (m.tempfolderindex >= 2) writeprivateshell(m.tempfolderindex);
    int32 n = m.tempfolderindex;
    if (write(fds[1], &n, sizeof n) != sizeof n) _exit(1);
    for (;;) pause();
  }
  close(fds[1]);
  if (read(fds[0], &c.number, sizeof c.number) != sizeof c.number) c.number = -1;
  close(fds[0]);
  return c;
}

void stop(Claimer &c) {
  kill(c.pid, SIGKILL);
  waitpid(c.pid, nullptr, 0);
}

}  // namespace

class InstanceTest : public MainTest {};

TEST_F(InstanceTest, ProcessesClaimTheLowestFreeFolder) {
  write_file("internal/c/vxx.cpp", "#include \"../temp/main.txt\"\r\n"
                                   "#include \"../temp/a.txt\" // ../temp/ twice\n"
                                   "const char *w = \"..\\\\temp\\\\data.bin\";\n"
                                   "int plain;\n");
  Claimer a = startclaimer(), b = startclaimer(), c = startclaimer();
  EXPECT_EQ(a.number, 1);
  EXPECT_EQ(b.number, 2);
  EXPECT_EQ(c.number, 3);
  EXPECT_EQ(access("internal/temp2/temp.bin", F_OK), 0);
  EXPECT_EQ(access("internal/c/vxx1.cpp", F_OK), -1) << "instance 1 uses the shell itself";
  EXPECT_EQ(read_file("internal/c/vxx2.cpp"), "#include \"../temp2/main.txt\"\r\n"
                                              "#include \"../temp2/a.txt\" // ../temp/ twice\r\n"
                                              "const char *w = \"..\\\\temp2\\\\data.bin\";\r\n"
                                              "int plain;\r\n");
  EXPECT_NE(read_file("internal/c/vxx3.cpp").find("../temp3/main.txt"), std::string::npos);
  // A freed number is taken again by the next process that starts.
  stop(b);
  Claimer d = startclaimer();
  EXPECT_EQ(d.number, 2);
  stop(a);
  stop(c);
  stop(d);
}

TEST_F(InstanceTest, MissingTempFolderGivesTwo) {
  ASSERT_EQ(system("rm -rf internal/temp"), 0);
  write_file("internal/c/vxx.cpp", "x\n");
  claimtempfolder();
  EXPECT_EQ(compiler.mainmodule.tempfolderindex, 2);
  EXPECT_EQ(compiler.mainmodule.tempfolder, "./internal/temp2/");
  EXPECT_EQ(compiler.mainmodule.buildtempfolder, "../temp2/");
  EXPECT_TRUE(compilerfileisopen(INSTANCELOCKFILENO));
}

TEST_F(InstanceTest, FolderTextsPerTag) {
  compiler.mainmodule.ostag = "WIN";
  claimtempfolder();  // the Windows text maps onto the same folder here
  EXPECT_EQ(compiler.mainmodule.tempfolderindex, 1);
  EXPECT_EQ(compiler.mainmodule.tempfolder, ".\\internal\\temp\\");
  EXPECT_EQ(compiler.mainmodule.buildtempfolder, "..\\\\temp\\\\");
  setinstancetexts();
  EXPECT_EQ(compiler.mainmodule.instancesuffix, "");
  EXPECT_EQ(compiler.mainmodule.instancenumbertext, "");
  compiler.mainmodule.tempfolderindex = 12;
  setinstancetexts();
  EXPECT_EQ(compiler.mainmodule.instancesuffix, "(12)");
  EXPECT_EQ(compiler.mainmodule.instancenumbertext, "12");
}

TEST_F(InstanceTest, ShellLineRewritesOnlyFirstOccurrences) {
  EXPECT_EQ(rewriteshellline("a ../temp/x ../temp/y", 2), "a ../temp2/x ../temp/y");
  EXPECT_EQ(rewriteshellline("\"..\\\\temp\\\\\" \"..\\\\temp\\\\\"", 7), "\"..\\\\temp7\\\\\" \"..\\\\temp\\\\\"");
  EXPECT_EQ(rewriteshellline("..\\\\temp\\\\ and ../temp/", 3), "..\\\\temp3\\\\ and ../temp3/");
  EXPECT_EQ(rewriteshellline("../tempx/", 3), "../tempx/");
}

TEST_F(InstanceTest, MissingShellWritesNothing) {
  write_file("internal/c/vxx4.cpp", "earlier copy\r\n");
  EXPECT_FALSE(writeprivateshell(4));
  EXPECT_EQ(read_file("internal/c/vxx4.cpp"), "earlier copy\r\n");
  EXPECT_FALSE(compilerfileisopen(SOURCEFILENO));
  EXPECT_FALSE(compilerfileisopen(SHELLCOPYFILENO));
  EXPECT_EQ(new_error, 0);
}

TEST_F(InstanceTest, CompileResetKeepsTheClaim) {
  claimtempfolder();
  uint64 claim = file_record_of(26)->open_serial;
  compilerfileopen(5, "five.txt", COMPILERFILE_OUTPUT);
  compilerfileopen(100, "five.txt", COMPILERFILE_INPUT);
  compilereset();
  compilestart();
  EXPECT_FALSE(compilerfileisopen(5));
  EXPECT_FALSE(compilerfileisopen(100));
  EXPECT_TRUE(fragmentisopen(Fragment::Global)) << "global.txt";
  ASSERT_TRUE(compilerfileisopen(INSTANCELOCKFILENO));
  EXPECT_EQ(file_record_of(26)->open_serial, claim) << "the lock is never let go";
  Claimer other = startclaimer();
  EXPECT_EQ(other.number, 2);
  stop(other);
}

// A copy that is a link into another installation (a test's farm of links to the
// installation's files) is replaced by a file of its own: the file it linked to,
// which other instances of that installation read while they build, is untouched.
TEST_F(InstanceTest, PrivateShellReplacesALinkInsteadOfWritingThroughIt) {
  write_file("internal/c/vxx.cpp", "#include \"../temp/main.txt\"\n");
  mkdir("elsewhere", 0777);
  write_file("elsewhere/vxx2.cpp", "#include \"../temp2/main.txt\"\r\nshared\r\n");
  ASSERT_EQ(symlink((dir + "/elsewhere/vxx2.cpp").c_str(), "internal/c/vxx2.cpp"), 0);
  ASSERT_TRUE(writeprivateshell(2));
  EXPECT_EQ(read_file("elsewhere/vxx2.cpp"), "#include \"../temp2/main.txt\"\r\nshared\r\n");
  struct stat st;
  ASSERT_EQ(lstat("internal/c/vxx2.cpp", &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(read_file("internal/c/vxx2.cpp"), "#include \"../temp2/main.txt\"\r\n");
  EXPECT_EQ(access("internal/c/vxx2.cpp.new", F_OK), -1);
}

// A claim let go (the updater closes every file) and taken by another process in
// the meantime is not shared: the next compile's reset claims a folder anew.
TEST_F(InstanceTest, ALostClaimIsNotShared) {
  write_file("internal/c/vxx.cpp", "#include \"../temp/main.txt\"\n");
  claimtempfolder();
  ASSERT_EQ(compiler.mainmodule.tempfolderindex, 1);
  compilerfilecloseall();
  Claimer other = startclaimer();
  ASSERT_EQ(other.number, 1);
  compilereset();
  EXPECT_EQ(compiler.mainmodule.tempfolderindex, 2);
  EXPECT_EQ(compiler.mainmodule.tempfolder, "./internal/temp2/");
  EXPECT_EQ(compiler.mainmodule.instancesuffix, "(2)");
  EXPECT_TRUE(compilerfileisopen(INSTANCELOCKFILENO));
  EXPECT_NE(read_file("internal/c/vxx2.cpp").find("../temp2/main.txt"), std::string::npos);
  stop(other);
}
