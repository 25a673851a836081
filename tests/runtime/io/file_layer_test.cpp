// File table and Linux layer: records, number map, reads past the end, share modes
// and byte-range locks within one process and across two.
#include "io_fixture.h"
#include <sys/stat.h>
#include <sys/wait.h>

using FileLayerTest = IoTest;

TEST_F(FileLayerTest, NumberMapAnswersWithoutGrowing) {
  EXPECT_EQ(file_number_used(0), -2);
  EXPECT_EQ(file_number_used(-5), -2);
  int32 top = file_number_top;
  EXPECT_EQ(file_number_used(2000000000), 0);
  EXPECT_EQ(file_number_top, top);
  EXPECT_EQ(func_eof(2000000000), 0);
  EXPECT_EQ(take_error(), 52);
  sub_close(2000000000, 1);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(file_number_top, top);
  EXPECT_EQ(open("a", OPEN_OUTPUT, 32768), 52);
  EXPECT_EQ(open("a", OPEN_OUTPUT, 0), 52);
  EXPECT_EQ(open("a", OPEN_OUTPUT, 32767), 0);
  sub_close(32767, 1);
}

TEST_F(FileLayerTest, FreefileAndRecordReuse) {
  EXPECT_EQ(func_freefile(), 1);
  ASSERT_EQ(open("a", OPEN_OUTPUT, 1), 0);
  EXPECT_EQ(func_freefile(), 2);
  int32 index = file_number_map[1];
  uint64 serial = record(1).open_serial;
  sub_close(1, 1);
  EXPECT_EQ(func_freefile(), 1);
  // A failed open takes the freed record and gives it back.
  EXPECT_EQ(open("missing", OPEN_INPUT, 3), 53);
  ASSERT_EQ(open("a", OPEN_OUTPUT, 1), 0);
  EXPECT_EQ(file_number_map[1], index);
  EXPECT_EQ(record(1).open_serial, serial + 2);
}

TEST_F(FileLayerTest, ShortReadFillsWithZeros) {
  write_file("f", "ABCDEFGH");
  ASSERT_EQ(open("f", OPEN_BINARY, 1), 0);
  int32 index = file_number_map[1];
  char buf[10];
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(file_read(index, 5, buf, 10), FILE_END);
  EXPECT_EQ(file_read_count(), 3u);
  EXPECT_EQ(std::string(buf, 10), std::string("FGH\0\0\0\0\0\0\0", 10));
  EXPECT_EQ(record(1).position, 8);
  EXPECT_EQ(file_past_end(index), 1);
  EXPECT_EQ(file_read(index, -1, buf, 0), 0);
  EXPECT_EQ(file_past_end(index), 0);
  EXPECT_EQ(file_read(index, -2, buf, 1), FILE_NEGATIVE);
  EXPECT_EQ(file_read(index, 0, buf, -1), FILE_NEGATIVE);
  EXPECT_EQ(file_read(9999, 0, buf, 1), FILE_BAD_RECORD);
}

TEST_F(FileLayerTest, LayerCodesForNames) {
  mkdir("sub", 0777);
  setenv("ZELV_COM1", "nofolder/port", 1);  // a port that is not there
  struct Case {
    const char *name;
    int32 kind;
    int32 code;
  } cases[] = {
      {"nothere", OPEN_EXISTING_ONLY, FILE_NOT_FOUND},     {"nofolder/x", OPEN_EXISTING_ONLY, FILE_PATH_NOT_FOUND},
      {"nofolder/x", OPEN_OR_CREATE, FILE_PATH_NOT_FOUND}, {"sub", OPEN_EXISTING_ONLY, FILE_DENIED},
      {"sub", OPEN_READ_WRITE_FALLBACK, FILE_DENIED},      {"COM1:9600,N,8,1", OPEN_OR_CREATE, FILE_DEVICE},
      {"com300:", OPEN_OR_CREATE, FILE_BAD_COM_NAME},
  };
  for (const Case &c : cases) {
    int32 access = c.kind == OPEN_EXISTING_ONLY ? FILE_ACCESS_READ : FILE_ACCESS_READ | FILE_ACCESS_WRITE;
    EXPECT_EQ(file_open_os(c.name, access, 0, c.kind), c.code) << c.name;
  }
  unsetenv("ZELV_COM1");
  // Names that only look like COM ports are ordinary files.
  for (const char *name : {"COM1", "COM01:", "COMX:"}) {
    int32 index = file_open_os(name, FILE_ACCESS_WRITE, 0, OPEN_OR_CREATE);
    EXPECT_GE(index, 0) << name;
    file_record_close(index);
  }
}

TEST_F(FileLayerTest, BackslashesAreSeparators) {
  mkdir("d", 0777);
  ASSERT_EQ(open("d\\x.txt", OPEN_OUTPUT, 1), 0);
  sub_close(1, 1);
  struct stat st;
  EXPECT_EQ(stat("d/x.txt", &st), 0);
}

