// The C++ build: the build-line texts of every tag, the rebuild scripts, and real
// builds of hand-written fragments against a copy of the installation's internal/c.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <algorithm>
#include <map>
#include <set>
#include <cstdio>
#include "main_test.h"
#include "tests/support/kept_folder.h"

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
    ASSERT_TRUE(link_runtime(dir + "/internal/c"));
    compiler.mainmodule.buildtempfolder = "../temp/";
    compiler.mainmodule.outputname = "prog";
    for (const char *f :
         {"global.txt", "regsf.txt", "clear.txt", "ontimer.txt", "onkey.txt", "onstrig.txt", "chain.txt",
          "inpchain.txt", "ontimerj.txt", "onkeyj.txt", "onstrigj.txt", "maindata.txt", "runline.txt"})
      write_file(std::string("internal/temp/") + f, "");
    write_file("internal/temp/mainerr.txt", "if (error_occurred){ error_occurred=0;\nexit(99);\n}\n");
    write_file("internal/temp/global.txt", "ptrszint data_size=0;\nuint8 *data=(uint8*)calloc(1,1);\n");
  }
  // The build of the files written into the temporary folder, kept as a compile keeps them.
  void build() {
    keepfolder(compiler.kept, compiler.mainmodule.tempfolder);
    runcppbuild();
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
  build();
  ASSERT_EQ(compiler.build.buildfailed, 0) << read_file("internal/temp/build.log");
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
  compiler.pass.databytecount = 3;
  write_file("internal/temp/data.bin", std::string("XYZ") + '\0');
  write_file("internal/temp/global.txt",
             "ptrszint data_size=3;\nextern \"C\"{\nextern char *_binary____temp_data_bin_start;\n}\n"
             "uint8 *data=(uint8*)&_binary____temp_data_bin_start;\n");
  mainstatements("vxs_print(vxs_new_txt_len((const char*)data+1,2),1);");
  build();
  ASSERT_EQ(compiler.build.buildfailed, 0) << read_file("internal/temp/build.log");
  EXPECT_GT(size("internal/temp/data.o"), 0);
  EXPECT_EQ(runprogram().substr(0, 3), "YZ\n");
}

TEST_F(CppBuildTest, FailedBuildKeepsTheOldExecutableAndLogs) {
  write_file("prog", "old");
  mainstatements("this is not C++;");
  build();
  EXPECT_EQ(compiler.build.buildfailed, 1);
  EXPECT_EQ(read_file("prog"), "old");
  EXPECT_EQ(size("prog.build1"), -1);
  EXPECT_NE(read_file("internal/temp/build.log").find("error"), std::string::npos);
  EXPECT_NE(buildfailedtext().find("C++ Compilation failed"), std::string::npos);
  EXPECT_NE(buildfailedtext().find("build.log"), std::string::npos);
  char buf[4096];
  std::string here = getcwd(buf, sizeof buf) ? buf : "";
  EXPECT_EQ(here, dir);  // the compiler's folder never changes
}

