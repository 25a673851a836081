// Files open FOR OUTPUT gather their writes: what reaches the file, and when,
// is the same as writing each piece at once for every reader in this process and
// for a command started by SHELL; LOC and SEEK move with each piece.
#include "io_fixture.h"

namespace {

const int64 block = 65536;  // the write-behind size; the cases straddle its multiples

void print(int32 n, const std::string &text, int32 newline = 1) {
  file_print_bytes(n, (const uint8 *)text.data(), (int64)text.size(), 0, 0, newline);
}

}  // namespace

using WriteBehindTest = IoTest;

TEST_F(WriteBehindTest, LinesAcrossBufferEndsReachTheFile) {
  ASSERT_EQ(open("out", OPEN_OUTPUT, 1), 0);
  std::string expected;
  for (int64 i = 0; (int64)expected.size() < 3 * block + 77; i++) {
    std::string line = std::string((size_t)(i % 301), (char)('a' + i % 26));
    print(1, line);
    ASSERT_EQ(take_error(), 0);
    expected += line + "\r\n";
    ASSERT_EQ(func_seek(1), (int64)expected.size() + 1);
  }
  // One piece larger than the buffer goes straight after what is held.
  std::string big((size_t)block + 3, 'B');
  print(1, big, 0);
  expected += big;
  EXPECT_EQ(func_lof(1), (int64)expected.size());
  print(1, "tail", 0);
  expected += "tail";
  sub_close(1, 1);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(read_file("out"), expected);
}

TEST_F(WriteBehindTest, ReadersOfTheSameFileSeeEveryWrite) {
  ASSERT_EQ(open("shared", OPEN_OUTPUT, 1), 0);
  print(1, "first");
  // A new opener, a byte read of another number and LOF all see the line.
  ASSERT_EQ(open("shared", OPEN_INPUT, 2), 0);
  std::string t;
  ASSERT_TRUE(file_line_input_bytes(2, &t));
  EXPECT_EQ(t, "first");
  print(1, "second");
  ASSERT_TRUE(file_line_input_bytes(2, &t));
  EXPECT_EQ(t, "second");
  print(1, "third");
  EXPECT_EQ(func_lof(2), 22);
  ASSERT_EQ(open("shared", OPEN_BINARY, 3), 0);
  char got[5] = {};
  file_number_read(3, 15, got, 5);
  EXPECT_EQ(std::string(got, 5), "third");
  // A command started by SHELL reads the file while it is still open.
  print(1, "fourth");
  EXPECT_EQ(shell_run("cat shared > copy", SHELL_HIDE), 0);
  EXPECT_EQ(read_file("copy"), "first\r\nsecond\r\nthird\r\nfourth\r\n");
  EXPECT_EQ(take_error(), 0);
}

TEST_F(WriteBehindTest, WritesThroughTwoNumbersKeepTheirOrder) {
  ASSERT_EQ(open("order", OPEN_OUTPUT, 1), 0);
  ASSERT_EQ(open("order", OPEN_BINARY, 2), 0);
  print(1, "aaaa", 0);
  file_number_write(2, 1, "ZZ", 2);  // over bytes the first number wrote
  print(1, "bb", 0);
  file_number_write(2, 6, "Y", 1);  // past them
  print(1, "c", 0);                 // over the Y
  sub_seek(1, 2);
  print(1, "s", 0);
  sub_close(0, 0);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(read_file("order"), "asZabbc");
  // APPEND goes on from the end, across a reopen.
  ASSERT_EQ(open("order", OPEN_APPEND, 1), 0);
  EXPECT_EQ(func_seek(1), 8);
  print(1, "d", 0);
  ASSERT_EQ(open("order", OPEN_APPEND, 2), 0);
  EXPECT_EQ(func_seek(2), 9);
  sub_close(0, 0);
  EXPECT_EQ(read_file("order"), "asZabbcd");
}

TEST_F(WriteBehindTest, LocksOfOtherOpenersStopTheWriteAtTheLockedByte) {
  ASSERT_EQ(open("locked", OPEN_OUTPUT, 1), 0);
  ASSERT_EQ(open("locked", OPEN_BINARY, 2), 0);
  sub_lock(2, 11, 20, 3);  // bytes 10 to 19
  ASSERT_EQ(take_error(), 0);
  int32 lines = 0;
  while (lines < 10) {
    print(1, "abc");
    if (new_error) break;
    lines++;
  }
  EXPECT_EQ(take_error(), 70);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(func_seek(1), 11);
  // A lock taken while bytes are held: they reach the file before it.
  sub_unlock(2, 11, 20, 3);
  ASSERT_EQ(open("later", OPEN_OUTPUT, 3), 0);
  ASSERT_EQ(open("later", OPEN_BINARY, 4), 0);
  print(3, "held");
  sub_lock(4, 1, 4, 3);
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(read_file("later"), "held\r\n");
  sub_close(3, 1);
  EXPECT_EQ(take_error(), 0);
}
