// The console road's build through whole zelv processes: a broken template, and
// two instances of one installation building at the same time.
#include <gtest/gtest.h>
#include <algorithm>
#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/file_text.h"
#include "tests/support/install_test.h"
#include "tests/support/subprocess.h"

namespace {

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class ConsoleBuild : public InstallTest {
 protected:
  ConsoleBuild() : InstallTest("console_build", true) {}
  // The shell command that runs zelv -c on a program and keeps its screen.
  std::string compilecommand(const std::string &name) {
    return "cd '" + install + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=" + name +
           ".screen ./zelv -c " + name + ".bas >/dev/null 2>&1";
  }
  void program(const std::string &name, const std::string &text) {
    std::ofstream(install + "/" + name + ".bas") << text;
  }
  // The shell command that runs a built program headless.
  std::string runcommand(const std::string &name) {
    return "cd '" + install + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=/dev/null ./" + name;
  }
  // An instance that waits at its prompt and holds the first temporary folder
  // meanwhile; its pid, for the test to kill.
  pid_t holdfirstfolder() {
    std::ofstream(install + "/script.txt") << "wait 20000\n";
    pid_t holder = fork();
    if (holder == 0) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("ZELV_SCRIPT", (install + "/script.txt").c_str(), 1);
      if (chdir(install.c_str()) == 0) execl("./zelv", "./zelv", "-c", (char *)nullptr);
      _exit(127);
    }
    for (int i = 0; i < 500 && !exists(install + "/internal/temp/options.bin"); i++) usleep(10000);
    return holder;
  }
  // On a machine of three cores or more, the last build was in two parts or more.
  void expectparts() {
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    std::string list = read_file(install + "/internal/temp/parts.txt");
    if (cores >= 3) {
      EXPECT_GE(std::count(list.begin(), list.end(), '\n'), 2) << list;
    }
  }
};

int exitcode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

TEST_F(ConsoleBuild, BrokenTemplateFailsWithExitCodeOne) {
  std::string line = install + "/internal/c/makeline_lnx.txt";
  unlink(line.c_str());
  std::ofstream(line) << "g++ -no-such-option vxx.cpp -lSDL_image -o \n";
  program("prog", "PRINT \"x\"\n");
  std::ofstream(install + "/prog") << "old";
  EXPECT_EQ(exitcode(system(compilecommand("prog").c_str())), 1);
  std::string screen = read_file(install + "/prog.screen");
  EXPECT_NE(screen.find("C++ COMPILATION FAILED!"), std::string::npos) << screen;
  EXPECT_NE(screen.find("internal/temp/build.log"), std::string::npos) << screen;
  EXPECT_NE(read_file(install + "/internal/temp/build.log").find("no-such-option"), std::string::npos);
  EXPECT_EQ(read_file(install + "/prog"), "old");  // the previous executable stays
}

// A generated file that the temporary folder cannot take (a folder stands in
// its place) ends the build before the toolchain runs, with the file named in
// the log; the previous executable stays.
TEST_F(ConsoleBuild, AGeneratedFileThatCannotBeWrittenEndsTheBuild) {
  program("prog", "PRINT twice(2)\nSYSTEM\nFUNCTION twice (x)\ntwice = x * 2\nEND FUNCTION\n");
  std::string temp = install + "/internal/temp/";
  for (const char *name : {"main.txt", "global.txt", "data1.txt"}) {
    unlink((temp + name).c_str());
    ASSERT_EQ(mkdir((temp + name).c_str(), 0755), 0) << name;
    std::ofstream(install + "/prog") << "old";
    EXPECT_EQ(exitcode(system(compilecommand("prog").c_str())), 1) << name;
    std::string screen = read_file(install + "/prog.screen");
    EXPECT_NE(screen.find("C++ COMPILATION FAILED!"), std::string::npos) << name << screen;
    std::string log = read_file(temp + "build.log");
    EXPECT_NE(log.find("Cannot write the generated file ./internal/temp/" + std::string(name)), std::string::npos)
        << name << log;
    EXPECT_EQ(log.find("$ "), std::string::npos) << name << log;  // no toolchain command
    EXPECT_EQ(read_file(install + "/prog"), "old") << name;
    rmdir((temp + name).c_str());
  }
  EXPECT_EQ(exitcode(system(compilecommand("prog").c_str())), 0);
  EXPECT_EQ(exitcode(system((runcommand("prog") + " >/dev/null 2>&1").c_str())), 0);
}

