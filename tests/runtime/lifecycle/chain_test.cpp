// CHAIN: the reading of the target's name, the program command it becomes, and
// the hand-over file read by a started program, whole and damaged in each part.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "runtime/runtime.h"
#include "runtime/lifecycle/program_start.h"
#include "runtime/lifecycle/chain_names.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_path.h"
#include "tests/support/file_text.h"

namespace {

// Checks the stages of a CHAIN in turn: the split of the target's name, the path and arguments
// made from the program text, and the hand-over file read by a started process. The first two call
// the runtime directly with tables of cases. The process tests share ChainFile, whose SetUp puts
// the program in a new folder and has it save a real screen block; Records sets this block between
// a folder and COMMON records, and run() writes the bytes, starts the program on them and returns
// its report. The program reads its records by position, so chain_common_restore and Records must
// change together.
TEST(ChainName, SplitsSourceProgramAndFolder) {
  // The number of spaces in the expected program text matters. A name without an extension gets
  // ".exe" and a further space before its arguments, so "prog arg" gives two spaces, while
  // "prog.Bas x" has its extension replaced and keeps its single one.
  struct Case {
    const char *given, *folder, *source, *program;
  } cases[] = {
      {"prog", "", "prog.bas", "prog.exe"},
      {"prog arg", "", "prog.bas", "prog.exe  arg"},
      {"c:\\games\\prog.bas", "c:\\games\\", "prog.bas", "prog.exe"},
      {"c:/games/prog.bas", "c:\\games\\", "prog.bas", "prog.exe"},
      {"PROG.EXE", "", "PROG.bas", "PROG.EXE"},
      {"prog.Bas x", "", "prog.Bas", "prog.exe x"},
      {"dir\\prog arg", "dir\\", "prog.bas", "prog.exe  arg"},
      {"a:prog", "a:\\", "prog.bas", "prog.exe"},
      {"notes.txt", "", "notes.txt.bas", "notes.txt.exe"},
      {" x", "", " x.bas", " x.exe"},  // a space at the first character starts no arguments
  };
  for (const Case &c : cases) {
    chain_names n = chain_split_name(c.given);
    EXPECT_EQ(n.folder, c.folder) << c.given;
    EXPECT_EQ(n.source, c.source) << c.given;
    EXPECT_EQ(n.program, c.program) << c.given;
  }
}

// The cases fix these rules: ".exe" is dropped, backslashes become slashes, and "./" is put in
// front only when there is neither a folder nor a slash in the name. A run of spaces is one
// separator, so "prog.exe  arg" gives the single argument "arg" and no empty one.
TEST(ChainName, ProgramCommandOnLinux) {
  // The program names that CHAIN and RUN start: no ".exe", arguments as a list.
  struct Case {
    const char *text, *folder, *path;
    std::vector<std::string> args;
  } cases[] = {
      {"prog.exe", "", "./prog", {}},
      {"prog.exe  arg", "/work/", "/work/prog", {"arg"}},
      {"PROG.EXE a  b", "", "./PROG", {"a", "b"}},
      {"sub\\prog", "", "sub/prog", {}},
      {"prog.exe $(rm x);y", "", "./prog", {"$(rm", "x);y"}},  // no shell sees them
  };
  for (const Case &c : cases) {
    program_command p = program_command_split(c.text, c.folder);
    EXPECT_EQ(p.path, c.path) << c.text;
    EXPECT_EQ(p.args, c.args) << c.text;
  }
}

// A program whose COMMON list is an INTEGER, a STRING and a LONG array, saved and
// restored with the same calls and checks as generated code. "screen" writes its
// screen state to screen.bin; "read" reads its hand-over and reports.
const char chain_program_source[] = R"CPP(
#include "runtime/runtime.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static int16 number = -1;
static vxs *text = nullptr;
static int32 *values = nullptr;
static int64 value_count = 0;

void chain_common_save(int32 FF) {}
void chain_common_restore(int32 FF) {
  int32 tag = 0, dims = 0;
  int64 size = 0, lower = 0, upper = 0, count = 1;
  if (!chain_get_tag(FF, &tag)) return;
  if (tag == 1) {
    if (!chain_get(FF, &size, 8) || !chain_check_size(FF, size, 16) || !chain_get(FF, &number, 2)) return;
    if (!chain_get_tag(FF, &tag)) return;
  }
  if (tag == 1) {
    if (!chain_get(FF, &size, 8) || !chain_check_size(FF, size, -1)) return;
    vxs_set(text, vxs_new(size >> 3, 1));
    if (!chain_get(FF, text->chr, size >> 3) || !chain_get_tag(FF, &tag)) return;
  }
  if (tag == 2) {
    if (!chain_get_kind(FF, &tag, 3)) return;
    if (tag == 3) {
      if (!chain_get(FF, &size, 8) || !chain_check_size(FF, size, 32)) return;
      if (!chain_get(FF, &dims, 4) || !chain_check_dims(FF, dims, 1)) return;
      if (!chain_get(FF, &lower, 8) || !chain_get(FF, &upper, 8)) return;
      if (!chain_check_bounds(FF, lower, upper, &count, 4)) return;
      values = (int32 *)calloc(count, 4);
      value_count = count;
      if (!chain_get(FF, values, count * 4) || !chain_get_tag(FF, &tag)) return;
    }
  }
}

void *VXMAIN(void *) {
  const char *m = std::getenv("ZELV_TEST_MODE");
  std::string mode = m ? m : "";
  text = vxs_new(0, 0);
  if (mode == "screen") {
    vxg_screen(12, 0, 0, 0, 0, 1);
    vxs_print(vxs_new_txt("chained"), 1);
    int32 ff = func_freefile();
    vxs *name = vxs_new_txt("screen.bin");
    sub_open(name, OPEN_BINARY, 0, 0, ff, 0, 0);
    chain_screen_save(ff);
    sub_close(ff, 1);
  } else if (mode == "chain") {
    sub_chain(vxs_new_txt("no_such_target arg"));
    std::printf("error %d\n", (int)new_error);
    new_error = 0;
  } else {
    read_chain_state();
    char cwd[4096] = "";
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
    std::printf("error %d command [%s] number %d text [%.*s] values %lld first %d mode %d cwd %s\n",
                (int)new_error, command_line_text.c_str(), number, (int)text->len, (const char *)text->chr,
                (long long)value_count, value_count ? values[0] : 0, dest_image->screen_mode, cwd);
    new_error = 0;
  }
  std::fflush(stdout);
  close_program = 1;
  end();
}
)CPP";

