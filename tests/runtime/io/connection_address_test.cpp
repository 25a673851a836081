// _CONNECTIONADDRESS of hosts, clients and accepted connections, and the public
// address query against an HTTP stub on 127.0.0.1.
#include "tcp_fixture.h"

namespace {
// Answers one HTTP request with a fixed reply and keeps the connection until the
// client closes it (or hold_ms pass).
class HttpStub {
 public:
  static constexpr int hold_ms = 30000;
  int port = 0;
  std::string request;
  bool asked = false;
  explicit HttpStub(std::string reply) : reply_(std::move(reply)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (bind(listener_, (sockaddr *)&a, sizeof a) != 0 || listen(listener_, 1) != 0 ||
        getsockname(listener_, (sockaddr *)&a, &n) != 0)
      return;
    port = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~HttpStub() {
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  void finish() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::string reply_;
  int listener_ = -1;
  std::thread thread_;
  void serve() {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 10000) != 1) return;
    int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    asked = true;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd q{fd, POLLIN, 0};
      if (poll(&q, 1, 2000) != 1) break;
      ssize_t k = recv(fd, buf, sizeof buf, 0);
      if (k <= 0) break;
      request.append(buf, (size_t)k);
    }
    send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    pollfd q{fd, POLLIN, 0};
    while (poll(&q, 1, hold_ms) == 1 && recv(fd, buf, sizeof buf, 0) > 0) {
    }
    close(fd);
  }
};

std::string reply(const std::string &length_header, const std::string &body) {
  return "HTTP/1.1 200 OK\r\nServer: stub\r\n" + length_header + "\r\nConnection: close\r\n\r\n" + body;
}
}  // namespace

class ConnectionAddressTest : public TcpTest {
 protected:
  void TearDown() override {
    public_address_service.clear();
    public_address_service_set = false;
    TcpTest::TearDown();
  }
  std::string address(int32 handle) {
    vxs *s = func__connectionaddress(handle);
    std::string t = text(s);
    vxs_free(s);
    return t;
  }
  std::string expected(const std::string &where) { return "TCP/IP:" + std::to_string(port) + ":" + where; }
};

TEST_F(ConnectionAddressTest, HandlesGiveTheirAddresses) {
  int32 c = client();
  int32 a = accept();
  ASSERT_NE(a, 0);
  EXPECT_EQ(address(c), expected("127.0.0.1"));
  EXPECT_EQ(address(a), expected("127.0.0.1"));  // the host's port, the peer's address
  // No service is set: a host gives the address of "localhost" and asks nobody.
  unsetenv("ZELV_PUBLIC_ADDRESS_SERVICE");
  EXPECT_EQ(address(host), expected("127.0.0.1"));
  EXPECT_EQ(query_public_address(), "");
  EXPECT_EQ(address(-40), "");
  EXPECT_EQ(take_error(), 52);
  EXPECT_EQ(address(3), "");
  EXPECT_EQ(take_error(), 52);
}

TEST_F(ConnectionAddressTest, PublicAddressFromTheService) {
  struct {
    std::string reply;
    std::string address;
  } cases[] = {
      {reply("Content-Length: 11", "203.0.113.9"), "203.0.113.9"},
      {reply("content-length:  8", "10.0.0.1"), "10.0.0.1"},  // headers match in any case
      {reply("CONTENT-LENGTH: 7", "1.2.3.4"), "1.2.3.4"},
      {reply("Content-Length: 9", "999.1.1.1"), ""},    // a group above 255
      {reply("Content-Length: 9", "1.2.3.4\r\n"), ""},  // a line end after it
      {reply("Content-Length: 10", "1.2.3.1234"), ""},  // four digits
      {reply("Content-Length: 5", "1.2.3"), ""},
      {reply("Content-Length: 11", " 1.2.3.4 x "), ""},
  };
  for (auto &k : cases) {
    HttpStub stub(k.reply);
    ASSERT_NE(stub.port, 0);
    public_address_service = "127.0.0.1:" + std::to_string(stub.port) + "/ip";
    public_address_service_set = true;
    EXPECT_EQ(address(host), expected(k.address.empty() ? "127.0.0.1" : k.address)) << k.reply;
    stub.finish();
    EXPECT_EQ(stub.request, "GET /ip HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  }
}

TEST_F(ConnectionAddressTest, ServiceThatNeverCompletesFallsBackAfterFiveSeconds) {
  HttpStub stub(reply("Content-Length: 7", "1.2.3.4 and more"));
  setenv("ZELV_PUBLIC_ADDRESS_SERVICE", ("127.0.0.1:" + std::to_string(stub.port) + "/").c_str(), 1);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(query_public_address(), "");
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 4.9);
  // Well before the stub lets go of the connection: the query gave up by itself.
  EXPECT_LT(seconds, HttpStub::hold_ms / 1000.0 - 10);
  unsetenv("ZELV_PUBLIC_ADDRESS_SERVICE");
  EXPECT_TRUE(stub.asked);
}

TEST_F(ConnectionAddressTest, OversizedReplyIsDroppedAtOnce) {
  // A service that pours out more than any address reply holds is given up on
  // without waiting out the five seconds and without keeping what it sent.
  HttpStub stub(reply("X-Pad: " + std::string(300000, 'p') + "\r\nContent-Length: 7", "1.2.3.4"));
  setenv("ZELV_PUBLIC_ADDRESS_SERVICE", ("127.0.0.1:" + std::to_string(stub.port) + "/").c_str(), 1);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(query_public_address(), "");
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.5);
  unsetenv("ZELV_PUBLIC_ADDRESS_SERVICE");
  EXPECT_TRUE(stub.asked);
}

TEST_F(ConnectionAddressTest, UnreachableServiceFallsBack) {
  // A port that was just free: nothing listens there.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ASSERT_EQ(bind(fd, (sockaddr *)&a, sizeof a), 0);
  ASSERT_EQ(getsockname(fd, (sockaddr *)&a, &n), 0);
  close(fd);
  public_address_service = "127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/ip";
  public_address_service_set = true;
  EXPECT_EQ(address(host), expected("127.0.0.1"));
  EXPECT_EQ(take_error(), 0);
  // A setting without a usable port is no error of the program's either.
  for (const char *service : {"127.0.0.1:99999/ip", "127.0.0.1:-5/ip"}) {
    public_address_service = service;
    EXPECT_EQ(address(host), expected("127.0.0.1")) << service;
    EXPECT_EQ(take_error(), 0) << service;
  }
}
