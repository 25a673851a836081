// OPEN, CLOSE and the file queries: modes, errors, EOF, LOF, LOC, SEEK and LOCK ranges.
#include "io_fixture.h"
#include <sys/stat.h>

using FileOpenTest = IoTest;

TEST_F(FileOpenTest, RandomDefaults) {
  {
    // The length 0 is ignored because passed is 0, so the record gets the default of 128 bytes.
    // OpenErrors gives the same 0 with passed set to 1 and gets error 5.
    ASSERT_EQ(open("r", 0, 1, 0, 0, 0, 0), 0);
    file_record &r = record(1);
    EXPECT_EQ(r.file_mode, 1);
    EXPECT_EQ(r.record_length, 128);
    ASSERT_NE(r.record_buffer, nullptr);
    EXPECT_EQ(std::string((char *)r.record_buffer, 128), std::string(128, '\0'));
    sub_close(1, 1);
  }
}

TEST_F(FileOpenTest, OpenErrors) {
  mkdir("d", 0777);
  write_file("d/ro", "x");
  chmod("d/ro", 0444);
  struct Case {
    const char *name;
    int32 mode;
    int64 len;
    int32 passed;
    int32 error;
  } cases[] = {
      {"a", OPEN_RANDOM, 0, 1, 5},
      {"a", OPEN_RANDOM, -2, 1, 5},
      {"a", OPEN_RANDOM, -1, 1, 5},  // no record is -1 bytes long
      {"a", OPEN_RANDOM, INT64_MIN, 1, 5},
      {"missing", OPEN_INPUT, 0, 0, 53},
      {"nofolder/missing", OPEN_INPUT, 0, 0, 76},
      {"nofolder/new", OPEN_OUTPUT, 0, 0, 76},
      {"d", OPEN_INPUT, 0, 0, 70},
      {"COM2:", OPEN_RANDOM, 0, 0, 68},
      {"COM:", OPEN_RANDOM, 0, 0, 64},
      {"com256:", OPEN_RANDOM, 0, 0, 64},
  };
  // Each row reuses number 1, which works only while every failed open gives the number back.
  for (const Case &c : cases) EXPECT_EQ(open(c.name, c.mode, 1, 0, 0, c.len, c.passed), c.error) << c.name;
  // Root is not bound by the 0444 permission bits, so the refusal can be expected only for other
  // users.
  if (geteuid() != 0) {
    EXPECT_EQ(open("d/ro", OPEN_OUTPUT, 1), 70);
  }
  EXPECT_EQ(file_number_used(1), 0);  // a failed open leaves the number free
}

TEST_F(FileOpenTest, AlreadyOpenLeavesFirstFile) {
  write_file("a", "hello");
  ASSERT_EQ(open("a", OPEN_BINARY, 1), 0);
  EXPECT_EQ(open("b", OPEN_OUTPUT, 1), 55);
  EXPECT_EQ(func_lof(1), 5);
  struct stat st;
  // OUTPUT creates a missing file, so the absence of b shows that the used number was refused
  // before the name was acted on.
  EXPECT_NE(stat("b", &st), 0);
}

TEST_F(FileOpenTest, OutputTruncatesAppendAppends) {
  write_file("o", "0123456789");
  ASSERT_EQ(open("o", OPEN_APPEND, 1), 0);
  // APPEND starts at the end of the 10 existing bytes, and the write with offset -1 goes to that
  // current position.
  EXPECT_EQ(record(1).position, 10);
  EXPECT_EQ(func_lof(1), 10);
  file_number_write(1, -1, "ab", 2);
  sub_close(1, 1);
  EXPECT_EQ(read_file("o"), "0123456789ab");
  ASSERT_EQ(open("o", OPEN_OUTPUT, 1), 0);
  EXPECT_EQ(func_lof(1), 0);
  sub_close(1, 1);
  EXPECT_EQ(read_file("o"), "");
  ASSERT_EQ(open("new", OPEN_OUTPUT, 1), 0);
  EXPECT_EQ(func_lof(1), 0);
}

TEST_F(FileOpenTest, ReadOnlyFallback) {
  // Another opener's LOCK WRITE refuses writing, as a read-only file would.
  write_file("ro", "abc");
  ASSERT_EQ(open("ro", OPEN_INPUT, 9, 0, 4), 0);
  // No access is named here, so the open may settle for reading when writing is refused. An
  // explicit ACCESS READ WRITE, as for number 3 below, fails instead.
  ASSERT_EQ(open("ro", OPEN_RANDOM, 1), 0);
  EXPECT_EQ(record(1).can_read, 1);
  EXPECT_EQ(record(1).can_write, 0);
  // The same refusal shows at two levels: file_write returns a layer code, while file_number_write
  // raises error 75 for the program.
  EXPECT_EQ(file_write(file_number_map[1], 0, "x", 1), FILE_NO_ACCESS);
  file_number_write(1, 0, "x", 1);
  EXPECT_EQ(take_error(), 75);
  ASSERT_EQ(open("ro", OPEN_RANDOM, 2, 2), 0);   // ACCESS READ
  EXPECT_EQ(open("ro", OPEN_RANDOM, 3, 1), 70);  // ACCESS READ WRITE: no fallback
}

