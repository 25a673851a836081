// The installation folder holds what a built program needs, and a copy of it
// elsewhere still builds programs with its precompiled header.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

static bool exists(const std::string &p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

// A copy of the installation in a scratch folder, with empty temporary folders;
// empty when it cannot be made.
static std::string installation_copy(const char *name) {
  std::string copy = make_scratch_folder(name);
  if (copy.empty()) return copy;
  return copy_installation(copy) ? copy : std::string();
}

// A folder laid out as the build script finds one: c/ (internal/c, with the
// shell vxx3.cpp, which includes ../temp3/main.txt) and the temporary folder
// temp3/ holding main as main.txt; "" when it cannot be made.
static std::string build_folder(const char *name, const std::string &main) {
  std::string dir = make_scratch_folder(name);
  if (dir.empty() || mkdir((dir + "/c").c_str(), 0755) != 0 || mkdir((dir + "/temp3").c_str(), 0755) != 0) return "";
  std::ofstream(dir + "/c/vxx3.cpp") << "#include \"../temp3/main.txt\"\n";
  std::ofstream(dir + "/temp3/main.txt") << main;
  return dir;
}

// The end of a stand-in compiler's script: it makes the object its -o names.
static const char *const MAKES_OBJECT = "for a do [ \"$prev\" = -o ] && : > \"$a\"; prev=$a; done\n";

TEST(InstallTree, HoldsRuntimeLibraryHeadersAndShell) {
  std::string c = std::string(ZELV_DIST_DIR) + "/internal/c/";
  EXPECT_TRUE(exists(c + "libzelvrt.a"));
  EXPECT_TRUE(exists(c + "runtime/runtime.h"));
  EXPECT_TRUE(exists(c + "runtime/program.h.gch"));
  EXPECT_TRUE(exists(c + "vxx.cpp"));
  EXPECT_TRUE(exists(c + "link_libs.txt"));
  EXPECT_TRUE(exists(std::string(ZELV_DIST_DIR) + "/zelv"));
  EXPECT_TRUE(exists(std::string(ZELV_DIST_DIR) + "/internal/temp"));
}

// Every unit of a built program reads the header that the installation
// precompiles, and instantiates again at its end the templates its library
// headers leave pending: <string> and the special functions of <cmath> stay out
// (with them an empty unit cost 0.10 s instead of 0.03 s), which generated code
// never calls.
TEST(InstallTree, ProgramHeaderLeavesOutTheCostlyLibraryHeaders) {
  std::string c = std::string(ZELV_DIST_DIR) + "/internal/c";
  std::string dir = make_scratch_folder("program_header_macros"), out = dir + "/macros.txt";
  std::string cmd = "cd '" + c + "' && g++ -std=c++17 -I. -dM -E -x c++ runtime/program.h > '" + out + "' 2>/dev/null";
  int status = std::system(cmd.c_str());
  std::string macros = read_file(out);
  remove_folder(dir);
  ASSERT_EQ(status, 0) << cmd;
  ASSERT_NE(macros.find("#define _GLIBCXX_CMATH"), std::string::npos) << "the header's macros were not read";
  const struct {
    const char *guard, *what;
  } costly[] = {{"_GLIBCXX_STRING", "<string>"}, {"_GLIBCXX_BITS_SPECFUN_H", "the special functions of <cmath>"}};
  for (auto &k : costly)
    EXPECT_EQ(macros.find(std::string("#define ") + k.guard + " "), std::string::npos)
        << "runtime/program.h includes " << k.what;
}

// The build line with one of its flags replaced (plus -H, which lists the headers
// read, "!" marking a precompiled one) builds a working program in a copy of the
// installation; the precompiled header serves the line's own flags, and a debug
// build falls back to the header.
TEST(InstallTree, CopiedInstallationBuildsWithThePrecompiledHeader) {
  struct {
    const char *flag, *replacement;
    bool precompiled;
  } cases[] = {
      {" -w ", " -H -Winvalid-pch ", true},
      {" -O2 ", " -O0 -g -H ", false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.replacement);
    std::string copy = installation_copy("install_copy");
    ASSERT_FALSE(copy.empty());
    std::string template_path = copy + "/internal/c/makeline_lnx.txt";
    std::string line = read_file(template_path);
    size_t at = line.find(k.flag);
    ASSERT_NE(at, std::string::npos) << line;
    line.replace(at, std::string(k.flag).size(), k.replacement);
    std::ofstream(template_path) << line;
    std::ofstream(copy + "/prog.bas") << "PRINT 6 * 7\nSYSTEM\n";
    std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=";
    std::string cmd = "cd '" + copy + "' && " + env + "/dev/null ./zelv -c prog.bas >/dev/null 2>&1 && " + env +
                      "prog.out ./prog >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::string log = read_file(copy + "/internal/temp/build.log");
    EXPECT_EQ(log.find("! runtime/program.h.gch") != std::string::npos, k.precompiled) << log;
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;
    EXPECT_EQ(read_file(copy + "/prog.out").substr(0, 4), " 42\n");
    EXPECT_TRUE(remove_folder(copy));
  }
}

// The build line's runner lowers the level by the size of the shell's main
// module: -Og above its limit (16000 bytes), -O0 above 100000; an optimised unit
// starts its loops at 64-byte boundaries; the shell named may be an instance's
// own copy, with its lines ended by CR LF.
TEST(InstallTree, ProgramBuildLowersTheLevelOnlyForALargeMainModule) {
  struct {
    const char *shell, *eol;
    size_t size;
    const char *level;
  } cases[] = {
      {"vxx.cpp", "\n", 16000, " -falign-loops=64"},        {"vxx.cpp", "\n", 16001, " -Og -falign-loops=64"},
      {"vxx.cpp", "\n", 100000, " -Og -falign-loops=64"},   {"vxx.cpp", "\n", 100001, " -O0"},
      {"vxx3.cpp", "\r\n", 16001, " -Og -falign-loops=64"}, {"vxx3.cpp", "\r\n", 10, " -falign-loops=64"},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(std::string(k.shell) + " " + std::to_string(k.size));
    std::string dir = make_scratch_folder("program_build");
    ASSERT_FALSE(dir.empty());
    mkdir((dir + "/c").c_str(), 0755);
    mkdir((dir + "/temp3").c_str(), 0755);
    std::ofstream(dir + "/c/" + k.shell) << "#include \"../temp3/global.txt\"" << k.eol
                                         << "#include \"../temp3/main.txt\"" << k.eol;
    std::ofstream(dir + "/temp3/main.txt") << std::string(k.size, 'x');
    std::string cmd = "cd '" + dir + "/c' && sh '" + ZELV_DIST_DIR + "/internal/c/program_build.sh' echo -O2 " +
                      k.shell + " -o out >'" + dir + "/args'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::string args = std::string("-O2 ") + k.shell + " -o out" + k.level + "\n";
    EXPECT_EQ(read_file(dir + "/args"), args);
    EXPECT_TRUE(remove_folder(dir));
  }
}

// With a parts list beside main.txt the runner compiles the shell and each part,
// each at the level of its own size (the shell's main module small, the parts
// past the bound at -Og), with the words before the shell and the -f options
// after it, and then links their objects in the shell's place; a unit whose
// object the list names is linked without a compile; a unit that fails to
// compile (its output shown in the log) stops the build before the link. The
// same on every core the process may use and held to one (taskset), where the
// units wait for a free core in turn.
TEST(InstallTree, ProgramBuildCompilesThePartsAndLinksThem) {
  std::vector<std::string> holds = {""};
  cpu_set_t allowed;
  if (std::system("command -v taskset >/dev/null 2>&1") == 0 && sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    int cpu = 0;
    while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &allowed)) cpu++;
    if (cpu < CPU_SETSIZE) holds.push_back("taskset -c " + std::to_string(cpu) + " ");
  }
  struct {
    const char *list, *failing;  // the unit whose compile fails, or ""
    int status;
    std::vector<const char *> compiled;
  } cases[] = {
      {"part1.cpp\npart2.cpp\n", "", 0, {"shell", "part1", "part2"}},
      {"part1.cpp\npart2.cpp\n", "vxx3.cpp", 1, {"shell", "part1", "part2"}},
      {"part1.cpp\npart2.cpp\n", "part2.cpp", 1, {"shell", "part1", "part2"}},
      {"shell.o\npart1.o\npart2.cpp\n", "", 0, {"part2"}},
      {"shell.o\npart1.o\npart2.cpp\n", "part2.cpp", 1, {"part2"}},
      {"part1.o\npart2.o\n", "", 0, {"shell"}},
      {"part1.o\npart2.o\n", "vxx3.cpp", 1, {"shell"}},
  };
  for (const std::string &hold : holds)
    for (const auto &k : cases) {
      SCOPED_TRACE(hold + k.list + k.failing);
      std::string dir = build_folder("program_parts", "x\n");
      ASSERT_FALSE(dir.empty());
      std::ofstream(dir + "/temp3/parts.txt") << k.list;
      for (const char *part : {"part1.txt", "part2.txt"})
        std::ofstream(dir + "/temp3/" + part) << std::string(60000, 'x');
      // A compiler that records its words and makes the object, failing for one unit.
      std::ofstream(dir + "/c/cc") << "#!/bin/sh\necho \"$*\" >>'" << dir << "/calls'\nfor a do case $a in *"
                                   << (*k.failing ? k.failing : "none")
                                   << ") echo \"$a: error: broken\"; exit 1;; esac; done\n"
                                   << MAKES_OBJECT;
      std::string cmd = "cd '" + dir + "/c' && " + hold + "sh '" + ZELV_DIST_DIR +
                        "/internal/c/program_build.sh' sh ./cc -O2 'a b' vxx3.cpp -lx -fsanitize=address -o out >'" +
                        dir + "/log' 2>&1";
      int status = std::system(cmd.c_str());
      EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, k.status) << read_file(dir + "/log");
      std::string calls = read_file(dir + "/calls");
      for (const char *unit : k.compiled) {
        std::string u(unit);
        std::string line =
            u == "shell"
                ? "-O2 a b -fsanitize=address -falign-loops=64 -c vxx3.cpp -o ../temp3/shell.o\n"
                : "-O2 a b -fsanitize=address -Og -falign-loops=64 -c ../temp3/" + u + ".cpp -o ../temp3/" + u + ".o\n";
        EXPECT_NE(calls.find(line), std::string::npos) << line << calls;
      }
      EXPECT_EQ((size_t)std::count(calls.begin(), calls.end(), '\n'), k.compiled.size() + (k.status == 0)) << calls;
      std::string link = "-O2 a b ../temp3/shell.o ../temp3/part1.o ../temp3/part2.o -lx -fsanitize=address -o out\n";
      EXPECT_EQ(calls.find(link) != std::string::npos, k.status == 0) << calls;
      if (*k.failing) {
        EXPECT_NE(read_file(dir + "/log").find(std::string(k.failing) + ": error"), std::string::npos);
      }
      EXPECT_TRUE(remove_folder(dir));
    }
}