// A large main.txt (comment lines fill it past the bound) whose three routines each
// print their name and count in a shared global, with one line replaced by text
// that is not C++ in the main module or in one of the routines.
TEST_F(CppBuildTest, LargeProgramBuildsInPartsAndAFailedPartFailsTheBuild) {
  const std::string filler = "// " + std::string(200, 'x') + "\n";
  auto fill = [&](int lines) {
    std::string t;
    for (int i = 0; i < lines; i++) t += filler;
    return t;
  };
  struct {
    const char *broken;  // "": none; "main" or the routine's name
    const char *named;   // what the log names
  } cases[] = {{"", ""}, {"main", "main.txt"}, {"SUB_A", "part1.txt"}, {"SUB_C", "part"}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.broken);
    std::string bad = "this is not C++;\n";
    write_file("prog", "old");
    write_file("internal/temp/global.txt",
               recordedglobals({{GlobalKind::Variable, "ptrszint data_size", "0"},
                                {GlobalKind::Variable, "uint8 *data", "(uint8*)calloc(1,1)"},
                                {GlobalKind::Variable, "int32 *__LONG_COUNT", "NULL"},
                                {GlobalKind::Static, "int64 shellonly", "0"}}));
    write_file("internal/temp/regsf.txt", "void SUB_A();\nvoid SUB_B();\nvoid SUB_C();\n");
    std::string main = "S_0:;\n__LONG_COUNT=(int32*)malloc(4);\n*__LONG_COUNT=0;\n" + fill(520) +
                       (std::string(k.broken) == "main" ? bad : "") +
                       "SUB_A();\nSUB_B();\nSUB_C();\nclose_program=1;\nend();\nreturn NULL;\n}\n";
    for (std::string r : {"SUB_A", "SUB_B", "SUB_C"}) {
      main += "void " + r + "(){\nZELV_STATEMENT_LOCALS;\n" + fill(500) + (r == k.broken ? bad : "") +
              "*__LONG_COUNT+=1;\nvxs_print(vxs_add(vxs_new_txt(\"" + r + "\"),vxs_str(*__LONG_COUNT)),1);\n}\n";
    }
    write_file("internal/temp/main.txt", main);
    compiler.routines.routines = {routinerecord("void", "SUB_A"), routinerecord("void", "SUB_B"),
                                  routinerecord("void", "SUB_C")};
    build();
    std::string log = read_file("internal/temp/build.log");
    int32 parts = 3;  // each routine past PART_MAX_BYTES
    std::string list = read_file("internal/temp/parts.txt");
    int32 listed = (int32)std::count(list.begin(), list.end(), '\n') - (list.find("shell.o\n") != std::string::npos);
    EXPECT_EQ(listed, parts) << list;
    if (!*k.broken) {
      ASSERT_EQ(compiler.build.buildfailed, 0) << log;
      EXPECT_EQ(runprogram().substr(0, 24), "SUB_A 1\nSUB_B 2\nSUB_C 3\n");
      continue;
    }
    EXPECT_EQ(compiler.build.buildfailed, 1) << log;
    EXPECT_EQ(read_file("prog"), "old");
    EXPECT_EQ(size("prog.build1"), -1);
    EXPECT_NE(log.find("error"), std::string::npos) << log;
    EXPECT_NE(log.find(k.named), std::string::npos) << log;
  }
}

// Six routines of about 26,000 bytes, built in parts: built again unchanged, every
// unit's object comes from the cache; after an edit of one routine only its part
// is compiled; an entry that is damaged, cut short or holds another key's object
// is compiled again, never linked.
// The generated files of a program whose main module calls `count` routines of
// about 26,000 bytes, each printing its name (the third `third`).
void routinesprogram(const std::string &third, int count = 6) {
  const std::string filler = "// " + std::string(200, 'x') + "\n";
  std::string prototypes, main = "S_0:;\n", routines;
  compiler.routines.routines.clear();
  for (int r = 1; r <= count; r++) {
    std::string name = "SUB_" + std::to_string(r);
    compiler.routines.routines.push_back(routinerecord("void", name));
    prototypes += "void " + name + "();\n";
    main += name + "();\n";
    routines += "void " + name + "(){\nZELV_STATEMENT_LOCALS;\n";
    for (int i = 0; i < 130; i++) routines += filler;
    routines += "vxs_print(vxs_new_txt(\"" + (r == 3 ? third : name) + "\"),1);\n}\n";
  }
  write_file("internal/temp/global.txt", recordedglobals({{GlobalKind::Variable, "ptrszint data_size", "0"}}));
  write_file("internal/temp/regsf.txt", prototypes);
  write_file("internal/temp/main.txt", main + "close_program=1;\nend();\nreturn NULL;\n}\n" + routines);
}