// These two copy a number's bytes as they lie in memory, 4 or 8 of them, which is the form the
// program reads back with chain_get.
std::string i32(int32 v) { return std::string((const char *)&v, 4); }
std::string i64(int64 v) { return std::string((const char *)&v, 8); }

// The parts of a valid hand-over file, kept apart so that a test can replace or cut one and leave
// the rest valid. folder and screen stay empty until ChainFile::records() fills them.
struct Records {
  std::string folder, screen;
  // Tag 1, the size in bits, then the data: 16 bits are the two bytes 2a 00, which is 42. The
  // length 2 is passed because the string would otherwise stop at the zero byte.
  std::string number = i32(1) + i64(16) + std::string("\x2a\x00", 2);
  // The size is in bits here too: 8 * 5 = 40, which the program shifts right by 3 to get the 5
  // bytes of "hello".
  std::string text = i32(1) + i64(8 * 5) + "hello";
  // Tag 2, kind 3, 32 bits for an element, one dimension, bounds 3 to 5, then the data. The bounds
  // give 5 - 3 + 1 = 3 elements, which are 7, 8 and 9.
  std::string array = i32(2) + i32(3) + i64(32) + i32(1) + i64(3) + i64(5) + i32(7) + i32(8) + i32(9);
  std::string end = i32(0);
  std::string whole() const {
    return i32(512) + i32((int32)folder.size()) + folder + screen + number + text + array + end;
  }
};

class ChainFile : public ::testing::Test {
 protected:
  std::string exe, folder, screen;
  void SetUp() override {
    std::string log;
    std::string built = program_build("chain_program", chain_program_source, &log);
    ASSERT_FALSE(built.empty()) << log;
    folder = test_temp_path("run");
    std::string cmd = "rm -rf '" + folder + "' && mkdir -p '" + folder + "' && cp '" + built + "' '" + folder + "/'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    exe = folder + "/chain_program";
    // The screen block comes from the runtime's own chain_screen_save, so the tests need not spell
    // out its layout.
    program_run r = program_start(exe, {}, {"ZELV_TEST_MODE=screen"});
    ASSERT_EQ(r.code, 0) << r.err;
    screen = read_file(folder + "/screen.bin");
    // The damage cases cut and patch this block at offsets, so an empty or very short one stops
    // the test here.
    ASSERT_GT(screen.size(), 1000u);
  }
  Records records() {
    Records r;
    r.folder = folder;
    r.screen = screen;
    return r;
  }
  // Runs the program on the hand-over file with these bytes; its report line.
  std::string run(const std::string &bytes, const std::string &name = "chain512.tmp") {
    // The stream is a temporary that is closed at the end of this statement, so the whole file is
    // on disk before the program starts.
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    // The tag and file name go last, after an ordinary argument; the program must remove them and
    // keep "arg" as its command line.
    program_run r = program_start(exe, {"arg", std::string(chain_tag) + name}, {"ZELV_TEST_MODE=read"});
    EXPECT_EQ(r.code, 0) << r.err;  // ended normally, not by a signal
    struct stat st;
    // stat fails once the file is gone. This is checked in each run, so a refused file must be
    // deleted just like one that was read whole.
    EXPECT_NE(stat((folder + "/" + name).c_str(), &st), 0) << "the hand-over file is deleted";
    return r.out;
  }
};

TEST_F(ChainFile, WholeFileRestoresFolderScreenAndCommon) {
  Records r = records();
  // The root differs from the folder the program lies in, so "cwd /" in the report shows that the
  // folder record was really applied.
  r.folder = "/";
  std::string out = run(r.whole());
  EXPECT_EQ(out, "error 0 command [arg] number 42 text [hello] values 3 first 7 mode 12 cwd /\n");
}