// A unit that starts with the compiler's mark of its level builds at that level
// whatever its size: -O0 with its precompiled header, -Og, or the line's -O2; the
// one unit of a program, the shell (its main.txt marked) and a part (its source
// marked). A unit without a mark, or with a line like it that names no level,
// keeps the level of its size.
TEST(InstallTree, ProgramBuildCompilesEachUnitAtTheLevelOfItsMark) {
  const std::string o0 = " -O0 -include runtime/program_large.h", og = " -Og -falign-loops=64",
                    o2 = " -falign-loops=64";
  const std::string marks[] = {"", "// unit level -O0\n", "// unit level -Og\n", "// unit level -O2\n",
                               "// unit level -O3 -fplugin=x\n"};
  struct {
    int shellmark;
    bool parts;
    std::vector<std::pair<std::string, std::string>> expected;  // unit, its level
  } cases[] = {
      {1, false, {{"vxx3.cpp", o0}}},
      {0, false, {{"vxx3.cpp", og}}},
      {3, false, {{"vxx3.cpp", o2}}},
      {4, false, {{"vxx3.cpp", og}}},
      {1,
       true,
       {{"vxx3.cpp", o0},
        {"part1.cpp", o0},
        {"part2.cpp", og},
        {"part3.cpp", og},
        {"part4.cpp", o2},
        {"part5.cpp", o2}}},
      {2, true, {{"vxx3.cpp", og}}},
      {3, true, {{"vxx3.cpp", o2}}},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(std::to_string(k.shellmark) + std::to_string(k.parts));
    std::string dir = build_folder("program_straight", marks[k.shellmark] + std::string(20000, 'x') + "\n");
    ASSERT_FALSE(dir.empty());
    mkdir((dir + "/c/runtime").c_str(), 0755);
    std::ofstream(dir + "/c/runtime/program_large.h.gch") << "";
    if (k.parts) {
      std::ofstream(dir + "/temp3/parts.txt") << "part1.cpp\npart2.cpp\npart3.cpp\npart4.cpp\npart5.cpp\n";
      // (marked: -O0, none, -Og, -O2 and none; the first three large)
      const int mark[] = {1, 0, 2, 3, 0};
      for (int p = 1; p <= 5; p++) {
        std::string n = "part" + std::to_string(p);
        std::ofstream(dir + "/temp3/" + n + ".cpp") << marks[mark[p - 1]] << "#include \"" << n << ".txt\"\n";
        std::ofstream(dir + "/temp3/" + n + ".txt") << std::string(p <= 3 ? 60000 : 100, 'x');
      }
    }
    std::ofstream(dir + "/c/cc") << "#!/bin/sh\necho \"$*\" >>'" << dir << "/calls'\n" << MAKES_OBJECT;
    std::string cmd = "cd '" + dir + "/c' && sh '" + ZELV_DIST_DIR +
                      "/internal/c/program_build.sh' sh ./cc -O2 vxx3.cpp -o out >'" + dir + "/log' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << read_file(dir + "/log");
    std::string calls = read_file(dir + "/calls");
    for (const auto &e : k.expected) {
      std::string unit = e.first == "vxx3.cpp" ? "vxx3.cpp" : "../temp3/" + e.first;
      std::string line = k.parts ? "-O2" + e.second + " -c " + unit + " -o " : "-O2 vxx3.cpp -o out" + e.second + "\n";
      EXPECT_NE(calls.find(line), std::string::npos) << line << "\n" << calls;
    }
    EXPECT_TRUE(remove_folder(dir));
  }
}