TEST_F(ConsoleBuild, TwoInstancesBuildAtOnce) {
  // A third instance holds the first folder meanwhile.
  pid_t holder = holdfirstfolder();
  program("first", "PRINT \"first program\"\nSYSTEM\n");
  program("second", "PRINT \"second program\"\nSYSTEM\n");
  std::string both = "(" + compilecommand("first") + ") & (" + compilecommand("second") + ") & wait";
  int status = system(both.c_str());
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  ASSERT_EQ(status, 0);
  // Two instances that race for one folder may both pass it by, so the second
  // instance's shell copy is vxx2.cpp or one a few numbers on.
  bool private_shell = false;
  for (int n = 2; n <= 9; n++)
    private_shell = private_shell || exists(install + "/internal/c/vxx" + std::to_string(n) + ".cpp");
  ASSERT_TRUE(private_shell);
  for (std::string name : {"first", "second"}) {
    ASSERT_TRUE(exists(install + "/" + name)) << read_file(install + "/" + name + ".screen");
    std::string run = "cd '" + install + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=" + name +
                      ".out ./" + name + " >/dev/null 2>&1";
    EXPECT_EQ(exitcode(system(run.c_str())), 0);
    EXPECT_EQ(read_file(install + "/" + name + ".out").substr(0, name.size() + 9), name + " program\n");
  }
}

// A second instance builds a program that the first built from the shared cache
// alone: its shell copy and temporary folder have other names, and the copy is
// written anew at its start, yet every unit's key is the same.
TEST_F(ConsoleBuild, ASecondInstanceReusesTheCache) {
  std::ostringstream bas;
  bas << "OPEN \"second.out\" FOR OUTPUT AS #1\nt& = 0\n";
  for (int k = 1; k <= 10; k++) bas << "r" << k << " t&\n";
  bas << "PRINT #1, t&\nCLOSE #1\nSYSTEM\n";
  for (int k = 1; k <= 10; k++) {
    bas << "SUB r" << k << " (a&)\nDIM c&, e$\nFOR i& = 1 TO 3\n";
    for (int j = 1; j <= 12; j++) bas << "  c& = c& + " << j << "\n  IF c& > " << j * 50 << " THEN e$ = e$ + \"x\"\n";
    bas << "NEXT i&\na& = a& + c& + LEN(e$)\nEND SUB\n";
  }
  program("second", bas.str());
  std::string log = install + "/internal/temp/build.log", cache = install + "/internal/cache";
  auto entries = [&] {
    int n = 0;
    if (DIR *d = opendir(cache.c_str())) {
      while (dirent *e = readdir(d)) n += std::string(e->d_name).find(".obj") != std::string::npos;
      closedir(d);
    }
    return n;
  };
  ASSERT_EQ(exitcode(system(compilecommand("second").c_str())), 0) << read_file(log);
  expectparts();
  int built = entries();
  ASSERT_GE(built, 2);
  unlink((install + "/second").c_str());
  // An instance holds the first folder meanwhile.
  unlink((install + "/internal/temp/options.bin").c_str());
  pid_t holder = holdfirstfolder();
  int status = system(compilecommand("second").c_str());
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  ASSERT_EQ(exitcode(status), 0) << read_file(install + "/internal/temp2/build.log");
  ASSERT_TRUE(exists(install + "/internal/c/vxx2.cpp")) << "built by the second instance";
  EXPECT_EQ(entries(), built) << "nothing compiled again\n" << read_file(install + "/internal/temp2/parts.txt");
  ASSERT_EQ(exitcode(system(runcommand("second").c_str())), 0);
  EXPECT_EQ(read_file(install + "/second.out"), " 2380 \r\n");
}

