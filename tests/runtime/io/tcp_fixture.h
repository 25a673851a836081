// Loopback set-up of the connection tests: a host on a free port of 127.0.0.1,
// runtime clients and accepted connections, and raw socket peers that send and
// read exact bytes. Every wait is bounded.
#pragma once
#include "io_fixture.h"
#include "runtime/io/tcp_table.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <chrono>
#include <thread>

// A plain socket connected to 127.0.0.1.
class RawPeer {
 public:
  int fd = -1;
  explicit RawPeer(int port) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, (sockaddr *)&a, sizeof a) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~RawPeer() { close(); }
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  void send(const std::string &bytes) {
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), (ssize_t)bytes.size());
  }
  // Up to n bytes, waiting at most ms for each piece.
  std::string read(size_t n, int ms = 2000) {
    std::string got;
    while (got.size() < n) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, ms) != 1) break;
      char buf[4096];
      ssize_t k = ::recv(fd, buf, std::min(sizeof buf, n - got.size()), 0);
      if (k <= 0) break;
      got.append(buf, (size_t)k);
    }
    return got;
  }
  // What arrives within ms.
  std::string drain(int ms = 100) { return read(1 << 20, ms); }
};

class TcpTest : public IoTest {
 protected:
  int32 host = 0;
  int port = 0;
  void SetUp() override {
    IoTest::SetUp();
    // A free port: the first of a few that a host can listen on.
    int base = 20000 + (int)(getpid() % 20000);
    for (int i = 0; i < 50 && !host; i++) {
      port = base + i * 7;
      host = func__openhost(temp("TCP/IP:" + std::to_string(port)));
    }
    ASSERT_NE(host, 0);
  }
  // The next waiting connection of the host, waiting up to 2 s.
  int32 accept() {
    for (int i = 0; i < 200; i++) {
      int32 c = func__openconnection(host);
      if (c) return c;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
  int32 client() { return func__openclient(temp("TCP/IP:" + std::to_string(port) + ":127.0.0.1")); }
  // A raw peer and the runtime's accepted end of it.
  int32 accept_raw(RawPeer &peer) {
    EXPECT_GE(peer.fd, 0);
    return accept();
  }
  // Waits up to 2 s until bytes wait on the handle's socket.
  static void wait_readable(int32 handle) {
    int32 index = connection_index(handle, CONNECTION_STREAMS);
    ASSERT_GE(index, 0);
    SDLNet_CheckSockets(connection_table[(size_t)index].tcp_socket_set, 2000);
  }
  // PRINT #h of items as the compiler calls it: each item, then the statement's end.
  static void print(int32 h, const std::string &t, int32 space = 0, int32 comma = 0, int32 newline = 0) {
    file_print_bytes(h, (const uint8 *)t.data(), (int64)t.size(), space, comma, newline);
  }
  static std::string input_string(int32 h) {
    std::string s;
    file_input_string_bytes(h, &s);
    return s;
  }
};
