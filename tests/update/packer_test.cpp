// The packer tool: pack and unpack round trip through files, sum prints list lines,
// and a file that is not in the format is refused with a message.
#include <gtest/gtest.h>
#include <fstream>
#include "update/update.h"
#include "tests/support/file_text.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_path.h"

namespace {

// Runs the built zelvpack program as a separate process and compares its files, output and exit
// codes with what compress and bytechecksum give in memory. The round trip is one chain: pack
// makes the file that unpack reads, and sum then needs the unpacked copy beside the input. The
// refusals check both the exit code and the error text.
const std::string PACKER = std::string(ZELV_BUILD_DIR) + "/zelvpack";

TEST(Packer, PackUnpackAndSum) {
  std::string data;
  // Run lengths cycle from 1 to 7, giving stretches both below and above the four equal bytes that
  // a coded run needs at least.
  for (int i = 0; i < 5000; i++) data += std::string(1 + i % 7, (char)(i % 251));
  std::string in = test_temp_path("in.bin"), packed = test_temp_path("in.z"), out = test_temp_path("out.bin");
  std::ofstream(in, std::ios::binary).write(data.data(), (std::streamsize)data.size());

  program_run r = program_start(PACKER, {"pack", in, packed});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(read_file(packed), compress(data));
  r = program_start(PACKER, {"unpack", packed, out});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(read_file(out), data);

  r = program_start(PACKER, {"sum", in, out});
  EXPECT_EQ(r.code, 0) << r.err;
  std::string sum = std::to_string(bytechecksum(data));
  EXPECT_EQ(r.out, in + "," + sum + "\n" + out + "," + sum + "\n");
}

TEST(Packer, Refusals) {
  std::string page = test_file("page.z", "<html>Not Found</html>"), out = test_temp_path("page.bin");
  program_run r = program_start(PACKER, {"unpack", page, out});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("unknown layer type"), std::string::npos) << r.err;
  r = program_start(PACKER, {"pack", test_temp_path("absent.bin"), out});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
  // A missing argument is a usage error with code 2, while a file that cannot be processed gives
  // 1.
  r = program_start(PACKER, {"pack", page});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("usage: zelvpack"), std::string::npos) << r.err;
}

}  // namespace
