// Files open FOR INPUT read ahead: lines, items and INPUT$ across the ends of the
// buffer give the same texts, positions, LOC, SEEK and EOF answers as reading byte
// by byte; seeks, writes through other numbers, emptying and byte locks of other
// openers are seen at once.
#include "io_fixture.h"

namespace {

const int64 block = 65536;  // the read-ahead size; the cases straddle its multiples

struct Line {
  std::string text, end;
  int64 after;  // byte position after the line end
};

// Lines of varied length and every kind of line end, with ends placed across the
// buffer boundaries; deterministic.
std::vector<Line> makelines(std::string &bytes) {
  const char *ends[] = {"\r\n", "\n", "\r", "\n\r"};
  std::vector<Line> lines;
  uint32 seed = 12345;
  while ((int64)bytes.size() < 3 * block + 100) {
    seed = seed * 1103515245u + 12345u;
    int64 length = 1 + (seed >> 16) % 300;
    // Put a two-byte line end right across the next boundary now and then.
    int64 boundary = ((int64)bytes.size() / block + 1) * block;
    if (boundary - (int64)bytes.size() < 400 && (seed & 1)) length = boundary - (int64)bytes.size() - 1;
    if (length < 1) length = 1;
    std::string text;
    for (int64 i = 0; i < length; i++) text += (char)('a' + (i + seed) % 26);
    std::string end = ends[(seed >> 8) % 4];
    bytes += text + end;
    lines.push_back({text, end, (int64)bytes.size()});
  }
  return lines;
}

int64 locof(int64 position) { return position == 0 ? 1 : (position - 1) / 128 + 1; }

std::string lineinput(int32 n) {
  std::string t;
  file_line_input_bytes(n, &t);
  return t;
}

std::string inputcount(int32 count, int32 n) {
  std::string t;
  file_input_count_bytes(count, n, &t);
  return t;
}

}  // namespace

using ReadAheadTest = IoTest;

TEST_F(ReadAheadTest, LinesAcrossBufferEndsAnswerAsByteReads) {
  std::string bytes;
  std::vector<Line> lines = makelines(bytes);
  int64 straddling = 0;
  for (const Line &l : lines)
    if (l.end.size() == 2 && l.after % block == 1) straddling++;
  ASSERT_GT(straddling, 0);
  write_file("lines", bytes);
  ASSERT_EQ(open("lines", OPEN_INPUT, 1), 0);
  for (size_t i = 0; i < lines.size(); i++) {
    SCOPED_TRACE(i);
    ASSERT_EQ(func_eof(1), 0);
    ASSERT_EQ(lineinput(1), lines[i].text);
    ASSERT_EQ(take_error(), 0);
    ASSERT_EQ(func_seek(1), lines[i].after + 1);
    ASSERT_EQ(func_loc(1), locof(lines[i].after));
    ASSERT_EQ(record(1).read_past_end, lines[i].after == (int64)bytes.size() ? 1 : 0);
  }
  EXPECT_EQ(func_eof(1), -1);
  lineinput(1);
  EXPECT_EQ(take_error(), 62);
  EXPECT_EQ(func_seek(1), (int64)bytes.size() + 1);
}

TEST_F(ReadAheadTest, SeeksAndCountsAnywhere) {
  std::string bytes;
  for (int64 i = 0; i < 2 * block + 500; i++) bytes += (char)('A' + i % 23);
  write_file("bytes", bytes);
  ASSERT_EQ(open("bytes", OPEN_INPUT, 1), 0);
  // Forward, back into a buffer just left, across a boundary, and to the end.
  struct Case {
    int64 seek, count;
  } cases[] = {{1, 10},
               {block - 4, 10},
               {5, 3},
               {block + 1, 1},
               {2 * block - 1, 5},
               {block - 1, block + 3},
               {(int64)bytes.size() - 3, 3},
               {1, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.seek);
    sub_seek(1, c.seek);
    ASSERT_EQ(inputcount((int32)c.count, 1), bytes.substr((size_t)c.seek - 1, (size_t)c.count));
    ASSERT_EQ(take_error(), 0);
    ASSERT_EQ(func_seek(1), c.seek + c.count);
    ASSERT_EQ(func_loc(1), locof(c.seek + c.count - 1));
  }
  sub_seek(1, (int64)bytes.size() - 1);
  EXPECT_EQ(inputcount(5, 1), bytes.substr(bytes.size() - 2));
  EXPECT_EQ(take_error(), 62);
  EXPECT_EQ(func_eof(1), -1);
}

