// Headless runs of zelv's editor on files a person may meet: a very large
// program, a binary file, CR-only line ends, a 1 MB line, and damaged settings
// and undo files. Each opens, takes an edit and exits without saving, and the
// program's file is unchanged on disk.
#include <gtest/gtest.h>
#include <random>
#include "editor/harness/headless_editor.h"
#include "support/file_text.h"

namespace {

std::string randombytes(size_t n, unsigned seed) {
  std::mt19937 g(seed);
  std::string s(n, '\0');
  for (char &c : s) c = (char)(g() & 255);
  return s;
}

// A settings record as a fresh start writes it: 1,054 bytes.
std::string settingsrecord() {
  std::string r;
  auto add16 = [&](int v) { r += (char)(v & 255), r += (char)(v >> 8 & 255); };
  for (int v : {1, 1, 4, 80, 25, 0}) add16(v);
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  font.resize(1024, ' ');
  r += font;
  for (int v : {21, 1, 1, 0}) add16(v);
  r += std::string(4, '\0');
  add16(0);
  r += std::string("\x64\0\0\0", 4);
  return r;
}

// Opens the program, answers the recovery question when one comes, types a
// line at its top, exits and declines to save.
void editandleave(const char *name, const std::string &program, const std::string &settings = "",
                  const std::string &ring = "", bool recovery = false) {
  HeadlessEditor e(std::string("hostile_") + name);
  ASSERT_TRUE(e.ready());
  ASSERT_TRUE(write_file(e.path("prog.bas"), program));
  if (!settings.empty()) write_file(e.path("internal/temp/options.bin"), settings);
  if (!ring.empty()) write_file(e.path("internal/temp/undo.bin"), ring);
  if (recovery) write_file(e.path("internal/temp/autosave.bin"), "\x01");
  std::string script = "wait 1500\n";
  if (recovery) script += "key y\nwait 1000\nkey return\nwait 500\n";
  script += "key ctrl+home\ntype REM edited\nkey return\nwait 1500\nsnap\nkey alt+f\nkey x\nwait 800\nkey n\n";
  program_run r = e.run(script, {e.path("prog.bas")}, 90);
  EXPECT_EQ(r.code, 0) << name << "\n" << r.err.substr(0, 2000);
  EXPECT_NE(e.snap().find("REM edited"), std::string::npos) << name << "\n" << e.snap().substr(0, 4000);
  EXPECT_TRUE(read_file(e.path("prog.bas")) == program) << name << ": the file on disk changed";
}

TEST(HostileFilesRun, ProgramsOpenTakeAnEditAndStayUnchanged) {
  std::string large;
  for (int i = 0; large.size() < 5u << 20; i++)
    large += "PRINT \"line " + std::to_string(i) + " of a large program\"\r\n";
  struct Case {
    const char *name;
    std::string bytes;
  };
  const Case cases[] = {
      {"large", large},
      {"binary", randombytes(65536, 1)},
      {"cr_only", "PRINT 1\rPRINT 2\rPRINT 3\r"},
      {"long_line", "REM " + std::string(1u << 20, 'x') + "\r\nPRINT 1\r\n"},
  };
  for (const Case &c : cases) editandleave(c.name, c.bytes);
}

TEST(HostileFilesRun, DamagedSettingsAndUndoFilesLeaveAWorkingEditor) {
  const std::string program = "PRINT \"kept\"\r\n";
  std::string ring = "\x0d\0\0\0\x0d\0\0\0\0\0\0\0\x80\0\0\0" + std::string(100, 'r');
  editandleave("options_truncated", program, settingsrecord().substr(0, 600));
  editandleave("options_random", program, randombytes(1054, 2));
  editandleave("undo_truncated", program, "", ring.substr(0, 30), true);
  editandleave("undo_random", program, "", randombytes(4096, 3), true);
}

}  // namespace