TEST_F(CppBuildTest, PartsAreBuiltOnceAndAnUnsoundEntryIsBuiltAgain) {
  auto program = [](const std::string &third) { routinesprogram(third); };
  auto entries = [] {
    std::vector<std::string> names;
    if (DIR *d = opendir(OBJECT_CACHE_FOLDER)) {
      while (dirent *e = readdir(d))
        if (std::string(e->d_name).find(".obj") != std::string::npos)
          names.push_back(OBJECT_CACHE_FOLDER + std::string(e->d_name));
      closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  // Each entry's object with one byte changed; cut short; each entry holding the next one's.
  auto flip = [](const std::vector<std::string> &names) {
    for (const std::string &n : names) {
      std::string t = read_file(n);
      t[t.size() - 100] ^= 1;
      write_file(n, t);
    }
  };
  auto cut = [](const std::vector<std::string> &names) {
    for (const std::string &n : names) {
      std::string t = read_file(n);
      write_file(n, t.substr(0, t.size() / 2));
    }
  };
  auto swap = [](const std::vector<std::string> &names) {
    std::vector<std::string> texts;
    for (const std::string &n : names) texts.push_back(read_file(n));
    for (size_t i = 0; i < names.size(); i++) write_file(names[i], texts[(i + 1) % texts.size()]);
  };
  struct {
    const char *what, *third;
    void (*spoil)(const std::vector<std::string> &);
    int compiled;  // units compiled: -1 all of them
    size_t stale;  // entries beside those of the units: the edited routine's old part
  } cases[] = {
      {"first build", "SUB_3", nullptr, -1, 0},
      {"unchanged", "SUB_3", nullptr, 0, 0},
      {"one routine edited", "SUB_3 edited", nullptr, 1, 1},
      {"damaged", "SUB_3 edited", flip, -1, 1},
      {"cut short", "SUB_3 edited", cut, -1, 1},
      {"another key's", "SUB_3 edited", swap, -1, 1},
  };
  size_t units = 0;
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    if (k.spoil) k.spoil(entries());
    program(k.third);
    std::remove("prog");  // else an unchanged program is current
    build();
    ASSERT_EQ(compiler.build.buildfailed, 0) << read_file("internal/temp/build.log");
    std::string list = read_file("internal/temp/parts.txt");
    int cpp = 0, objects = 0;
    for (size_t at = 0; (at = list.find(".cpp\n", at)) != std::string::npos; at++) cpp++;
    for (size_t at = 0; (at = list.find(".o\n", at)) != std::string::npos; at++) objects++;
    bool shell = list.find("shell.o\n") == std::string::npos;  // the shell compiled
    if (!units) units = cpp + 1;
    EXPECT_GE(units, 4u) << list;
    EXPECT_EQ(cpp + shell, k.compiled < 0 ? (int)units : k.compiled) << list;
    EXPECT_EQ((size_t)(cpp + objects + (shell ? 1 : 0)), units) << list;
    EXPECT_EQ(runprogram().substr(0, 36 + (std::string(k.third).size() - 5)),
              "SUB_1\nSUB_2\n" + std::string(k.third) + "\nSUB_4\nSUB_5\nSUB_6\n");
    // Each unit compiled is kept; an unsound entry was removed first.
    EXPECT_EQ(entries().size(), units + k.stale);
  }
}

// A build in parts after an edit rewrites the files of the parts that changed
// alone (the others keep theirs, and their time); a split into fewer parts, or
// none, leaves no file of a part that is gone, and the program runs as it is.
TEST_F(CppBuildTest, AnEditRewritesOnlyThePartsThatChanged) {
  auto partfiles = [] {
    std::map<std::string, long long> files;  // name: time of the last change
    if (DIR *d = opendir("internal/temp")) {
      while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        struct stat st;
        bool numbered = n.compare(0, 4, "part") == 0 && n.size() > 4 && n[4] >= '0' && n[4] <= '9';
        if ((numbered || n.compare(0, 10, "linebases.") == 0) && stat(("internal/temp/" + n).c_str(), &st) == 0)
          files[n] = (long long)st.st_mtim.tv_sec;
      }
      closedir(d);
    }
    return files;
  };
  struct {
    const char *what, *third;
    int routines;
    bool rewritesall;  // every part's files are new
  } cases[] = {
      {"first build", "SUB_3", 6, true},
      {"one routine edited", "SUB_3 edited", 6, false},
      {"fewer routines", "SUB_3", 3, false},
      {"one unit", "SUB_3", 0, false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    // Every file of the last build made old, so that a rewritten one shows.
    for (const auto &f : partfiles()) {
      struct timespec old[2] = {{1000000, 0}, {1000000, 0}};
      utimensat(AT_FDCWD, ("internal/temp/" + f.first).c_str(), old, 0);
    }
    if (k.routines) routinesprogram(k.third, k.routines);
    else mainstatements("vxs_print(vxs_new_txt(\"alone\"),1);");
    std::remove("prog");
    build();
    ASSERT_EQ(compiler.build.buildfailed, 0) << read_file("internal/temp/build.log");
    std::string expected = k.routines ? "SUB_1\nSUB_2\n" + std::string(k.third) + "\n" : "alone\n";
    EXPECT_EQ(runprogram().substr(0, expected.size()), expected);
    // The parts on disk are those of the list, each with its source and object.
    std::string list = read_file("internal/temp/parts.txt");
    std::set<std::string> listed;
    for (size_t at = 0, end; (end = list.find('\n', at)) != std::string::npos; at = end + 1) {
      std::string n = list.substr(at, end - at);
      if (n.compare(0, 4, "part") == 0) listed.insert(n.substr(0, n.rfind('.')));
    }
    EXPECT_EQ(listed.empty(), k.routines == 0) << list;
    int rewritten = 0, kept = 0;
    for (const auto &f : partfiles()) {
      std::string stem = f.first.substr(0, f.first.find('.'));
      EXPECT_TRUE(listed.count(stem)) << f.first << " of a part that is gone";
      if (f.first.find(".txt") == std::string::npos) continue;
      (f.second == 1000000 ? kept : rewritten)++;
    }
    if (k.rewritesall) {
      EXPECT_EQ(kept, 0);
    } else if (k.routines == 6) {
      EXPECT_TRUE(kept > 0 && rewritten > 0) << kept << " kept, " << rewritten << " rewritten";
    }
  }
}

// A unit's key follows its text and every file it includes, nested ones and those
// of the tool folder too, by the name as included: the same texts in another
// folder give the same key. Keys of several units at once equal their keys one by
// one, though they share the files they include.
TEST(UnitKey, FollowsTheTextOfEveryIncludedFile) {
  ScratchFolder scratch;
  ASSERT_TRUE(scratch.enter("unitkey"));
  for (const char *d : {"c", "c/runtime", "t1", "t2"}) mkdir(d, 0777);
  auto files = [](const std::string &t, const std::string &part, const std::string &data, const std::string &rt) {
    write_file(t + "/part1.cpp", "#include \"runtime/program.h\"\n#include \"part1.txt\"\n" + part);
    write_file(t + "/part1.txt", "#include \"data1.txt\"\nx();\n");
    write_file(t + "/data1.txt", data);
    write_file(t + "/part2.cpp", "#include \"runtime/program.h\"\n#include \"data1.txt\"\n");
    write_file("c/runtime/program.h", "#include \"runtime/base.h\"\n");
    write_file("c/runtime/base.h", rt);
  };
  const std::string line = "g++ -O2 vxx.cpp -o ";
  files("t1", "", "int a;", "int b;");
  files("t2", "", "int a;", "int b;");
  std::string first = unitkey(line, "t1/part1.cpp", "c");
  EXPECT_EQ(unitkey(line, "t2/part1.cpp", "c"), first);
  EXPECT_NE(unitkey(line, "t1/part2.cpp", "c"), first);
  EXPECT_NE(unitkey("g++ -O1 vxx.cpp -o ", "t1/part1.cpp", "c"), first);
  EXPECT_EQ(unitkeys(line, {"t1/part1.cpp", "t1/part2.cpp", "t2/part1.cpp"}, "c"),
            (std::vector<std::string>{first, unitkey(line, "t1/part2.cpp", "c"), first}));
  struct {
    const char *what, *part, *data, *rt;
  } changes[] = {{"the unit", "y();\n", "int a;", "int b;"},
                 {"a nested include", "", "int a, c;", "int b;"},
                 {"a header of the tool folder", "", "int a;", "int b, d;"}};
  for (const auto &c : changes) {
    SCOPED_TRACE(c.what);
    files("t1", c.part, c.data, c.rt);
    EXPECT_NE(unitkey(line, "t1/part1.cpp", "c"), first);
    files("t1", "", "int a;", "int b;");
    EXPECT_EQ(unitkey(line, "t1/part1.cpp", "c"), first);
  }
}

// The key of the whole build follows what the build reads outside the temporary
// folder: a header that a generated file includes by its full path, an object
// named by its full path, a library of a -L folder, and the g++ that the PATH
// finds; a file that the line does not name does not count.
TEST(BuildKey, FollowsEveryInputOfTheBuild) {
  ScratchFolder scratch;
  ASSERT_TRUE(scratch.enter("buildkey"));
  for (const char *d : {"c", "t", "lib", "bin"}) mkdir(d, 0777);
  std::string here = scratch.path();
  write_file("c/vxx.cpp", "shell");
  write_file("t/main.txt", "x();\n");
  write_file("t/regsf.txt", "#include \"" + here + "/lib/helper.h\"\n");
  write_file("lib/helper.h", "int a;");
  write_file("lib/libown.o", "object");
  write_file("lib/libfoo.a", "archive");
  write_file("lib/other.o", "other");
  write_file("bin/g++", "#!/bin/sh\n");
  chmod("bin/g++", 0755);
  const char *oldpath = getenv("PATH");
  std::string saved = oldpath ? oldpath : "";
  setenv("PATH", (here + "/bin:" + saved).c_str(), 1);
  std::string line = "g++ -O2 vxx.cpp " + here + "/lib/libown.o -L" + here + "/lib -lfoo -o ";
  auto key = [&] {
    KeptFolder generated("t/");
    return buildfingerprint(line, generated.files, "c");
  };
  EXPECT_EQ(key(), key());
  struct {
    const char *what, *file, *text;
    bool counts;
  } changes[] = {{"an included header", "lib/helper.h", "int b;", true},
                 {"an object by its full path", "lib/libown.o", "object 2", true},
                 {"a library of a -L folder", "lib/libfoo.a", "archive 2", true},
                 {"the toolchain", "bin/g++", "#!/bin/sh\n# 13\n", true},
                 {"a file that the line does not name", "lib/other.o", "other 2", false}};
  for (const auto &c : changes) {
    SCOPED_TRACE(c.what);
    std::string before = key();
    write_file(c.file, c.text);
    EXPECT_EQ(key() != before, c.counts);
  }
  setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(scratch.leave());
}

// The cache keeps its most recently used entries within its bound; a key's entry
// gives back the object kept under it.
TEST_F(CppBuildTest, ObjectCacheKeepsItsBound) {
  std::string folder = "cache/";
  for (const char *k : {"a", "b", "c"}) {
    write_file("object", std::string(1000, *k));
    keepobject(folder, k, "object", 2500);
    struct timespec pause = {0, 20000000};
    nanosleep(&pause, nullptr);
    if (*k == 'b') {
      EXPECT_TRUE(cachedobject(folder, "a", "out"));  // a used after b
      EXPECT_EQ(read_file("out"), std::string(1000, 'a'));
      nanosleep(&pause, nullptr);
    }
  }
  EXPECT_TRUE(cachedobject(folder, "a", "out"));
  EXPECT_FALSE(cachedobject(folder, "b", "out"));  // the least recently used
  EXPECT_TRUE(cachedobject(folder, "c", "out"));
  EXPECT_EQ(read_file("out"), std::string(1000, 'c'));
  EXPECT_FALSE(cachedobject(folder, "d", "out"));
}

// The build script lowers the level above the same size of main.txt at which the
// compiler splits a program into parts.
TEST(BuildParts, TheScriptLowersTheLevelAtTheBoundOfTheParts) {
  std::string script = read_file(std::string(ZELV_SOURCE_DIR) + "/internal/c/program_build.sh");
  EXPECT_NE(script.find("\nlimit=" + std::to_string(LARGE_MAIN_BYTES) + "\n"), std::string::npos);
}

// The cut into parts follows the routines alone: each part but the last holds
// PART_MIN_BYTES or more, none more than PART_MAX_BYTES but by its last routine, and
// an edit that changes the size of one routine leaves every part before it as
// it was and changes at most three parts from it on.
TEST(BuildParts, PartsFollowTheRoutinesAlone) {
  struct {
    const char *what;
    size_t routines, least, most;
  } cases[] = {
      {"small routines", 300, 500, 3000},
      {"routines of a part's size", 120, 8000, 30000},
      {"large routines", 40, 50000, 90000},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<size_t> sizes;
    std::vector<std::string> heads;
    unsigned seed = 7;
    for (size_t i = 0; i < k.routines; i++) {
      seed = seed * 1103515245u + 12345u;
      sizes.push_back(k.least + (seed >> 8) % (k.most - k.least));
      heads.push_back("void SUB_WORK" + std::to_string(i) + "(int32*_SUB_WORK" + std::to_string(i) + "_LONG_N){");
    }
    std::vector<size_t> bounds = partbounds(sizes, heads);
    ASSERT_GE(bounds.size(), 3u);
    EXPECT_EQ(bounds.front(), 0u);
    EXPECT_EQ(bounds.back(), sizes.size());
    for (size_t p = 0; p + 1 < bounds.size(); p++) {
      size_t bytes = 0;
      for (size_t i = bounds[p]; i < bounds[p + 1]; i++) bytes += sizes[i];
      if (p + 2 < bounds.size()) {
        EXPECT_GE(bytes, PART_MIN_BYTES) << "part " << p;
      }
      EXPECT_LT(bytes - sizes[bounds[p + 1] - 1], PART_MAX_BYTES) << "part " << p;
    }
    auto parts = [](const std::vector<size_t> &b) {
      std::set<std::pair<size_t, size_t>> s;
      for (size_t p = 0; p + 1 < b.size(); p++) s.insert({b[p], b[p + 1]});
      return s;
    };
    for (size_t edited = 0; edited < sizes.size(); edited += 7)
      for (long change : {-400L, 3000L, 25000L}) {
        std::vector<size_t> after = sizes;
        after[edited] = (size_t)std::max(100L, (long)after[edited] + change);
        std::vector<size_t> moved = partbounds(after, heads);
        std::set<std::pair<size_t, size_t>> was = parts(bounds), now = parts(moved), gone;
        for (const auto &part : was)
          if (!now.count(part)) gone.insert(part);
        EXPECT_LE(gone.size(), 3u) << "routine " << edited << " changed by " << change;
        for (const auto &part : gone) EXPECT_GT(part.second, edited) << "routine " << edited;
      }
  }
  EXPECT_EQ(partbounds({}, {}), std::vector<size_t>{0});
  EXPECT_EQ(partbounds({10}, {"void SUB_A(){"}), (std::vector<size_t>{0, 1}));
}

// The pure steps of the split: the extern form of each kind of file-level line
// as its writer records it, the prototypes that allow parts, where routines
// start, and balanced parts.
TEST(BuildParts, ExternFormsOfTheGlobals) {
  struct {
    GlobalKind kind;
    const char *text, *initialiser, *line, *extern_form;
  } cases[] = {
      {GlobalKind::Variable, "int32 *__LONG_G", "NULL", "int32 *__LONG_G=NULL;", "extern int32 *__LONG_G;\n"},
      {GlobalKind::Variable, "uint8 inline_data[]", "{1,2,3,0}", "uint8 inline_data[]={1,2,3,0};",
       "extern uint8 inline_data[];\n"},
      {GlobalKind::Variable, "int32 counter", "", "int32 counter;", "extern int32 counter;\n"},
      {GlobalKind::Variable, "uint8 *data", "(uint8*)&_binary____temp_data_bin_start",
       "uint8 *data=(uint8*)&_binary____temp_data_bin_start;", "extern uint8 *data;\n"},
      {GlobalKind::Repeated, "extern \"C\"{", "", "extern \"C\"{", "extern \"C\"{\n"},
      {GlobalKind::Repeated, "}", "", "}", "}\n"},
      {GlobalKind::Static, "uint8 *chainarraybuf1", "(uint8*)malloc(1)",
       "static uint8 *chainarraybuf1=(uint8*)malloc(1);", ""},
  };
  GlobalRecords records;
  std::vector<std::string> lines;
  std::string all;
  for (const auto &k : cases) {
    SCOPED_TRACE(k.line);
    EXPECT_EQ(globalline(k.kind, k.text, k.initialiser), k.line);
    GlobalRecords one;
    recordglobal(one, k.kind, k.text, k.initialiser);
    recordglobal(records, k.kind, k.text, k.initialiser);
    std::string header = "old";
    EXPECT_TRUE(externdeclarations({"", k.line}, one, header));
    EXPECT_EQ(header, k.extern_form);
    lines.push_back(k.line);
    all += k.extern_form;
  }
  std::string header;
  EXPECT_TRUE(externdeclarations(lines, records, header));
  EXPECT_EQ(header, all);
  // A line that no writer recorded, whatever it says, keeps the program in one
  // unit; so does a recorded declaration written otherwise.
  for (const char *stray : {"int32 stray=0;", "int32 *__LONG_G = NULL;", "void helper(){", "#include \"x.h\""}) {
    std::vector<std::string> with = lines;
    with.insert(with.begin() + 2, stray);
    EXPECT_FALSE(externdeclarations(with, records, header)) << stray;
  }
}

// Each line of regsf.txt is a routine's prototype or one that a library block
// recorded as declaring alone.
TEST(BuildParts, PrototypesThatAllowParts) {
  RoutineRecords records;
  records.routines = {routinerecord("void", "SUB_FOO", {{"int16", "_SUB_FOO_INTEGER_N"}}),
                      routinerecord("int32", "FUNC_BAR", {{"int32", "_FUNC_BAR_LONG_X"}})};
  records.libraryprototypes = {"typedef int32 CUSTOMCALL_F(int32);", "int32 add(int32,int32);"};
  struct {
    std::vector<std::string> lines;
    bool allowed;
  } cases[] = {
      {{}, true},
      {{"void SUB_FOO(int16*_SUB_FOO_INTEGER_N);", "", "int32 FUNC_BAR(int32*_FUNC_BAR_LONG_X);"}, true},
      {{"typedef int32 CUSTOMCALL_F(int32);", "int32 add(int32,int32);"}, true},
      {{"void SUB_FOO(int16*_SUB_FOO_INTEGER_N);", "#include \"../../helper.h\""}, false},
      {{"#include <dlfcn.h>", "void *DLL_lib=NULL;"}, false},
      {{"DLLCALL_F F=NULL;"}, false},
      {{"void SUB_OTHER();"}, false},
  };
  for (const auto &k : cases)
    EXPECT_EQ(prototypesallowparts(k.lines, records), k.allowed) << ::testing::PrintToString(k.lines);
}

TEST(BuildParts, RoutineStarts) {
  std::vector<std::string> main = {"S_0:;",
                                   "do{",
                                   "}while(r);",
                                   "}",
                                   "void SUB_A(int16*_SUB_A_INTEGER_N){",
                                   "ZELV_STATEMENT_LOCALS;",
                                   "if(x){",
                                   "ZELV_STATEMENT_LOCALS;",
                                   "}",
                                   "int32 FUNC_B(){",
                                   "ZELV_STATEMENT_LOCALS;",
                                   "}",
                                   "void SUB_UNKNOWN(){",
                                   "ZELV_STATEMENT_LOCALS;"};
  EXPECT_EQ(routinestarts(main, {"void SUB_A(int16*_SUB_A_INTEGER_N){", "int32 FUNC_B(){"}),
            (std::vector<size_t>{4, 9}));
  // The heads of the parts: routines whose frame is counted, and segments.
  RoutineRecords records;
  records.routines = {routinerecord("void", "SUB_A"), routinerecord("void", "SUB_B", {}, false),
                      routinerecord("int32", "vxmain_seg1")};
  records.routines.back().segment = true;
  records.routines.push_back(routinerecord("void", "SUB_A_byvalue", {}, false));
  records.routines.back().twin = true;
  EXPECT_EQ(partheads(records), (std::vector<std::string>{"void SUB_A(){", "int32 vxmain_seg1(){"}));
}

}  // namespace