TEST_F(ReadAheadTest, ItemsAndCtrlZAtABoundary) {
  // Numbers and quoted strings whose items straddle the first boundary, then a
  // Ctrl-Z as the first byte after it: the end of the data.
  std::string bytes = std::string((size_t)block - 8, ' ') + "-4.5e1,\"a,b\"" + "\r\n";
  bytes.resize((size_t)(2 * block - 1), ' ');
  bytes += "\x1a"
           "tail";
  write_file("items", bytes);
  ASSERT_EQ(open("items", OPEN_INPUT, 1), 0);
  EXPECT_EQ(func_file_input_float(1, 0x28000040), -45);
  std::string t;
  ASSERT_TRUE(file_input_string_bytes(1, &t));
  EXPECT_EQ(t, "a,b");
  EXPECT_EQ(func_seek(1), block + 7);
  EXPECT_EQ(func_eof(1), 0);
  // Only blanks are left before the Ctrl-Z.
  EXPECT_EQ(lineinput(1), std::string((size_t)(block - 7), ' '));
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(func_eof(1), -1);
  EXPECT_EQ(func_seek(1), 2 * block);
  lineinput(1);
  EXPECT_EQ(take_error(), 62);
  EXPECT_EQ(func_seek(1), 2 * block);
}

TEST_F(ReadAheadTest, WritesThroughOtherNumbersAreSeen) {
  std::string bytes = std::string(100, 'x') + "\r\n" + std::string(100, 'y') + "\r\n";
  write_file("shared", bytes);
  ASSERT_EQ(open("shared", OPEN_INPUT, 1), 0);
  EXPECT_EQ(lineinput(1), std::string(100, 'x'));
  // The rest of the file is in the buffer now; change it through another number.
  ASSERT_EQ(open("shared", OPEN_BINARY, 2), 0);
  file_number_write(2, 102, "zz", 2);
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(lineinput(1), "zz" + std::string(98, 'y'));
  EXPECT_EQ(func_eof(1), -1);
  // Emptied by an OPEN FOR OUTPUT: the end at once, as without a buffer.
  sub_seek(1, 1);
  EXPECT_EQ(inputcount(3, 1), "xxx");
  ASSERT_EQ(open("shared", OPEN_OUTPUT, 3), 0);
  EXPECT_EQ(func_eof(1), -1);
  lineinput(1);
  EXPECT_EQ(take_error(), 62);
  EXPECT_EQ(func_seek(1), 4);
}

TEST_F(ReadAheadTest, ByteLocksOfOtherOpenersAreHonoured) {
  std::string bytes;
  for (int64 i = 0; i < 2 * block; i++) bytes += i % 100 == 99 ? '\n' : 'q';
  write_file("locked", bytes);
  ASSERT_EQ(open("locked", OPEN_BINARY, 2), 0);
  int64 first = block + 1000;  // 0-based first locked byte, inside a line
  sub_lock(2, first + 1, first + 10, 3);
  ASSERT_EQ(take_error(), 0);
  ASSERT_EQ(open("locked", OPEN_INPUT, 1), 0);
  int64 lines = 0;
  std::string t;
  while (file_line_input_bytes(1, &t) && !new_error) lines++;
  EXPECT_EQ(take_error(), 70);
  EXPECT_EQ(lines, first / 100);
  // The bytes of the line before the lock were taken, the locked one was not.
  EXPECT_EQ(func_seek(1), first + 1);
  sub_seek(1, first - 5);
  lineinput(1);
  EXPECT_EQ(take_error(), 70);
  EXPECT_EQ(func_seek(1), first + 1);
  sub_unlock(2, first + 1, first + 10, 3);
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(lineinput(1), std::string(99 - (size_t)(first % 100), 'q'));
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(func_seek(1), (first / 100 + 1) * 100 + 1);
}

TEST_F(ReadAheadTest, LocksTakenAfterTheBufferFilledAreHonoured) {
  std::string bytes;
  for (int64 i = 0; i < block / 2; i++) bytes += i % 100 == 99 ? '\n' : 'q';
  write_file("late", bytes);
  ASSERT_EQ(open("late", OPEN_INPUT, 1), 0);
  EXPECT_EQ(lineinput(1), std::string(99, 'q'));  // the whole file is in the buffer now
  ASSERT_EQ(open("late", OPEN_BINARY, 2), 0);
  sub_lock(2, 1001, 1010, 3);  // bytes 1000 to 1009, inside line 11
  ASSERT_EQ(take_error(), 0);
  int64 lines = 1;
  std::string t;
  while (file_line_input_bytes(1, &t) && !new_error) lines++;
  // The look past line 10's end meets the lock.
  EXPECT_EQ(take_error(), 70);
  EXPECT_EQ(lines, 9);
  EXPECT_EQ(func_seek(1), 1001);
}

TEST_F(ReadAheadTest, BsaveOverTheFileIsSeen) {
  // BSAVE writes outside the file table; what it wrote is read, not the old bytes.
  write_file("image", std::string(2000, 'o'));
  ASSERT_EQ(open("image", OPEN_INPUT, 1), 0);
  EXPECT_EQ(inputcount(7, 1), std::string(7, 'o'));
  sub_defseg(0x2000, 1);
  for (int i = 0; i < 100; i++) defseg_pointer[i] = 'n';
  file_bsave_bytes((const uint8 *)"image", 5, 0, 100);
  sub_defseg(0, 0);
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(inputcount(3, 1), "nnn");
  EXPECT_EQ(func_lof(1), 107);
}