TEST_F(FileOpenTest, GwbasicModes) {
  write_file("x", "");
  // Opens "x" as number 1 and returns the error. Since the number is fixed, a successful call must
  // be followed by sub_close before the next one.
  auto gw = [&](const char *mode, int64 len, int32 passed) {
    new_error = 0;
    file_open_gwbasic_bytes((const uint8 *)mode, (int64)strlen(mode), 1, (const uint8 *)"x", 1, len, passed);
    return take_error();
  };
  EXPECT_EQ(gw("Q", 0, 0), 54);
  EXPECT_EQ(gw("", 0, 0), 54);
  // Mode letters work in either case: lower-case b gives binary here and upper-case R gives random
  // below.
  ASSERT_EQ(gw("b", 0, 0), 0);
  EXPECT_EQ(record(1).file_mode, 2);
  sub_close(1, 1);
  ASSERT_EQ(gw("R", 20, 1), 0);
  EXPECT_EQ(record(1).record_length, 20);
}

TEST_F(FileOpenTest, EofOfInputFiles) {
  write_file("empty", "");
  // The literal is split because a hex escape takes every hex digit that follows, and a, b and c
  // would be read as part of it.
  write_file("z", "\x1a"
                  "abc");
  ASSERT_EQ(open("empty", OPEN_INPUT, 1), 0);
  EXPECT_EQ(func_eof(1), -1);
  ASSERT_EQ(open("z", OPEN_INPUT, 2), 0);
  // A leading byte 0x1A counts as the end of an INPUT file although three bytes follow. The
  // position stays 0, so asking does not consume the byte.
  EXPECT_EQ(func_eof(2), -1);
  EXPECT_EQ(record(2).position, 0);
  EXPECT_EQ(func_eof(3), 0);
  EXPECT_EQ(take_error(), 52);
  EXPECT_EQ(func_eof(-1), 0);
  EXPECT_EQ(take_error(), 52);
}

TEST_F(FileOpenTest, CloseIgnoresWhatIsNotOpen) {
  // With the second argument 1 only the given number is meant, and unused, zero or negative ones
  // are passed over. With 0 every open file is closed, as the two files below show.
  sub_close(7, 1);
  sub_close(0, 1);
  sub_close(-3, 1);
  sub_close(0, 0);
  EXPECT_EQ(take_error(), 0);
  ASSERT_EQ(open("a", OPEN_OUTPUT, 1), 0);
  ASSERT_EQ(open("b", OPEN_OUTPUT, 9), 0);
  sub_close(0, 0);
  EXPECT_EQ(file_number_used(1), 0);
  EXPECT_EQ(file_number_used(9), 0);
}

TEST_F(FileOpenTest, SeekAndLoc) {
  write_file("r", std::string(300, 'x'));
  ASSERT_EQ(open("r", OPEN_RANDOM, 1, 0, 0, 10, 1), 0);
  sub_seek(1, 0);
  EXPECT_EQ(take_error(), 63);
  // Records count from 1, so record 3 of 10 bytes starts at byte 2 * 10 = 20.
  sub_seek(1, 3);
  EXPECT_EQ(func_seek(1), 3);
  EXPECT_EQ(func_loc(1), 3);
  EXPECT_EQ(record(1).position, 20);
  ASSERT_EQ(open("r", OPEN_BINARY, 2), 0);
  char buf[5];
  file_number_read(2, -1, buf, 5);
  // After 5 bytes, SEEK gives the 1-based position of the next byte, 6, while LOC gives the last
  // byte read, 5.
  EXPECT_EQ(func_seek(2), 6);
  EXPECT_EQ(func_loc(2), 5);
  ASSERT_EQ(open("r", OPEN_INPUT, 3), 0);
  // LOC of an INPUT file counts 128-byte blocks, rounded up and at least 1: byte 128 is still in
  // block 1, 129 begins block 2 and 257 begins block 3.
  struct {
    int64 position, loc;
  } locs[] = {{0, 1}, {128, 1}, {129, 2}, {257, 3}};
  for (auto &l : locs) {
    sub_seek(3, l.position + 1);
    EXPECT_EQ(func_loc(3), l.loc) << l.position;
  }
  func_seek(4);
  EXPECT_EQ(take_error(), 52);
  func_loc(4);
  EXPECT_EQ(take_error(), 52);
  func_lof(4);
  EXPECT_EQ(take_error(), 52);
}

