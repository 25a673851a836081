// Printing and simulated keys: the page hand-over to lp (a stand-in lp on PATH
// records its arguments and the file), the spool folder and its file names when
// lp is missing, fails or is bypassed, the page size setting, the LPRINT page
// printed at the program's end, and the keys that _SCREENPRINT sends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "runtime/io/printing.h"
#include "support/subprocess.h"
#include "support/temp_path.h"
#include "support/scratch_folder.h"

namespace {

std::string slurp(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool exists(const std::string &file) {
  struct stat st;
  return stat(file.c_str(), &st) == 0;
}

// A folder with an lp that logs its arguments (one a line) and copies the
// file it was given, then exits with the given code.
std::string fake_lp(const std::string &folder, int code) {
  remove_folder(folder);
  mkdir(folder.c_str(), 0755);
  std::string lp = folder + "/lp";
  std::ofstream(lp) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << folder << "/args\"\n"
                    << "for f; do :; done\ncp \"$f\" \"" << folder << "/printed.bmp\"\nexit " << code << "\n";
  chmod(lp.c_str(), 0755);
  return folder;
}

struct environment {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  environment() { unsetenv("ZELV_PRINT_SPOOL"); }
  ~environment() {
    setenv("PATH", path.c_str(), 1);
    if (tmp.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", tmp.c_str(), 1);
    unsetenv("ZELV_PRINT_SPOOL");
    unsetenv("XDG_DATA_HOME");
  }
};

}  // namespace

TEST(Printing, LpTakesThePageFromAnArgumentList) {
  environment env;
  std::string bin = fake_lp(test_temp_path("bin"), 0);
  setenv("PATH", (bin + ":" + env.path).c_str(), 1);
  std::string data = test_temp_path("data");
  remove_folder(data);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  std::string tmp = test_temp_path("tmp");
  remove_folder(tmp);
  mkdir(tmp.c_str(), 0755);
  setenv("TMPDIR", tmp.c_str(), 1);
  std::string page = "BM fake page";
  EXPECT_EQ(print_page_hand_over(page), "");
  EXPECT_EQ(slurp(bin + "/printed.bmp"), page);
  std::string args = slurp(bin + "/args");
  EXPECT_EQ(args.substr(0, args.rfind("/zelv-print-")), "-s\n-t\nDocument\n-o\nfit-to-page\n" + tmp) << args;
  EXPECT_FALSE(exists(data + "/zelv/print/page0001.bmp"));
  // The temporary file that lp was given is gone.
  std::string given = args.substr(args.rfind('\n', args.size() - 2) + 1);
  given.pop_back();
  EXPECT_FALSE(exists(given)) << given;
}

TEST(Printing, WithoutAPrinterPagesGoToTheSpoolFolder) {
  environment env;
  std::string data = test_temp_path("data");
  remove_folder(data);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  std::string spool = data + "/zelv/print";
  std::string own = test_temp_path("own");
  remove_folder(own);
  std::string printing = fake_lp(test_temp_path("bin2"), 0);
  EXPECT_EQ(print_spool_folder(), spool);
  // lp refuses the job (no printer configured): the page is spooled instead.
  std::string bin = fake_lp(test_temp_path("bin"), 1);
  setenv("PATH", bin.c_str(), 1);
  EXPECT_EQ(print_page_hand_over("first"), spool + "/page0001.bmp");
  EXPECT_TRUE(exists(bin + "/args"));
  // No lp at all.
  setenv("PATH", test_temp_path("nowhere").c_str(), 1);
  std::ofstream(spool + "/page0003.bmp") << "someone else's";
  EXPECT_EQ(print_page_hand_over("second"), spool + "/page0002.bmp");
  EXPECT_EQ(print_page_hand_over("third"), spool + "/page0004.bmp");
  EXPECT_EQ(slurp(spool + "/page0001.bmp"), "first");
  EXPECT_EQ(slurp(spool + "/page0003.bmp"), "someone else's");
  EXPECT_EQ(slurp(spool + "/page0004.bmp"), "third");
  // ZELV_PRINT_SPOOL sends pages to its folder even where lp would print.
  setenv("PATH", printing.c_str(), 1);
  setenv("ZELV_PRINT_SPOOL", (own + "/deeper").c_str(), 1);
  EXPECT_EQ(print_page_hand_over("fourth"), own + "/deeper/page0001.bmp");
  EXPECT_FALSE(exists(printing + "/args"));
  // A spool folder that cannot be made: nothing is written, nothing fails.
  setenv("ZELV_PRINT_SPOOL", (spool + "/page0001.bmp/sub").c_str(), 1);
  EXPECT_EQ(print_page_hand_over("fifth"), "");
}

TEST(Printing, PageSizeSetting) {
  const struct {
    const char *text;
    int32 width, height;
  } cases[] = {{nullptr, 1240, 1754}, {"200x100", 200, 100},    {"1x1", 1, 1},         {"0x100", 1240, 1754},
               {"200x", 1240, 1754},  {"200x100x", 1240, 1754}, {"-5x10", 1240, 1754}, {"16385x10", 1240, 1754}};
  for (const auto &c : cases) {
    if (c.text) setenv("ZELV_PRINT_PAGE", c.text, 1);
    else unsetenv("ZELV_PRINT_PAGE");
    print_page_size size = print_page_size_now();
    EXPECT_EQ(size.width, c.width) << (c.text ? c.text : "unset");
    EXPECT_EQ(size.height, c.height) << (c.text ? c.text : "unset");
  }
  unsetenv("ZELV_PRINT_PAGE");
}

TEST(Printing, LprintPageWithOutputIsPrintedAtTheEnd) {
  static const char source[] = R"CPP(
#include "runtime/runtime.h"
void *VXMAIN(void *) {
  vxs_lprint(vxs_new_txt("\xDB"), 1);
  close_program = 1;
  end();
}
)CPP";
  std::string log;
  std::string exe = program_build("lprint_at_end", source, &log);
  ASSERT_FALSE(exe.empty()) << log;
  std::string spool = test_temp_path("spool");
  remove_folder(spool);
  program_run run = program_start(exe, {}, {"ZELV_PRINT_SPOOL=" + spool, "ZELV_PRINT_PAGE=64x96"});
  EXPECT_EQ(run.code, 0) << run.err;
  std::string page = slurp(spool + "/page0001.bmp");
  ASSERT_EQ(page.size(), 54u + 64 * 3 * 96);
  EXPECT_FALSE(exists(spool + "/page0002.bmp"));
  // Rows run from the bottom: the top-left pixel (the block's ink) is black, the
  // one right of the cell white.
  size_t top = 54 + 95 * 64 * 3;
  EXPECT_EQ(page.substr(top, 3), std::string(3, '\0'));
  EXPECT_EQ(page.substr(top + 3 * 3, 3), std::string(3, '\xFF'));
}

TEST(ScreenPrint, KeysOfTheBytes) {
  auto text = [](std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += (char)b;
    return s;
  };
  const int32 BS = DESKTOP_KEY_BACKSPACE, TAB = DESKTOP_KEY_TAB, ENTER = DESKTOP_KEY_ENTER;
  const struct {
    std::string text;
    std::vector<desktop_key> keys;
  } cases[] = {
      {"aZ!", {{'a', false, false}, {'Z', false, false}, {'!', false, false}}},
      {text({0, 72}), {{DESKTOP_KEY_UP, false, false}}},
      {text({1, 26, 10}), {{'a', false, true}, {'z', false, true}, {'j', false, true}}},
      {text({8, 9, 13}), {{BS, false, false}, {TAB, false, false}, {ENTER, false, false}}},
      {text({0, 15, 0, 71, 0, 73, 0, 75, 0, 77, 0, 79, 0, 80, 0, 81, 0, 82, 0, 83}),
       {{TAB, true, false},
        {DESKTOP_KEY_HOME, false, false},
        {DESKTOP_KEY_PAGE_UP, false, false},
        {DESKTOP_KEY_LEFT, false, false},
        {DESKTOP_KEY_RIGHT, false, false},
        {DESKTOP_KEY_END, false, false},
        {DESKTOP_KEY_DOWN, false, false},
        {DESKTOP_KEY_PAGE_DOWN, false, false},
        {DESKTOP_KEY_INSERT, false, false},
        {DESKTOP_KEY_DELETE, false, false}}},
      // Both bytes of an unknown pair go; a trailing 0 and 27..31, 127..255 send nothing.
      {text({0, 65, 'x', 0}), {{'x', false, false}}},
      {text({27, 31, 127, 128, 255, ' ', 126}), {{' ', false, false}, {'~', false, false}}},
  };
  for (const auto &c : cases) {
    std::vector<desktop_key> got = screenprint_keys(c.text);
    ASSERT_EQ(got.size(), c.keys.size()) << testing::PrintToString(c.text);
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_EQ(got[i].key, c.keys[i].key) << i;
      EXPECT_EQ(got[i].shift, c.keys[i].shift) << i;
      EXPECT_EQ(got[i].ctrl, c.keys[i].ctrl) << i;
    }
  }
}
