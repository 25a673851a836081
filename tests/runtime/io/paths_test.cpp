// The path layer: separators, and names that must exist found ignoring ASCII case
// in their folder, alone or through the openers.
#include "io_fixture.h"
#include <sys/stat.h>

using PathsTest = IoTest;

static bool exists(const std::string &name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0;
}

TEST_F(PathsTest, CaseBlindNameTakesTheOneEntryThatMatches) {
  mkdir("sub", 0777);
  for (const char *f : {"GENERAL.BI", "sub/Data.Txt", "Two.txt", "TWO.TXT", "\xC3\x84x.txt", "a_1.TXT"})
    write_file(f, "x");
  struct Case {
    const char *written, *found;
  } cases[] = {
      {"general.bi", "GENERAL.BI"},
      {"GENERAL.BI", "GENERAL.BI"},
      {"sub/DATA.TXT", "sub/Data.Txt"},
      {"SUB/data.txt", "SUB/data.txt"},  // only the last part is looked up
      {"two.txt", "two.txt"},            // two entries differ only in case: not found
      {"Two.txt", "Two.txt"},
      {"\xC3\xA4x.txt", "\xC3\xA4x.txt"},  // letters beyond ASCII keep their case
      {"\xC3\x84X.TXT", "\xC3\x84x.txt"},
      {"A_1.txt", "a_1.TXT"},
      {"general.b", "general.b"},
      {"missing", "missing"},
      {"", ""},
      {"sub/", "sub/"},
  };
  for (const Case &c : cases) EXPECT_EQ(case_blind_name(c.written), c.found) << c.written;
  std::string absolute = dir + "/general.bi";
  EXPECT_EQ(case_blind_name(absolute), dir + "/GENERAL.BI");
}

TEST_F(PathsTest, OsPathTurnsSeparatorsAndDropsTrailingBlanksOfEachPart) {
  struct Case {
    const char *written, *path;
  } cases[] = {
      {"DATA\\SCORES.DAT", "DATA/SCORES.DAT"}, {"scores.dat    ", "scores.dat"},
      {"data  \\x.txt  ", "data/x.txt"},       {" lead.txt", " lead.txt"},
      {"in side.txt", "in side.txt"},          {"   ", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(os_path(c.written), c.path) << c.written;
}

TEST_F(PathsTest, OpenersReadTheMatchAndCreateTheNameAsWritten) {
  write_file("INPUT.TXT", "hello\r\n");
  write_file("DATA.BIN", "ABC");
  write_file("OUT.TXT", "old");
  write_file("Two.txt", "1");
  write_file("TWO.TXT", "2");
  ASSERT_EQ(open("input.txt", OPEN_INPUT, 1), 0);
  vxs *line = variable("");
  sub_file_line_input_string(1, line);
  EXPECT_EQ(text(line), "hello");
  sub_close(1, 1);
  // BINARY and RANDOM open the existing file rather than make a new one.
  ASSERT_EQ(open("data.bin", OPEN_BINARY, 2), 0);
  EXPECT_EQ(func_lof(2), 3);
  ASSERT_EQ(open("Data.Bin", OPEN_RANDOM, 3, 0, 0, 1, 1), 0);
  EXPECT_EQ(func_lof(3), 3);
  EXPECT_FALSE(exists("data.bin"));
  EXPECT_FALSE(exists("Data.Bin"));
  // OUTPUT and APPEND make the name as written.
  ASSERT_EQ(open("out.txt", OPEN_OUTPUT, 4), 0);
  ASSERT_EQ(open("new.txt", OPEN_APPEND, 5), 0);
  sub_close(0, 0);
  EXPECT_TRUE(exists("out.txt"));
  EXPECT_EQ(read_file("OUT.TXT"), "old");
  EXPECT_TRUE(exists("new.txt"));
  // Two entries that differ only in case: the name is not found.
  EXPECT_EQ(open("two.txt", OPEN_INPUT, 6), 53);
  EXPECT_EQ(open("Two.txt", OPEN_INPUT, 6), 0);
}