TEST_F(FileOpenTest, LockRangesByRecord) {
  write_file("r", std::string(100, 'x'));
  ASSERT_EQ(open("r", OPEN_RANDOM, 1, 0, 0, 10, 1), 0);
  ASSERT_EQ(open("r", OPEN_BINARY, 2), 0);
  int32 other = file_number_map[2];
  char b;
  // Which of bytes 0 to 39 another opener finds locked after each LOCK.
  auto locked = [&] {
    std::string s;
    for (int64 p = 0; p < 40; p++) s += file_read(other, p, &b, 1) == FILE_DENIED ? 'L' : '.';
    return s;
  };
  // passed tells which bounds count: 1 the first only, 2 the last only, 3 both, 0 neither, which
  // locks the whole file. With 10-byte records, 2 to 3 covers bytes 10 to 29, and a missing first
  // bound starts at byte 0.
  struct Case {
    int64 first, last;
    int32 passed;
    std::string map;
  } cases[] = {
      {2, 0, 1, std::string(10, '.') + std::string(10, 'L') + std::string(20, '.')},
      {2, 3, 3, std::string(10, '.') + std::string(20, 'L') + std::string(10, '.')},
      {0, 3, 2, std::string(30, 'L') + std::string(10, '.')},
      {0, 0, 0, std::string(40, 'L')},
  };
  for (const Case &c : cases) {
    sub_lock(1, c.first, c.last, c.passed);
    ASSERT_EQ(take_error(), 0);
    EXPECT_EQ(locked(), c.map) << c.first << " " << c.last;
    // The unlock repeats the arguments of the lock, since a range is released only when it matches
    // exactly. A lock left behind would spoil the map of the next case.
    sub_unlock(1, c.first, c.last, c.passed);
    ASSERT_EQ(take_error(), 0);
  }
  // INPUT files lock as a whole whatever records are given.
  ASSERT_EQ(open("r", OPEN_INPUT, 3), 0);
  sub_lock(3, 2, 2, 1);
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(locked(), std::string(40, 'L'));
}

TEST_F(FileOpenTest, RawTransfers) {
  ASSERT_EQ(open("w", OPEN_OUTPUT, 1), 0);
  char buf[4] = {'x', 'x', 'x', 'x'};
  // A file opened for OUTPUT cannot be read, which raises error 75 and not a short read.
  file_number_read(1, 0, buf, 4);
  EXPECT_EQ(take_error(), 75);
  file_number_write(1, -1, "abc", 3);
  sub_close(1, 1);
  ASSERT_EQ(open("w", OPEN_BINARY, 1), 0);
  // Only 2 of the 4 bytes asked for exist after offset 1. The rest of the buffer is zeroed,
  // replacing the x filler, and no error is raised.
  file_number_read(1, 1, buf, 4);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(std::string(buf, 4), std::string("bc\0\0", 4));
  file_number_write(2, 0, "x", 1);
  EXPECT_EQ(take_error(), 52);
}

TEST_F(FileOpenTest, HugeRecordLengthIsAnError) {
  // A record of 2^50 bytes gives error 7. The later open of the same name and number shows that
  // the failure left nothing held.
  EXPECT_EQ(open("h", OPEN_RANDOM, 1, 0, 0, (int64)1 << 50, 1), 7);
  EXPECT_EQ(file_number_used(1), 0);
  EXPECT_EQ(open("h", OPEN_RANDOM, 1, 0, 0, 10, 1), 0);
}

TEST_F(FileOpenTest, InputProbeOfLockedFile) {
  write_file("p", "abc");
  ASSERT_EQ(open("p", OPEN_BINARY, 1), 0);
  // Locking the first byte alone is enough to make an INPUT open fail, although number 1 was
  // opened without a share lock.
  sub_lock(1, 1, 0, 1);
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(open("p", OPEN_INPUT, 2), 70);
  EXPECT_EQ(file_number_used(2), 0);
  // A FIFO without a writer neither hangs OPEN nor a reader.
  ASSERT_EQ(mkfifo("fifo", 0666), 0);
  // Nothing reads from the FIFO, and a blocking open for writing would wait for a reader, so
  // returning with error 68 at all is part of the check.
  EXPECT_EQ(open("fifo", OPEN_OUTPUT, 3), 68);
}