// A second build of an unchanged program leaves the executable as it is; a change
// of the program, of its DATA, of the build line or of the runtime library builds
// it again, and so does an executable that is no longer the one built.
TEST_F(ConsoleBuild, UnchangedProgramIsNotBuiltAgain) {
  std::string exe = install + "/again", log = install + "/internal/temp/build.log";
  auto build = [&]() {
    EXPECT_EQ(exitcode(system(compilecommand("again").c_str())), 0) << read_file(log);
    return read_file(log).find("is current") == std::string::npos;  // true: built
  };
  auto output = [&]() {
    std::string run = "cd '" + install + "' && SDL_VIDEODRIVER=dummy ZELV_SCREEN=again.out ./again >/dev/null 2>&1";
    EXPECT_EQ(exitcode(system(run.c_str())), 0);
    return read_file(install + "/again.out").substr(0, 3);
  };
  // The installation's internal/c links to the shared one: a file is copied in
  // place first, so that other tests building at the same time are not touched.
  auto touch = [&](const std::string &file) {
    std::string q = "'" + file + "'";
    std::string cmd = "{ [ ! -L " + q + " ] || cp --remove-destination \"$(readlink -f " + q + ")\" " + q +
                      "; } && touch -d '+1 minute' " + q;
    ASSERT_EQ(system(cmd.c_str()), 0);
  };
  program("again", "READ a\nPRINT a\nSYSTEM\nDATA 1\n");
  EXPECT_TRUE(build());
  EXPECT_FALSE(build());
  EXPECT_EQ(output(), " 1\n");
  program("again", "READ a\nPRINT a\nSYSTEM\nDATA 2\n");
  EXPECT_TRUE(build());
  EXPECT_EQ(output(), " 2\n");
  EXPECT_FALSE(build());
  touch(install + "/internal/c/libzelvrt.a");
  EXPECT_TRUE(build());
  EXPECT_FALSE(build());
  std::string line = install + "/internal/c/makeline_lnx.txt";
  std::string text = read_file(line);
  size_t at = text.find(" -w ");
  ASSERT_NE(at, std::string::npos);
  unlink(line.c_str());
  std::ofstream(line) << text.replace(at, 4, " -w -DAGAIN ");
  EXPECT_TRUE(build());
  EXPECT_FALSE(build());
  touch(exe);
  EXPECT_TRUE(build());
  EXPECT_EQ(output(), " 2\n");
}