// With more units than cores the runner starts the largest first and the next as
// soon as any unit is done. Here every other unit waits (at most 10 s) until the
// largest, listed last, has started, and the largest waits for the smallest,
// which can start only when a slot frees while the largest runs.
TEST(InstallTree, ProgramBuildStartsTheLargestFirstAndTheNextWhenAnyEnds) {
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  ASSERT_GT(cores, 0);
  size_t parts = (size_t)cores + 1;  // with the shell, two units more than cores
  std::string dir = build_folder("program_order", std::string(parts * 50 + 25, 'x'));
  ASSERT_FALSE(dir.empty());
  std::string list;
  for (size_t k = 1; k <= parts; k++) {
    list += "part" + std::to_string(k) + ".cpp\n";
    std::ofstream(dir + "/temp3/part" + std::to_string(k) + ".txt") << std::string(k * 100, 'x');
  }
  std::ofstream(dir + "/temp3/parts.txt") << list;
  // Waits for a file of dir, or notes "late".
  auto waitfor = [&](const std::string &file) {
    return "  i=0; while [ ! -f '" + dir + "/" + file + "' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n" +
           "  [ -f '" + dir + "/" + file + "' ] || echo \"$unit\" >>'" + dir + "/late'\n";
  };
  std::ofstream(dir + "/c/cc") << "#!/bin/sh\nfor a do case $a in *.cpp) unit=$a;; esac; done\n"
                               << "case $unit in\n'')  ;;\n*/part" << parts << ".cpp)\n  : >'" << dir << "/largest'\n"
                               << waitfor("smallest") << "  ;;\n*)\n"
                               << "  case $unit in */part1.cpp) : >'" << dir << "/smallest';; esac\n"
                               << waitfor("largest") << "  ;;\nesac\n"
                               << MAKES_OBJECT;
  std::string cmd = "cd '" + dir + "/c' && sh '" + ZELV_DIST_DIR +
                    "/internal/c/program_build.sh' sh ./cc vxx3.cpp -o out >'" + dir + "/log' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << read_file(dir + "/log");
  EXPECT_FALSE(exists(dir + "/late")) << "waited in vain: " << read_file(dir + "/late");
  EXPECT_TRUE(exists(dir + "/c/out"));
  EXPECT_TRUE(remove_folder(dir));
}

