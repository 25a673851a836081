// PRINT # and INPUT # of a built program against a raw socket peer on 127.0.0.1:
// the bytes of each PRINT # statement form, and messages of both framings that a
// peer may send, read back by INPUT #.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "tests/support/file_text.h"
#include "tests/support/install_test.h"

namespace {

class ConnectionBytes : public InstallTest {
 protected:
  ConnectionBytes() : InstallTest("connection_bytes", true) {}
  void SetUp() override {
    InstallTest::SetUp();
    // The socket is listening before the program is started, so the kernel can queue a connection
    // that arrives before the test calls accept.
    listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, (sockaddr *)&a, sizeof a), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    // The address was bound with port 0, which lets the kernel choose a free port. getsockname
    // reads that choice back, and ntohs turns it into the number written into the BASIC program.
    socklen_t len = sizeof a;
    getsockname(listener, (sockaddr *)&a, &len);
    port = ntohs(a.sin_port);
  }
  void TearDown() override {
    // Both descriptors start at -1, so a test that stopped early at a failed ASSERT closes only
    // what was opened.
    if (peer >= 0) close(peer);
    if (listener >= 0) close(listener);
    InstallTest::TearDown();
  }
  // Up to n bytes, waiting at most 5 s for each piece.
  std::string read(size_t n) {
    std::string got;
    while (got.size() < n) {
      pollfd p{peer, POLLIN, 0};
      // Anything but 1 is a timeout or an error. The loop then returns the bytes it has, and the
      // short result fails the caller's comparison instead of hanging the test.
      if (poll(&p, 1, 5000) != 1) break;
      char buf[4096];
      // The request never exceeds what is still wanted, so bytes of the next message stay in the
      // socket for the next call. With 5 of 8 bytes received, for example, it asks for 3.
      ssize_t k = recv(peer, buf, n - got.size() < sizeof buf ? n - got.size() : sizeof buf, 0);
      if (k <= 0) break;
      got.append(buf, (size_t)k);
    }
    return got;
  }
  int listener = -1, peer = -1, port = 0;
};

std::string hex(const std::string &bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // The loop variable is unsigned because a negative char would index outside digits. The byte
  // 0x85 gives 8 from its high half and 5 from its low half.
  for (unsigned char ch : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[ch >> 4];
    out += digits[ch & 15];
  }
  return out;
}

}  // namespace

TEST_F(ConnectionBytes, PrintStatementsAndBothFramingsOfAPeer) {
  // The stream is a temporary that closes at the end of this statement, so peer.bas is complete
  // before the compiler reads it. The INPUT # is repeated for up to 5 seconds while EOF(c) is
  // true, since the test replies only after checking everything the program sent.
  std::ofstream(install + "/peer.bas") << "c = _OPENCLIENT(\"TCP/IP:" << port << ":127.0.0.1\")\n"
                                       << "PRINT #c, \"hello\"\n"
                                       << "PRINT #c, 3.5, \"two\"\n"
                                       << "PRINT #c, \"a\";\n"
                                       << "PRINT #c, 7,\n"
                                       << "PRINT #c, \"\"; \"b\"\n"
                                       << "PRINT #c,\n"
                                       << "PRINT #c, STRING$(300, \"z\")\n"
                                       << "t! = TIMER\n"
                                       << "DO\n"
                                       << "  INPUT #c, a$, b$, n, e$\n"
                                       << "LOOP WHILE EOF(c) AND TIMER - t! < 5\n"
                                       << "OPEN \"got.txt\" FOR OUTPUT AS #1\n"
                                       << "PRINT #1, \"[\"; a$; \"][\"; b$; \"]\"; n; \"[\"; e$; \"]\"; EOF(c)\n"
                                       << "CLOSE\n"
                                       << "SYSTEM\n";
  ASSERT_EQ(system(("cd '" + install + "' && SDL_VIDEODRIVER=dummy ./zelv -c peer.bas >/dev/null 2>&1").c_str()), 0);
  // The program runs in the background, so system returns at once and the test can go on to accept
  // the connection. A result of 0 says only that the shell started it.
  ASSERT_EQ(system(("cd '" + install +
                    "' && (SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./peer "
                    ">/dev/null 2>&1 &)")
                       .c_str()),
            0);
  pollfd p{listener, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 10000), 1) << "the program did not connect";
  peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);

  // One message per statement: item frames with bit 7, an empty last frame.
  struct {
    const char *statement;
    // Lengths are given explicitly because the bytes contain zeros. A short item has its length in
    // the low bits, as in 0x83 before "two"; a 5 there means that one length byte follows. In the
    // third row a trailing semicolon or comma keeps the message open, so three statements share
    // one end frame, and the empty string adds no frame.
    std::string bytes;
  } sent[] = {
      {"PRINT #c, \"hello\"", std::string("\x85\x05hello\x00", 8)},
      {"PRINT #c, 3.5, \"two\"", std::string("\x85\x05 3.5 \x83two\x00", 12)},
      {"PRINT #c, \"a\"; / 7, / \"\"; \"b\"", std::string("\x81"
                                                          "a\x83 7 \x81"
                                                          "b\x00",
                                                          9)},
      {"PRINT #c,", std::string("\x00", 1)},
  };
  for (auto &s : sent) EXPECT_EQ(hex(read(s.bytes.size())), hex(s.bytes)) << s.statement;
  // The 304 bytes are a 3-byte header, 300 letters and the end frame. The low bits 6 announce a
  // two-byte length, low byte first: 2c 01 is 0x012c, or 300.
  std::string big = read(304);
  ASSERT_EQ(big.size(), 304u);
  EXPECT_EQ(hex(big.substr(0, 3)), "86 2c 01");
  EXPECT_EQ(big.substr(3, 300), std::string(300, 'z'));
  EXPECT_EQ(hex(big.substr(303)), "00");

  // A message in one frame, in item frames, split across frames of every length
  // class, and an empty one.
  std::string frames = std::string("\x05\x05hello", 7) + std::string("\x85\x05hello\x00", 8) +
                       std::string("\x81"
                                   "4\x86\x01\x00"
                                   "2\x87\x01\x00\x00\x00"
                                   ".\x01"
                                   "5",
                                   14) +
                       std::string("\x00", 1);
  // The third message carries "4", "2", "." and "5" in frames with short, two-byte, four-byte and
  // short lengths. The last lacks bit 7 and so ends the message, which INPUT # reads as 42.5.
  // MSG_NOSIGNAL turns a closed connection into a failed comparison instead of a signal that kills
  // the test.
  ASSERT_EQ(send(peer, frames.data(), frames.size(), MSG_NOSIGNAL), (ssize_t)frames.size());
  // The program writes its one line in pieces: wait for the line end.
  std::string got;
  auto whole = [&] { return got.size() >= 2 && got.compare(got.size() - 2, 2, "\r\n") == 0; };
  // This allows 100 waits of 0.1 s, about 10 s in all. If the line never completes, the comparison
  // below shows what did arrive.
  for (int i = 0; i < 100 && !whole(); i++) {
    got = read_file(install + "/got.txt");
    if (!whole()) usleep(100000);
  }
  EXPECT_EQ(got, "[hello][hello] 42.5 [] 0 \r\n");
}
