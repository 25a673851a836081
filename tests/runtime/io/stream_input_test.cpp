// Files open FOR INPUT that cannot be read at a position (a FIFO, /dev/stdin on a
// pipe) are read in sequence: lines, items and INPUT$ come whole whatever pieces the
// writer sends, EOF waits for the writer and is true once it has closed.
#include <fcntl.h>
#include <sys/stat.h>
#include <chrono>
#include <thread>
#include <vector>
#include "io_fixture.h"

namespace {

std::string lineinput(int32 n) {
  std::string t;
  file_line_input_bytes(n, &t);
  return t;
}

void writeall(int fd, const std::string &bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += (size_t)n;
  }
}

// Sends the pieces one by one with a pause between them, so that reads end where
// the pieces do, and closes the descriptor after the last.
std::thread writer(int fd, std::vector<std::string> pieces) {
  return std::thread([fd, pieces] {
    for (const std::string &p : pieces) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      writeall(fd, p);
    }
    ::close(fd);
  });
}

// Pieces that cut line ends and items apart, a line longer than any buffer, and
// what reading them gives.
const std::string longline(150000, 'x');
const std::vector<std::string> pieces = {
    "one\r",  "\ntwo\n", "\rthree,", "4\r\n", longline.substr(0, 70000), longline.substr(70000) + "\n",
    "INPUT$", "last"};

int32 taken() {
  int32 e = new_error;
  new_error = 0;
  return e;
}

void readpieces(int32 n) {
  EXPECT_EQ(func_eof(n), 0);  // waits for the first piece
  EXPECT_EQ(lineinput(n), "one");
  EXPECT_EQ(lineinput(n), "two");
  EXPECT_EQ(func_seek(n), 11);
  std::string word;
  ASSERT_TRUE(file_input_string_bytes(n, &word));
  EXPECT_EQ(word, "three");
  EXPECT_EQ(func_file_input_int64(n), 4);
  EXPECT_EQ(taken(), 0);
  EXPECT_EQ(lineinput(n), longline);
  std::string counted;
  ASSERT_TRUE(file_input_count_bytes(6, n, &counted));
  EXPECT_EQ(counted, "INPUT$");
  EXPECT_EQ(func_eof(n), 0);
  EXPECT_EQ(lineinput(n), "last");
  EXPECT_EQ(taken(), 0);
  EXPECT_EQ(func_eof(n), -1);  // the writer has closed
  lineinput(n);
  EXPECT_EQ(taken(), 62);
}

}  // namespace

using StreamInputTest = IoTest;

TEST_F(StreamInputTest, FifoReadsInSequence) {
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // Held open for reading and writing, the FIFO keeps its bytes until the program opens it.
  int fd = ::open("fifo", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(open("fifo", OPEN_INPUT, 1), 0);
  std::thread w = writer(fd, pieces);
  readpieces(1);
  w.join();
  sub_close(1, 1);
  EXPECT_EQ(take_error(), 0);
}

TEST_F(StreamInputTest, PipedStandardInput) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  int saved = dup(0);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(dup2(ends[0], 0), 0);
  ::close(ends[0]);
  int32 opened = open("/dev/stdin", OPEN_INPUT, 2);
  dup2(saved, 0);
  ::close(saved);
  std::thread w = writer(ends[1], pieces);
  EXPECT_EQ(opened, 0);
  if (opened == 0) readpieces(2);
  w.join();
  sub_close(2, 1);
}

TEST_F(StreamInputTest, EmptyFifoEndsWhenTheWriterCloses) {
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  int fd = ::open("fifo", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(open("fifo", OPEN_INPUT, 1), 0);
  std::thread w = writer(fd, {});
  EXPECT_EQ(func_eof(1), -1);
  w.join();
  std::string counted;
  file_input_count_bytes(1, 1, &counted);
  EXPECT_EQ(take_error(), 62);
}