// The runner starts as many compiles at once as the cores the process may use:
// held to one core (taskset), it compiles the shell and four parts one at a time.
// Each compile holds a folder as its mark for a while; a second compile that
// finds the mark taken notes the overlap.
TEST(InstallTree, ProgramBuildRunsOneCompileAtATimeOnOneCore) {
  if (std::system("command -v taskset >/dev/null 2>&1") != 0) GTEST_SKIP() << "taskset is not installed";
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  int cpu = 0;
  while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &allowed)) cpu++;
  ASSERT_LT(cpu, CPU_SETSIZE);
  std::string dir = build_folder("program_cores", "x\n");
  ASSERT_FALSE(dir.empty());
  std::string list;
  for (int k = 1; k <= 4; k++) {
    list += "part" + std::to_string(k) + ".cpp\n";
    std::ofstream(dir + "/temp3/part" + std::to_string(k) + ".txt") << std::string(100, 'x');
  }
  std::ofstream(dir + "/temp3/parts.txt") << list;
  std::ofstream(dir + "/c/cc") << "#!/bin/sh\ncase \" $* \" in *' -c '*)\n"
                               << "  mkdir '" << dir << "/busy' 2>/dev/null || echo \"$*\" >>'" << dir << "/overlap'\n"
                               << "  sleep 0.3; rmdir '" << dir << "/busy' 2>/dev/null;;\nesac\n"
                               << MAKES_OBJECT;
  std::string cmd = "cd '" + dir + "/c' && taskset -c " + std::to_string(cpu) + " sh '" + ZELV_DIST_DIR +
                    "/internal/c/program_build.sh' sh ./cc vxx3.cpp -o out >'" + dir + "/log' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << read_file(dir + "/log");
  EXPECT_FALSE(exists(dir + "/overlap")) << "compiled at once: " << read_file(dir + "/overlap");
  EXPECT_TRUE(exists(dir + "/c/out"));
  EXPECT_TRUE(remove_folder(dir));
}