TEST_F(FileLayerTest, ShareModesRefuseOtherOpenersInProcess) {
  write_file("s", "data");
  struct Case {
    int32 lock1, mode2, error2;
  } cases[] = {
      {2, OPEN_INPUT, 70},   // LOCK READ WRITE refuses readers
      {2, OPEN_APPEND, 70},  // and writers
      {3, OPEN_INPUT, 70},   // LOCK READ refuses readers
      {3, OPEN_APPEND, 0},   // but not writers
      {4, OPEN_APPEND, 70},  // LOCK WRITE refuses writers
      {4, OPEN_INPUT, 0},    // but not readers
      {1, OPEN_BINARY, 0},   // SHARED refuses nobody
  };
  for (const Case &c : cases) {
    ASSERT_EQ(open("s", OPEN_BINARY, 1, 0, c.lock1), 0);
    EXPECT_EQ(open("s", c.mode2, 2), c.error2) << c.lock1 << " " << c.mode2;
    sub_close(0, 0);
  }
  // A later opener that denies what an earlier one already does is refused too.
  ASSERT_EQ(open("s", OPEN_INPUT, 1), 0);
  EXPECT_EQ(open("s", OPEN_BINARY, 2, 2, 3), 70);
  EXPECT_EQ(open("s", OPEN_BINARY, 2, 2, 4), 0);
  sub_close(0, 0);
  // OUTPUT refused by a lock must not have emptied the file.
  ASSERT_EQ(open("s", OPEN_BINARY, 1, 0, 4), 0);
  EXPECT_EQ(open("s", OPEN_OUTPUT, 2), 70);
  sub_close(0, 0);
  EXPECT_EQ(read_file("s"), "data");
}

// Runs f in a child process and returns its exit code.
template <class F> static int in_child(F f) {
  pid_t pid = fork();
  if (pid == 0) {
    new_error = 0;
    _exit(f());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileLayerTest, InstanceLockHoldsAcrossProcesses) {
  ASSERT_EQ(open("temp.bin", OPEN_OUTPUT, 1, 0, 2), 0);
  EXPECT_EQ(in_child([&] { return open("temp.bin", OPEN_OUTPUT, 4, 0, 2); }), 70);
  EXPECT_EQ(in_child([&] { return open("temp.bin", OPEN_INPUT, 5); }), 70);
  sub_close(1, 1);
  EXPECT_EQ(in_child([&] { return open("temp.bin", OPEN_OUTPUT, 4, 0, 2); }), 0);
}

TEST_F(FileLayerTest, ByteLocksAreMandatory) {
  write_file("r", std::string(100, 'a'));
  ASSERT_EQ(open("r", OPEN_RANDOM, 1, 0, 0, 10, 1), 0);
  ASSERT_EQ(open("r", OPEN_RANDOM, 2, 0, 0, 10, 1), 0);
  int32 i1 = file_number_map[1], i2 = file_number_map[2];
  sub_lock(1, 2, 0, 1);  // bytes 10 to 19
  ASSERT_EQ(take_error(), 0);
  char buf[10];
  EXPECT_EQ(file_read(i1, 10, buf, 10), 0);  // the holder may read
  EXPECT_EQ(file_read(i2, 0, buf, 10), 0);   // bytes 0 to 9 are free
  EXPECT_EQ(file_read(i2, 15, buf, 2), FILE_DENIED);
  EXPECT_EQ(file_write(i2, 19, "x", 1), FILE_DENIED);
  EXPECT_EQ(file_write(i2, 20, "x", 1), 0);
  sub_lock(2, 1, 2, 3);  // bytes 0 to 19 overlap
  EXPECT_EQ(take_error(), 70);
  EXPECT_EQ(in_child([&] {
              int32 e = open("r", OPEN_BINARY, 3);
              if (e) return 100 + e;
              char b[4];
              return file_read(file_number_map[3], 12, b, 4) == FILE_DENIED ? 0 : 1;
            }),
            0);
  sub_unlock(1, 2, 0, 1);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(file_read(i2, 15, buf, 2), 0);
}

TEST_F(FileLayerTest, LockRangeChecks) {
  ASSERT_EQ(open("r", OPEN_RANDOM, 1, 0, 0, 10, 1), 0);
  int32 index = file_number_map[1];
  EXPECT_EQ(file_lock_range(index, -1, -1), 0);
  EXPECT_EQ(file_unlock_range(index, -1, -1), 0);
  EXPECT_EQ(file_lock_range(index, 0, -2), FILE_NEGATIVE);
  EXPECT_EQ(file_lock_range(index, 10, 5), FILE_NEGATIVE);
  sub_lock(1, 5, 3, 3);  // last record below the first
  EXPECT_EQ(take_error(), 5);
  sub_lock(1, 0, 0, 1);
  EXPECT_EQ(take_error(), 5);
  sub_lock(1, 0, 0, 2);
  EXPECT_EQ(take_error(), 5);
}

TEST_F(FileLayerTest, RecordCloseOfInvalidIndex) {
  EXPECT_EQ(file_record_close(-1), -2);
  EXPECT_EQ(file_record_close(1 << 20), -2);
}

TEST_F(FileLayerTest, OwnLocksMatchExactly) {
  ASSERT_EQ(open("o", OPEN_BINARY, 1), 0);
  int32 index = file_number_map[1];
  EXPECT_EQ(file_unlock_range(index, 0, 9), FILE_DENIED);  // nothing locked
  EXPECT_EQ(file_lock_range(index, 0, 9), 0);
  EXPECT_EQ(file_lock_range(index, 5, 15), FILE_DENIED);  // overlaps its own lock
  EXPECT_EQ(file_lock_range(index, 10, 19), 0);
  EXPECT_EQ(file_unlock_range(index, 0, 19), FILE_DENIED);  // not a range it locked
  EXPECT_EQ(file_unlock_range(index, 0, 9), 0);
  EXPECT_EQ(file_unlock_range(index, 10, 19), 0);
  sub_unlock(1, 1, 1, 3);
  EXPECT_EQ(take_error(), 70);
  // Closing drops the locks: a new opening starts clean.
  EXPECT_EQ(file_lock_range(index, 0, 9), 0);
  sub_close(1, 1);
  ASSERT_EQ(open("o", OPEN_BINARY, 1), 0);
  EXPECT_EQ(file_lock_range(file_number_map[1], 0, 9), 0);
}
