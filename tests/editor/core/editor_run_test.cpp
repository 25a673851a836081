// Headless runs of zelv without "-c": the editor starts, the background check
// passes, F5 builds and runs a named program, and the window close that a
// headless run gets while the editor waits for input ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <vector>
#include "support/scratch_folder.h"
#include "support/subprocess.h"

// Every run here has an installation of its own: an instance folder of the shared
// one keeps the unsaved-work marker of any run that ended before its Exit (killed,
// timed out, failed), and the next editor there would ask about it first.
TEST(EditorRun, HeadlessStartChecksAndEnds) {
  const std::string install = make_test_install("headless_start", false);
  ASSERT_FALSE(install.empty());
  program_run r = program_start(install + "/zelv", {}, {"ZELV_SCREEN=-"}, 30);
  remove_folder(install);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("   File  Edit  View  Search  Run  Options"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" Untitled "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" Status "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\xe2\x94\x82OK"), std::string::npos) << "the check's result on the first status row\n" << r.out;
  EXPECT_NE(r.out.find("1:1"), std::string::npos) << r.out;
}

// zelv with a program named: the editor loads it, a typed line and F5 build and
// run it, and the window close after the script ends the editor.
TEST(EditorRun, NamedProgramBuildsAndRunsOnF5) {
  namespace fs = std::filesystem;
  const std::string install = make_test_install("f5_run", true);
  ASSERT_FALSE(install.empty());
  fs::path folder = fs::temp_directory_path() / ("zelv-f5-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string name = "editorf5run" + std::to_string(getpid());
  fs::path ran = folder / "ran.txt";
  {
    std::ofstream bas(folder / (name + ".bas"), std::ios::binary);
    bas << "OPEN \"" << ran.string() << "\" FOR OUTPUT AS #1\r\nPRINT #1, \"ran\"\r\nCLOSE #1\r\n";
    std::ofstream script(folder / "s.txt");
    // The typed line goes in before CLOSE and must reach the built program. File,
    // Save stores it, so the window close after the run asks nothing.
    script << "wait 500\nkey down\nkey down\ntype PRINT #1, \"typed\"\nkey return\nkey alt+f\nkey s\nkey f5\n";
  }
  program_run r = program_start(install + "/zelv", {(folder / name).string()},
                                {"ZELV_SCREEN=-", "ZELV_SCRIPT=" + (folder / "s.txt").string()}, 120);
  fs::path exe = fs::path(install) / name;
  bool built = fs::exists(exe);
  std::ifstream in(ran);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::ifstream source(folder / (name + ".bas"), std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(source)), {});
  remove_folder(install);
  fs::remove_all(folder);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(" " + name + ".bas "), std::string::npos) << "the title row names the program\n" << r.out;
  EXPECT_TRUE(built) << r.out;
  EXPECT_EQ(text, "ran\r\ntyped\r\n") << "the built program ran with the typed line";
  EXPECT_NE(kept.find("PRINT #1, \"typed\"\r\nCLOSE #1\r\n"), std::string::npos) << "saved from the File menu\n"
                                                                                 << kept;
}

// zelv started from a shell in the program's folder with a relative name: the
// runtime has entered the installation folder, yet the file of the shell's folder
// is loaded (it used to be "File not found").
TEST(EditorRun, RelativeNameIsTakenFromTheFolderZelvWasStartedIn) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("zelv-rel-" + std::to_string(getpid()));
  fs::create_directories(folder / "sub");
  const std::string name = "editorrelative" + std::to_string(getpid());
  std::ofstream(folder / (name + ".bas"), std::ios::binary) << "PRINT \"from the launch folder\"\r\n";
  std::ofstream(folder / "sub" / (name + ".bas"), std::ios::binary) << "PRINT \"from sub\"\r\n";
  fs::path here = fs::current_path();
  struct Case {
    std::string arg, line;
  };
  const Case cases[] = {{name, "PRINT \"from the launch folder\""}, {"sub/" + name + ".bas", "PRINT \"from sub\""}};
  const std::string install = make_test_install("relative", false);
  ASSERT_FALSE(install.empty());
  for (const Case &c : cases) {
    fs::current_path(folder);
    program_run r = program_start(install + "/zelv", {c.arg}, {"ZELV_SCREEN=-", "PWD=" + folder.string()}, 30);
    fs::current_path(here);
    EXPECT_EQ(r.code, 0) << c.arg << "\n" << r.err;
    EXPECT_EQ(r.out.find("File not found"), std::string::npos) << c.arg << "\n" << r.out;
    EXPECT_NE(r.out.find(" " + name + ".bas "), std::string::npos) << c.arg << "\n" << r.out;
    EXPECT_NE(r.out.find("\xe2\x94\x82" + c.line), std::string::npos) << c.arg << "\n" << r.out;
  }
  remove_folder(install);
  fs::remove_all(folder);
}