// A built program names SDL among the libraries it needs, but none of those the
// runtime loads at their first use (sound, connections, TrueType, image files,
// XTest), whatever statements it uses.
TEST(InstallTree, BuiltProgramsNeedNoLibraryLoadedOnDemand) {
  std::string copy = installation_copy("install_needed");
  ASSERT_FALSE(copy.empty());
  std::ofstream(copy + "/plain.bas") << "PRINT 6 * 7\nSYSTEM\n";
  std::ofstream(copy + "/media.bas") << "h& = _SNDOPEN(\"a.wav\")\nf& = _LOADFONT(\"a.ttf\", 16)\n"
                                        "i& = _LOADIMAGE(\"a.png\")\nc& = _OPENCLIENT(\"TCP/IP:1:localhost\")\n"
                                        "SYSTEM\n";
  for (const char *name : {"plain", "media"}) {
    SCOPED_TRACE(name);
    std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=/dev/null ";
    std::string cmd = "cd '" + copy + "' && " + env + "./zelv -c " + name + ".bas >/dev/null 2>&1 && readelf -d " +
                      name + " > " + name + ".needed";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string needed = read_file(copy + "/" + name + ".needed");
    EXPECT_NE(needed.find("[libSDL-1.2.so"), std::string::npos) << needed;
    for (const char *lib : {"libSDL_mixer", "libSDL_net", "libSDL_ttf", "libSDL_image", "libXtst"})
      EXPECT_EQ(needed.find(lib), std::string::npos) << lib << "\n" << needed;
  }
  EXPECT_TRUE(remove_folder(copy));
}