TEST_F(ChainFile, DamagedFilesAreRefusedWithAnError) {
  const std::string page = i32(260);
  // The first match is taken as the start of a page record. The two page cases overwrite 4 bytes
  // at offset 8 from it and 8 bytes at offset 12 + 16 = 28, then go on right behind the patch, so
  // the block keeps its length and only the value is wrong.
  size_t first_page = screen.find(page);
  ASSERT_NE(first_page, std::string::npos);
  struct Case {
    const char *what;
    std::string bytes;
  };
  Records r = records();
  // A valid beginning with the real folder, so that the cases built on it fail at their own damage
  // and not earlier.
  std::string head = i32(512) + i32((int32)folder.size()) + folder;
  // Some values are chosen for the arithmetic. 8LL << 40 bits would be a string of 2^40 bytes; 13
  // bits are no whole number of bytes; bounds of -2^62 to 2^62 mean 2^63 + 1 elements, more than
  // an int64 can count. The cut array keeps 6 of its 12 data bytes.
  std::vector<Case> cases = {
      {"empty file", ""},
      {"wrong first tag", i32(999) + r.whole().substr(4)},
      {"folder length past the end", i32(512) + i32(2000000000) + "ab"},
      {"negative folder length", i32(512) + i32(-4) + folder},
      {"truncated folder", i32(512) + i32(50) + "ab"},
      {"unknown screen tag", head + i32(777)},
      {"truncated screen", head + screen.substr(0, screen.size() / 2)},
      {"page record of another layout",
       head + screen.substr(0, first_page + 8) + i32(3) + screen.substr(first_page + 12)},
      {"page of another width",
       head + screen.substr(0, first_page + 12 + 16) + i64(4000) + screen.substr(first_page + 12 + 24)},
      {"huge string length", head + screen + r.number + i32(1) + i64(8LL << 40) + "hello" + r.end},
      {"string length not whole bytes", head + screen + r.number + i32(1) + i64(13) + "hello" + r.end},
      {"wrong scalar size", head + screen + i32(1) + i64(64) + std::string(8, '\0') + r.end},
      {"record tag 7", head + screen + i32(7) + r.end},
      {"truncated array data", head + screen + r.number + r.text + r.array.substr(0, r.array.size() - 6)},
      {"array of two dimensions", head + screen + r.number + r.text + i32(2) + i32(3) + i64(32) + i32(2) + i64(0) +
                                      i64(1) + i64(0) + i64(1) + std::string(16, '\0') + r.end},
      {"huge array bounds", head + screen + r.number + r.text + i32(2) + i32(3) + i64(32) + i32(1) + i64(-(1LL << 62)) +
                                i64(1LL << 62) + r.end},
      {"array kind 9", head + screen + r.number + r.text + i32(2) + i32(9) + r.end},
  };
  for (const Case &c : cases) {
    std::string out = run(c.bytes);
    // The space after the 5 is part of the comparison, so that error 53 does not pass for error 5.
    EXPECT_EQ(out.substr(0, 8), "error 5 ") << c.what << ": " << out;
    // Even when the file is refused, its tag and name must be gone from the command line.
    EXPECT_NE(out.find("command [arg]"), std::string::npos) << c.what;
  }
}

TEST_F(ChainFile, ChainToAMissingProgramDeletesItsFile) {
  program_run r = program_start(exe, {}, {"ZELV_TEST_MODE=chain"});
  EXPECT_EQ(r.out.substr(0, 8), "error 53");
  std::string cmd = "ls '" + folder + "' | grep -c '^chain.*\\.tmp$' >/dev/null";
  // grep ends with a non-zero status when no line matches, so a non-zero result is the wanted one
  // here.
  EXPECT_NE(std::system(cmd.c_str()), 0) << "no hand-over file is left";
}

TEST_F(ChainFile, MissingFileIsError53) {
  program_run r = program_start(exe, {std::string(chain_tag) + "chain999.tmp"}, {"ZELV_TEST_MODE=read"});
  // The hand-over argument was the only one, so the command line left after its removal is empty.
  EXPECT_EQ(r.out.substr(0, 19), "error 53 command []");
}

// Each line misses the form of a hand-over argument in one way: too short, one character less,
// another extension, letters for the digits, or the full 32 characters with a different beginning.
TEST_F(ChainFile, OtherCommandLinesAreLeftAlone) {
  const std::string tag = chain_tag;
  std::vector<std::vector<std::string>> lines = {
      {"short.tmp"},
      {(tag + "chain512.tmp").substr(1)},  // 31 characters
      {tag + "chain512.tmq"},
      {tag + "chainABC.tmp"},
      {"(unique-tag:=/@*$+-]chain512.tmp"},
  };
  for (const auto &args : lines) {
    program_run r = program_start(exe, args, {"ZELV_TEST_MODE=read"});
    // 18 is the length of "error 0 command [" plus the closing bracket. Error 0 also shows that no
    // file was looked for, since a missing one gives error 53.
    EXPECT_EQ(r.out.substr(0, 18 + args[0].size()), "error 0 command [" + args[0] + "]") << args[0];
  }
}

}  // namespace
