// The checksum of the update lists, in memory and over a file under file number 123.
#include <gtest/gtest.h>
#include <fstream>
#include <sys/stat.h>
#include "update/update.h"
#include "runtime/base/base.h"
#include "runtime/io/io.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_path.h"

namespace {

std::string writebytes(const std::string &name, const std::string &bytes) {
  std::string path = test_temp_path(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), (std::streamsize)bytes.size());
  return path;
}

TEST(Checksum, Values) {
  struct {
    std::string bytes;
    int64 sum;
  } rows[] = {
      {"", 0},
      {std::string(1, '\0'), 2},
      {"abc", 699},
      {std::string(49, 'a'), 27584547717644337LL},  // the 49th byte has weight 1 again
      {std::string(6150, '\xFF'), 9223372036854765318LL},
      {std::string(6151, '\xFF'), -9223372036854769913LL},  // the sum wraps
  };
  for (auto &r : rows) {
    EXPECT_EQ(bytechecksum(r.bytes), r.sum) << r.bytes.size();
    int64 sum = 1;
    EXPECT_EQ(filechecksum(writebytes("sum.bin", r.bytes), sum), 0);
    EXPECT_EQ(sum, r.sum) << r.bytes.size();
  }
}

TEST(Checksum, ExchangedBytes) {
  std::string base(100, 'm');
  base[0] = 'p';
  base[1] = 'q';
  std::string far = base, near = base;
  std::swap(far[0], far[48]);  // equal weights, 48 bytes apart
  std::swap(near[0], near[1]);
  EXPECT_EQ(bytechecksum(far), bytechecksum(base));
  EXPECT_NE(bytechecksum(near), bytechecksum(base));
}

TEST(Checksum, FileFailures) {
  // A missing file in an existing folder is created empty and sums to 0.
  std::string missing = test_temp_path("missing.bin");
  std::remove(missing.c_str());
  int64 sum = 1;
  EXPECT_EQ(filechecksum(missing, sum), 0);
  EXPECT_EQ(sum, 0);
  struct stat st;
  EXPECT_EQ(stat(missing.c_str(), &st), 0);

  // A folder that does not exist: the open's error, taken back.
  EXPECT_EQ(filechecksum(test_temp_path("nowhere") + "/x.bin", sum), 76);
  EXPECT_EQ(new_error.load(), 0);

  // File number 123 held by the caller: "File already open", and 123 stays the caller's.
  std::string held = writebytes("held.bin", "abc");
  file_open_bytes((const uint8 *)held.data(), (int64)held.size(), OPEN_BINARY, 0, 0, 123, 0, 0);
  ASSERT_EQ(new_error.load(), 0);
  EXPECT_EQ(filechecksum(held, sum), 55);
  EXPECT_EQ(new_error.load(), 0);
  EXPECT_EQ(file_number_used(123), 1);
  sub_close(123, 1);
  EXPECT_EQ(filechecksum(held, sum), 0);
  EXPECT_EQ(sum, 699);
  EXPECT_EQ(file_number_used(123), 0);  // closed again after the sum
}

}  // namespace