// A unit above the runner's bounds builds with the precompiled header of its
// level: at -Og with the header of the line's flags (the main module, which loops
// once, so that it is not straight-line code), at -O0 with the one made for that
// level, not from the header itself.
TEST(InstallTree, LargeProgramBuildsWithThePrecompiledHeaderOfItsLevel) {
  struct {
    int rows;
    size_t above;
    const char *header;
  } cases[] = {{150, 16000, "! runtime/program.h.gch"}, {500, 100000, "! ./runtime/program_large.h.gch"}};
  std::string copy = installation_copy("install_large");
  ASSERT_FALSE(copy.empty());
  std::string template_path = copy + "/internal/c/makeline_lnx.txt";
  std::string line = read_file(template_path);
  size_t at = line.find(" -w ");
  ASSERT_NE(at, std::string::npos) << line;
  line.replace(at, 4, " -H -Winvalid-pch ");
  unlink(template_path.c_str());
  std::ofstream(template_path) << line;
  for (const auto &k : cases) {
    SCOPED_TRACE(k.rows);
    {
      // The larger one in a SUB, one statement that is a unit of its own past the
      // second bound (the cut of a long routine splits it only between statements).
      std::ofstream program(copy + "/large.bas");
      bool sub = k.above == 100000;
      if (sub) {
        program << "rows\nSYSTEM\nSUB rows\nDIM a$(9, 9)\nPRINT ";
        for (int i = 0; i < k.rows; i++) program << (i ? "; " : "") << "a$(" << i % 10 << ", " << i / 10 % 10 << ")";
        program << "\nPRINT \"row " << k.rows - 1 << "\"\nEND SUB\n";
      } else {
        program << "FOR k = 1 TO 1\n";
        for (int i = 0; i < k.rows; i++) program << "PRINT \"row " << i << "\"; " << i << " * 2; LEFT$(\"abc\", 2)\n";
        program << "NEXT k\nSYSTEM\n";
      }
    }
    std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=";
    std::string cmd = "cd '" + copy + "' && " + env + "/dev/null ./zelv -c large.bas >/dev/null 2>&1 && " + env +
                      "large.out ./large >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    // Above the bound: the main module, or the main module and the parts it was
    // cut into.
    off_t size = 0;
    struct stat st;
    ASSERT_EQ(stat((copy + "/internal/temp/main.txt").c_str(), &st), 0);
    size += st.st_size;
    std::string parts = read_file(copy + "/internal/temp/parts.txt");
    for (int n = 1; parts.find("part" + std::to_string(n) + ".cpp") != std::string::npos; n++) {
      ASSERT_EQ(stat((copy + "/internal/temp/part" + std::to_string(n) + ".txt").c_str(), &st), 0);
      size += st.st_size;
    }
    EXPECT_GT(size, k.above);
    std::string log = read_file(copy + "/internal/temp/build.log");
    EXPECT_NE(log.find(k.header), std::string::npos) << log.substr(0, 2000);
    EXPECT_EQ(log.find("warning"), std::string::npos) << log.substr(0, 2000);
    EXPECT_NE(read_file(copy + "/large.out").find("row " + std::to_string(k.rows - 1)), std::string::npos);
  }
  EXPECT_TRUE(remove_folder(copy));
}