// A program started with F5 ends with the editor: a signal that ends zelv while
// the program runs reaches the program too, which would otherwise go on with
// its window and nobody to wait for it.
TEST(EditorRun, AnF5ProgramEndsWithTheEditor) {
  namespace fs = std::filesystem;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    // An installation of its own: the signal leaves its autosave marker set.
    const std::string install = make_test_install("f5_end", true);
    ASSERT_FALSE(install.empty());
    const fs::path folder = install, exe = folder / "ended", started = folder / "started.txt";
    {
      // The program says it has started and runs until it is ended.
      std::ofstream bas(folder / "ended.bas", std::ios::binary);
      bas << "OPEN \"" << started.string() << "\" FOR OUTPUT AS #1\r\nPRINT #1, \"started\"\r\nCLOSE #1\r\n"
          << "DO: _LIMIT 20: LOOP\r\n";
      std::ofstream(folder / "s.txt") << "wait 500\nkey f5\nwait 600000\n";
    }
    // The processes of the built program, zombies left out.
    auto programs = [&] {
      std::vector<int> found;
      for (const fs::directory_entry &p : fs::directory_iterator("/proc")) {
        std::error_code failed;
        if (fs::read_symlink(p.path() / "exe", failed) != exe) continue;
        std::ifstream status(p.path() / "status");
        std::string line;
        while (std::getline(status, line))
          if (line.rfind("State:", 0) == 0 && line.find('Z') == std::string::npos)
            found.push_back(std::stoi(p.path().filename().string()));
      }
      return found;
    };
    program_process zelv =
        program_spawn(install + "/zelv", {(folder / "ended").string()}, {"ZELV_SCRIPT=" + (folder / "s.txt").string()});
    for (int i = 0; i < 1200 && !fs::exists(started); i++) usleep(100000);
    bool ran = fs::exists(started) && !programs().empty();
    kill(zelv.pid, sig);
    program_run r = program_finish(zelv, 30);
    for (int i = 0; i < 100 && !programs().empty(); i++) usleep(100000);
    std::vector<int> left = programs();
    for (int pid : left) kill(pid, SIGKILL);
    remove_folder(install);
    ASSERT_TRUE(ran) << "the program was built and started\n" << r.err;
    EXPECT_EQ(r.code, 128 + sig) << r.err;
    EXPECT_TRUE(left.empty()) << "signal " << sig << ": the program outlived the editor";
  }
}

// F5 builds only what an edit changed: after an edit of one SUB only that SUB's
// part is compiled, after an edit of a main-module line only the shell, however
// many checks the editor made before. Each unit compiled puts one entry in the
// installation's object cache.
TEST(EditorRun, F5AfterAnEditCompilesOnlyWhatChanged) {
  namespace fs = std::filesystem;
  const std::string install = make_test_install("f5_parts", true);
  ASSERT_FALSE(install.empty());
  const fs::path folder = install, out = folder / "total.txt";
  const int subs = 10;
  {
    std::ofstream bas(folder / "inparts.bas", std::ios::binary);
    bas << "OPEN \"" << out.string() << "\" FOR OUTPUT AS #1\r\nt& = 0\r\n";
    for (int k = 1; k <= subs; k++) bas << "filler" << k << " t&\r\n";
    bas << "PRINT #1, t&\r\nCLOSE #1\r\nSYSTEM\r\n";
    for (int k = 1; k <= subs; k++) {
      bas << "SUB filler" << k << " (a&)\r\n  DIM c&, e$\r\n";
      for (int j = 1; j <= 12; j++)
        bas << "  c& = c& + " << j << "\r\n  IF c& > " << j * 100 << " THEN e$ = e$ + STR$(c&)\r\n";
      bas << "  FOR i& = 1 TO 2\r\n    c& = c& + i&\r\n  NEXT i&\r\n  a& = a& + c& * " << k << "\r\nEND SUB\r\n";
    }
    // F5; the last SUB's last line gets " + 1000", F5; the main module's second
    // line gets " + 7", F5; then File, Save.
    std::ofstream(folder / "s.txt") << "wait 500\nkey f5\nkey ctrl+end\nkey up\nkey end\ntype  + 1000\nkey f5\n"
                                       "key ctrl+home\nkey down\nkey end\ntype  + 7\nkey f5\nkey alt+f\nkey s\n";
  }
  program_run r = program_start(install + "/zelv", {(folder / "inparts").string()},
                                {"ZELV_SCREEN=-", "ZELV_SCRIPT=" + (folder / "s.txt").string()}, 240);
  std::ifstream in(out);
  std::string total((std::istreambuf_iterator<char>(in)), {});
  std::ifstream listed(folder / "internal" / "temp" / "parts.txt");
  int units = 1;  // the shell
  for (std::string line; std::getline(listed, line);) units++;
  int compiled = 0;
  std::error_code missing;
  for (const fs::directory_entry &e : fs::directory_iterator(folder / "internal" / "cache", missing))
    compiled += e.path().extension() == ".obj";
  remove_folder(install);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(total, " " + std::to_string(81 * subs * (subs + 1) / 2 + 1007) + " \r\n") << r.out;
  ASSERT_GE(units, 3) << "built in parts";
  EXPECT_EQ(compiled, units + 2) << "each unit once, then the edited SUB's part, then the shell";
}