// An input of the build outside the temporary folder that changes builds the
// program again: a library's header beside a program outside the installation
// (included by its full path), a header in the installation folder, and a
// library object named by its full path.
TEST_F(ConsoleBuild, AChangedLibraryBuildsAgain) {
  std::string outside = make_scratch_folder("console_library");
  ASSERT_FALSE(outside.empty());
  std::string log = install + "/internal/temp/build.log";
  auto build = [&](const std::string &source) {
    std::string cmd = "cd '" + install +
                      "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=/dev/null ./zelv -c '" + source +
                      "' >/dev/null 2>&1";
    EXPECT_EQ(exitcode(system(cmd.c_str())), 0) << read_file(log);
  };
  auto output = [&](const std::string &name) {
    std::string run =
        "cd '" + install + "' && SDL_VIDEODRIVER=dummy ZELV_SCREEN=" + name + ".out ./" + name + " >/dev/null 2>&1";
    EXPECT_EQ(exitcode(system(run.c_str())), 0);
    return read_file(install + "/" + name + ".out").substr(0, 3);
  };
  auto object = [&](int value) {
    std::ofstream(outside + "/objval.cpp") << "int objval() { return " << value << "; }\n";
    std::string cmd = "g++ -c -o '" + outside + "/libobjval.o' '" + outside + "/objval.cpp'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  };
  std::ofstream(outside + "/beside.bas") << "DECLARE LIBRARY \"helper\"\nFUNCTION helperval&\nEND DECLARE\n"
                                         << "PRINT helperval&\nSYSTEM\n";
  program("inst", "DECLARE LIBRARY \"insthelp\"\nFUNCTION insthelp&\nEND DECLARE\nPRINT insthelp&\nSYSTEM\n");
  std::ofstream(outside + "/full.bas") << "DECLARE LIBRARY \"" << outside << "/objval\"\nFUNCTION objval&\n"
                                       << "END DECLARE\nPRINT objval&\nSYSTEM\n";
  const struct {
    const char *name;
    std::string source;
    std::function<void(int)> change;
  } cases[] = {
      {"beside", outside + "/beside.bas",
       [&](int v) { std::ofstream(outside + "/helper.h") << "inline int32 helperval(){return " << v << ";}\n"; }},
      {"inst", install + "/inst.bas",
       [&](int v) { std::ofstream(install + "/insthelp.h") << "inline int32 insthelp(){return " << v << ";}\n"; }},
      {"full", outside + "/full.bas", object},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    c.change(1);
    build(c.source);
    EXPECT_EQ(output(c.name), " 1\n");
    c.change(2);
    build(c.source);
    EXPECT_EQ(read_file(log).find("is current"), std::string::npos) << read_file(log);
    EXPECT_EQ(output(c.name), " 2\n");
  }
  EXPECT_TRUE(remove_folder(outside));
}

// A build killed part-way (SIGKILL of zelv while its parts compile) leaves
// nothing of its toolchain running, and the next build of the program as it was
// before the edit gives what a fresh installation builds. While the killed build
// runs, a compiler that waits long before it starts a part stands in for g++, so
// that its parts are still under way at the kill.
TEST_F(ConsoleBuild, AKilledBuildLeavesNothingRunning) {
  auto text = [](int k) {
    std::ostringstream bas;
    for (int r = 1; r <= 30; r++) bas << "r" << r << "\n";
    bas << "PRINT total&\nSYSTEM\n";
    for (int r = 1; r <= 30; r++) {
      bas << "SUB r" << r << "\nSHARED total&\nDIM c&\n";
      for (int j = 1; j <= 25; j++) bas << "c& = c& + " << j << " * " << k << " + " << r << "\n";
      bas << "total& = total& + c& MOD 1000\nEND SUB\n";
    }
    return bas.str();
  };
  long total = 0;
  for (int r = 1; r <= 30; r++) total += (325 * 3 + 25 * r) % 1000;
  std::string c = install + "/internal/c/", temp = install + "/internal/temp/";
  std::ofstream(c + "slowgxx") << "[ -f ../temp/slow ] && case \" $* \" in *\" -c \"*) echo $$ >> ../temp/units.pid; "
                                  "sleep 30 ;; esac\nexec g++ \"$@\"\n";
  std::string line = c + "makeline_lnx.txt", template_ = read_file(line);
  size_t gxx = template_.find(" g++ ");
  ASSERT_NE(gxx, std::string::npos) << template_;
  unlink(line.c_str());
  std::ofstream(line) << template_.replace(gxx, 5, " sh slowgxx ");
  program("killed", text(4));
  std::ofstream(temp + "slow") << "";
  pid_t zelv = fork();
  if (zelv == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ZELV_SCREEN", "/dev/null", 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1), dup2(null, 2);
    if (chdir(install.c_str()) == 0) execl("./zelv", "./zelv", "-c", "killed.bas", (char *)nullptr);
    _exit(127);
  }
  for (int i = 0; i < 1000 && read_file(temp + "units.pid").find('\n') == std::string::npos; i++) usleep(10000);
  kill(zelv, SIGKILL);
  waitpid(zelv, nullptr, 0);
  std::istringstream units(read_file(temp + "units.pid"));
  std::vector<pid_t> pids;
  for (long pid; units >> pid;) pids.push_back((pid_t)pid);
  ASSERT_FALSE(pids.empty()) << "no part build started";
  for (pid_t pid : pids) {
    EXPECT_TRUE(process_ended(pid)) << "a part build of the killed zelv runs on";
    kill(pid, SIGKILL);
  }
  unlink((temp + "slow").c_str());
  program("killed", text(3));
  EXPECT_EQ(exitcode(system(compilecommand("killed").c_str())), 0) << read_file(temp + "build.log");
  auto output = [](const std::string &folder) {
    std::string run = "cd '" + folder + "' && SDL_VIDEODRIVER=dummy ZELV_SCREEN=killed.out ./killed >/dev/null 2>&1";
    EXPECT_EQ(exitcode(system(run.c_str())), 0);
    std::string screen = read_file(folder + "/killed.out");
    return screen.substr(0, screen.find('\n'));
  };
  std::string fresh = make_test_install("console_fresh", true);
  ASSERT_FALSE(fresh.empty());
  std::ofstream(fresh + "/killed.bas") << text(3);
  std::string build =
      "cd '" + fresh +
      "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=/dev/null ./zelv -c killed.bas >/dev/null 2>&1";
  EXPECT_EQ(exitcode(system(build.c_str())), 0);
  EXPECT_EQ(output(install), output(fresh));
  EXPECT_EQ(output(install), " " + std::to_string(total));
  EXPECT_TRUE(remove_folder(fresh));
}

// A program past the bound whose routines are built in parts: each SUB keeps a
// STATIC count, READs the module's DATA, makes a GOSUB to a label of its own and
// shares an array and a COMMON total with the main module; every tenth raises an
// error that the main module's ON ERROR handler resumes; a FUNCTION returns text;
// the main module makes a GOSUB of its own. The file it writes is checked line by
// line, and an unchanged second build is not run again.
TEST_F(ConsoleBuild, LargeProgramBuildsInParts) {
  const int subs = 60, fillers = 24, passes = 2;
  auto num = [](long v) { return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " "; };
  std::ostringstream bas, expect;
  bas << "DECLARE FUNCTION tag$ (n AS INTEGER)\n";
  for (int k = 1; k <= subs; k++) bas << "DECLARE SUB r" << k << " (n AS INTEGER)\n";
  bas << "COMMON SHARED total AS LONG\nDIM SHARED hits(1 TO " << subs << ") AS INTEGER\n"
      << "ON ERROR GOTO trap\nOPEN \"parts.out\" FOR OUTPUT AS #1\n"
      << "FOR pass = 1 TO " << passes << "\n";
  for (int k = 1; k <= subs; k++) bas << "r" << k << " " << k << "\n";
  bas << "NEXT pass\nGOSUB report\nCLOSE #1\nSYSTEM\n"
      << "report:\nPRINT #1, \"total\"; total; hits(1); tag$(7)\nRETURN\n"
      << "trap:\nPRINT #1, \"trapped\"; ERR\nRESUME NEXT\n";
  for (int p = 1; p <= passes; p++)
    for (int k = 1; k <= subs; k++) bas << "DATA " << p * 1000 + k << "\n";
  for (int k = 1; k <= subs; k++) {
    bas << "SUB r" << k << " (n AS INTEGER)\nSTATIC calls AS INTEGER\nDIM i AS INTEGER, s AS LONG\n"
        << "calls = calls + 1\nhits(n) = hits(n) + 1\nREAD d&\nFOR i = 1 TO n\n";
    for (int j = 1; j <= fillers; j++) bas << "  s = s + i * " << j << "\n";
    bas << "NEXT i\n";
    if (k % 10 == 0) bas << "ERROR 60 + calls\n";
    bas << "GOSUB inner" << k << "\nPRINT #1, \"r\"; n; calls; d&; s\nEXIT SUB\n"
        << "inner" << k << ":\ntotal = total + s MOD 1000\nRETURN\nEND SUB\n";
  }
  bas << "FUNCTION tag$ (n AS INTEGER)\ntag$ = \"t\" + LTRIM$(STR$(n))\nEND FUNCTION\n";
  long total = 0;
  for (int p = 1; p <= passes; p++)
    for (int k = 1; k <= subs; k++) {
      long s = (long)k * (k + 1) / 2 * (fillers * (fillers + 1) / 2);
      if (k % 10 == 0) expect << "trapped" << num(60 + p) << "\r\n";
      total += s % 1000;
      expect << "r" << num(k) << num(p) << num(p * 1000 + k) << num(s) << "\r\n";
    }
  expect << "total" << num(total) << num(passes) << "t7\r\n";
  program("inparts", bas.str());
  std::string log = install + "/internal/temp/build.log";
  ASSERT_EQ(exitcode(system(compilecommand("inparts").c_str())), 0) << read_file(log);
  expectparts();
  std::string run = runcommand("inparts");
  ASSERT_EQ(exitcode(system(run.c_str())), 0);
  EXPECT_EQ(read_file(install + "/parts.out"), expect.str());
  EXPECT_EQ(exitcode(system(compilecommand("inparts").c_str())), 0);
  EXPECT_NE(read_file(log).find("is current"), std::string::npos) << read_file(log);
  // A change in the last routine alone (in the last part) builds it again.
  std::string changed = bas.str();
  changed.replace(changed.rfind("\"t\""), 3, "\"u\"");
  program("inparts", changed);
  EXPECT_EQ(exitcode(system(compilecommand("inparts").c_str())), 0);
  EXPECT_EQ(read_file(log).find("is current"), std::string::npos) << read_file(log);
  ASSERT_EQ(exitcode(system(run.c_str())), 0);
  std::string out = read_file(install + "/parts.out");
  EXPECT_NE(out.find("u7\r\n"), std::string::npos) << out.substr(out.size() > 80 ? out.size() - 80 : 0);
}

// A main module past the bound with no routines, and the file it is to write:
// GOSUB, ON GOSUB and RETURN to a label, GOTO forward and back, ON ERROR with
// RESUME NEXT and RESUME to a label, SELECT CASE of a text, READ and RESTORE, FOR
// and DO loops, all between places far apart. Its rounds are a GOTO loop, or one
// DO loop (that EXIT DO leaves) or FOR loop around the whole program, whose body
// jumps out and back in each round.
enum class Rounds { GotoLoop, DoLoop, ForLoop };
struct FarJumps {
  std::string bas, expect;
};
FarJumps farjumps(Rounds rounding) {
  bool inloop = rounding != Rounds::GotoLoop;
  const int blocks = 90, rounds = 2;
  auto num = [](long v) { return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " "; };
  std::ostringstream bas, expect;
  bas << "ON ERROR GOTO trap\nOPEN \"segments.out\" FOR OUTPUT AS #1\nround = 0\n";
  if (rounding == Rounds::DoLoop) bas << "DO\nround = round + 1\nIF round > " << rounds << " THEN EXIT DO\n";
  else if (rounding == Rounds::ForLoop) bas << "FOR round = 1 TO " << rounds << "\n";
  else bas << "top:\nround = round + 1\n";
  for (int k = 1; k <= blocks; k++) {
    bas << "b" << k << ":\nn = " << k << "\nGOSUB s" << (k * 37 % blocks + 1) << "\n"
        << "ON n MOD 3 + 1 GOSUB t1, t2, t3\n";
    if (k % 9 == 0) bas << "ERROR 50 + n MOD 7\n";
    if (k % 30 == 0) bas << "GOSUB back" << k << "\n";
    bas << "SELECT CASE MID$(\"abc\", n MOD 3 + 1, 1)\nCASE \"a\": c$ = \"A\"\nCASE \"b\": c$ = \"B\"\n"
        << "CASE ELSE: c$ = \"C\"\nEND SELECT\nacc = 0\nFOR i = 1 TO 3: acc = acc + i * n: NEXT i\n"
        << "j = 0\nDO WHILE j < n MOD 4: j = j + 1: LOOP\nRESTORE d" << (k % 5 + 1) << "\nREAD dv\n"
        << "PRINT #1, \"b\"; round; n; c$; acc; j; dv; total\n";
    if (k % 4 == 0) bas << "GOTO j" << k << "\n";
    bas << "PRINT #1, \"on\"; n\nj" << k << ":\n";
  }
  if (inloop) bas << "GOTO outside\nbackin:\n" << (rounding == Rounds::DoLoop ? "LOOP\n" : "NEXT round\n");
  else bas << "IF round < " << rounds << " THEN GOTO top\n";
  bas << "ERROR 77\nPRINT #1, \"not here\"\nafter:\n"
      << "PRINT #1, \"end\"; total\nCLOSE #1\nSYSTEM\n";
  if (inloop) bas << "outside:\nPRINT #1, \"out\"; round\nGOTO backin\n";
  for (int k = 1; k <= blocks; k++) bas << "s" << k << ": total = total + " << k << ": RETURN\n";
  bas << "t1: total = total + 1000: RETURN\nt2: total = total + 2000: RETURN\nt3: total = total + 3000: RETURN\n";
  for (int k = 30; k <= blocks; k += 30) bas << "back" << k << ": PRINT #1, \"back\"; n: RETURN j" << k << "\n";
  bas << "trap:\nPRINT #1, \"trap\"; ERR; n\nIF ERR = 77 THEN RESUME after\nRESUME NEXT\n";
  for (int d = 1; d <= 5; d++) bas << "d" << d << ": DATA " << d * 11 << "\n";
  long total = 0;
  for (int round = 1; round <= rounds; round++) {
    for (int k = 1; k <= blocks; k++) {
      total += k * 37 % blocks + 1 + 1000 * (k % 3 + 1);
      if (k % 9 == 0) expect << "trap" << num(50 + k % 7) << num(k) << "\r\n";
      if (k % 30 == 0) {
        expect << "back" << num(k) << "\r\n";
        continue;
      }
      const char *c = k % 3 == 0 ? "A" : k % 3 == 1 ? "B" : "C";
      expect << "b" << num(round) << num(k) << c << num(6 * k) << num(k % 4) << num((k % 5 + 1) * 11) << num(total)
             << "\r\n";
      if (k % 4) expect << "on" << num(k) << "\r\n";
    }
    if (inloop) expect << "out" << num(round) << "\r\n";
  }
  expect << "trap" << num(77) << num(blocks) << "\r\nend" << num(total) << "\r\n";
  return {bas.str(), expect.str()};
}

// The main module is cut into functions, between statements of its outer level
// and, when one loop spans it, inside the loop's body (a FOR loop's variables
// then stay in memory); every jump lands as before.
TEST_F(ConsoleBuild, LargeMainModuleBuildsAsSeveralFunctions) {
  for (Rounds rounding : {Rounds::GotoLoop, Rounds::DoLoop, Rounds::ForLoop}) {
    bool inloop = rounding != Rounds::GotoLoop;
    SCOPED_TRACE(!inloop ? "at the outer level" : rounding == Rounds::DoLoop ? "in one DO loop" : "in one FOR loop");
    FarJumps p = farjumps(rounding);
    program("segments", p.bas);
    std::string log = install + "/internal/temp/build.log";
    ASSERT_EQ(exitcode(system(compilecommand("segments").c_str())), 0) << read_file(log);
    std::string prototypes = read_file(install + "/internal/temp/regsf.txt");
    EXPECT_NE(prototypes.find(inloop ? "int32 vxmain_seg3(" : "int32 vxmain_seg2("), std::string::npos) << prototypes;
    // The loop's body runs as segments of their own through a dispatch in the loop.
    std::string parts;
    for (int n = 1; n <= 40; n++) parts += read_file(install + "/internal/temp/part" + std::to_string(n) + ".txt");
    EXPECT_EQ(parts.find("VXSEG_G1:;") != std::string::npos, inloop);
    expectparts();
    std::string run = runcommand("segments");
    ASSERT_EQ(exitcode(system(run.c_str())), 0);
    EXPECT_EQ(read_file(install + "/segments.out"), p.expect);
  }
}

// A FOR loop around a long body of array statements, whose variables would
// otherwise be copied into registers for the whole body, is cut inside too.
TEST_F(ConsoleBuild, ALongForLoopIsCutInside) {
  std::ostringstream bas;
  bas << "DIM a(99) AS LONG\nFOR round& = 1 TO 3\nFOR i& = 1 TO 1000: s& = (s& + i&) AND 255: NEXT i&\n";
  for (int k = 0; k < 800; k++) bas << "a(" << k % 100 << ") = a(" << k % 100 << ") + " << k / 100 + 1 << "\n";
  bas << "NEXT round&\nOPEN \"forloop.out\" FOR OUTPUT AS #1\nPRINT #1, a(0); a(99); s&; round&\nCLOSE #1\nSYSTEM\n";
  program("forloop", bas.str());
  std::string log = install + "/internal/temp/build.log";
  ASSERT_EQ(exitcode(system(compilecommand("forloop").c_str())), 0) << read_file(log);
  std::string parts;
  for (int n = 1; n <= 40; n++) parts += read_file(install + "/internal/temp/part" + std::to_string(n) + ".txt");
  EXPECT_NE(parts.find("VXSEG_G1:;"), std::string::npos);
  ASSERT_EQ(exitcode(system(runcommand("forloop").c_str())), 0);
  // 3 rounds of 1+2+...+8; s& the sum of 1..1000 three times, modulo 256.
  EXPECT_EQ(read_file(install + "/forloop.out"), " 108  108  " + std::to_string(1501500 % 256) + "  4 \r\n");
}

// A long SUB is cut into functions too: its parameters (one changed through
// them), a STATIC local, GOSUB and RETURN, GOTO forward and back, an error that
// the main module's handler resumes after, EXIT SUB, and a FUNCTION it calls.
TEST_F(ConsoleBuild, LongRoutineBuildsAsSeveralFunctions) {
  const int blocks = 150, rounds = 2;
  auto num = [](long v) { return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " "; };
  std::ostringstream bas, expect;
  bas << "DECLARE SUB work (r AS INTEGER, total AS LONG)\nDECLARE FUNCTION twice& (v AS LONG)\n"
      << "ON ERROR GOTO trap\nOPEN \"routine.out\" FOR OUTPUT AS #1\ntotal& = 0\n"
      << "FOR r% = 1 TO " << rounds << ": work r%, total&: NEXT\n"
      << "PRINT #1, \"end\"; total&; twice&(total&)\nCLOSE #1\nSYSTEM\n"
      << "trap:\nPRINT #1, \"trap\"; ERR\nRESUME NEXT\n"
      << "SUB work (r AS INTEGER, total AS LONG)\nSTATIC calls AS INTEGER\ncalls = calls + 1\n";
  for (int k = 1; k <= blocks; k++) {
    bas << "b" << k << ":\nn = " << k << "\nGOSUB s" << (k * 37 % blocks + 1) << "\n";
    if (k % 9 == 0) bas << "ERROR 50 + n MOD 7\n";
    bas << "SELECT CASE n MOD 3\nCASE 0: c$ = \"A\"\nCASE 1: c$ = \"B\"\nCASE ELSE: c$ = \"C\"\nEND SELECT\n"
        << "acc = 0\nFOR i = 1 TO 3: acc = acc + i * n: NEXT i\n"
        << "PRINT #1, \"b\"; r; n; c$; acc; total; twice&(n)\n";
    if (k % 4 == 0) bas << "GOTO j" << k << "\n";
    bas << "PRINT #1, \"on\"; n\nj" << k << ":\n";
  }
  bas << "IF r = " << rounds << " THEN EXIT SUB\nPRINT #1, \"calls\"; calls\nGOTO done\n";
  for (int k = 1; k <= blocks; k++) bas << "s" << k << ": total = total + " << k << ": RETURN\n";
  bas << "done:\nEND SUB\nFUNCTION twice& (v AS LONG)\ntwice& = v * 2\nEND FUNCTION\n";
  long total = 0;
  for (int round = 1; round <= rounds; round++) {
    for (int k = 1; k <= blocks; k++) {
      total += k * 37 % blocks + 1;
      if (k % 9 == 0) expect << "trap" << num(50 + k % 7) << "\r\n";
      const char *c = k % 3 == 0 ? "A" : k % 3 == 1 ? "B" : "C";
      expect << "b" << num(round) << num(k) << c << num(6 * k) << num(total) << num(2 * k) << "\r\n";
      if (k % 4) expect << "on" << num(k) << "\r\n";
    }
    if (round < rounds) expect << "calls" << num(round) << "\r\n";
  }
  expect << "end" << num(total) << num(2 * total) << "\r\n";
  program("routine", bas.str());
  std::string log = install + "/internal/temp/build.log";
  ASSERT_EQ(exitcode(system(compilecommand("routine").c_str())), 0) << read_file(log);
  std::string prototypes = read_file(install + "/internal/temp/regsf.txt");
  EXPECT_NE(prototypes.find("int32 vxseg2_SUB_WORK("), std::string::npos) << prototypes;
  expectparts();
  ASSERT_EQ(exitcode(system(runcommand("routine").c_str())), 0);
  EXPECT_EQ(read_file(install + "/routine.out"), expect.str());
}

TEST_F(ConsoleBuild, CompileErrorEndsWithExitCodeOne) {
  program("bad", "PRINT \"x\"\nGOTO\n");
  EXPECT_EQ(exitcode(system(compilecommand("bad").c_str())), 1);
  std::string screen = read_file(install + "/bad.screen");
  EXPECT_NE(screen.find("LINE 2:GOTO"), std::string::npos) << screen;
  EXPECT_FALSE(exists(install + "/bad"));
}

}  // namespace
