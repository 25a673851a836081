// TCP/IP connections over 127.0.0.1: handles, opening texts, frames of PRINT #,
// whole-statement INPUT #, GET and PUT, lost peers and peers that are refused.
#include "tcp_fixture.h"
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <vector>

TEST_F(TcpTest, HandlesAreReusedAndTextsChecked) {
  // In a fresh process handles count down from -1; a freed one comes back first.
  bool fresh = connection_type_table.size() == 1;
  if (fresh) {
    EXPECT_EQ(host, -1);
  }
  int32 c = func__openclient(temp("tcp/ip:" + std::to_string(port) + ":127.0.0.1"));
  int32 a = accept();
  if (fresh) {
    EXPECT_EQ(c, -2);
    EXPECT_EQ(a, -3);
  }
  sub_close(c, 1);
  EXPECT_EQ(client(), c);
  EXPECT_NE(accept(), 0);
  struct {
    const char *text;
    bool host;
  } refused[] = {
      {" TCP/IP:1234", true},   {"TCP:1234", true},     {"TCP/IP:70000", true},  {"TCP/IP:-1", true},
      {"TCP/IP:65535.5", true}, {"TCP/IP:1234", false}, {"TCP/IP:1234:", false}, {"TCP/IP:70000:127.0.0.1", false},
  };
  for (auto &r : refused) {
    EXPECT_EQ(r.host ? func__openhost(temp(r.text)) : func__openclient(temp(r.text)), 0) << r.text;
    EXPECT_EQ(take_error(), 5) << r.text;
  }
  // No client waits; a number that is no host; a host is always connected.
  EXPECT_EQ(func__openconnection(host), 0);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(func__openconnection(a), 0);
  EXPECT_EQ(take_error(), 258);
  EXPECT_EQ(func__openconnection(1), 0);
  EXPECT_EQ(take_error(), 258);
  EXPECT_EQ(func__connected(host), -1);
  EXPECT_EQ(func__connected(-50), 0);
  EXPECT_EQ(take_error(), 52);
  EXPECT_EQ(func_eof(host), 0);
  EXPECT_EQ(take_error(), 52);
  // The port is in use now; a second host on it gets 0 without an error.
  EXPECT_EQ(func__openhost(temp("TCP/IP:" + std::to_string(port))), 0);
  EXPECT_EQ(take_error(), 0);
}

TEST_F(TcpTest, ClientToClosedPortGetsZero) {
  sub_close(host, 1);
  EXPECT_EQ(client(), 0);
  EXPECT_EQ(take_error(), 0);
}

TEST_F(TcpTest, PrintSendsFrames) {
  RawPeer peer(port);
  int32 a = accept_raw(peer);
  ASSERT_NE(a, 0);
  print(a, "hello");
  print(a, "", 0, 0, 1);  // PRINT #a, "hello"
  EXPECT_EQ(peer.read(8), std::string("\x85\x05hello\x00", 8));
  print(a, "hi");  // PRINT #a, "hi";
  print(a, "");    // an empty text with ";"
  EXPECT_EQ(peer.drain(), "\x82hi");
  print(a, " 1", 1);
  print(a, "", 0, 1);  // the comma sends nothing
  print(a, " 2", 1);
  print(a, "", 0, 0, 1);
  EXPECT_EQ(peer.read(9), std::string("\x83 1 \x83 2 \x00", 9));
  // The compiler's calls join an item with the comma or the line end after it:
  // the bytes are the same as from separate calls.
  print(a, "a", 0, 1);  // PRINT #a, "a", "b"
  print(a, "b", 0, 0, 1);
  EXPECT_EQ(peer.read(5), std::string("\x81"
                                      "a\x81"
                                      "b\x00",
                                      5));
  print(a, "hello", 0, 0, 1);  // PRINT #a, "hello"
  EXPECT_EQ(peer.read(8), std::string("\x85\x05hello\x00", 8));
  print(a, " 3.5", 1, 1);  // PRINT #a, 3.5, "two"
  print(a, "two", 0, 0, 1);
  EXPECT_EQ(peer.read(12), std::string("\x85\x05 3.5 \x83two\x00", 12));
  print(a, std::string(300, 'z'));
  print(a, "", 0, 0, 1);
  std::string big = peer.read(304);
  EXPECT_EQ(big.substr(0, 3), "\x86\x2c\x01");
  EXPECT_EQ(big.substr(303), std::string(1, '\0'));
  print(a, "", 0, 0, 1);  // PRINT #a alone: an empty message
  EXPECT_EQ(peer.read(1), std::string(1, '\0'));
  print(host, "x");
  EXPECT_EQ(take_error(), 52);
}

TEST_F(TcpTest, InputTakesWholeStatementsOrNothing) {
  RawPeer peer(port);
  int32 a = accept_raw(peer);
  ASSERT_NE(a, 0);
  // INPUT #a, x, y with one message there: x gets it, y 0, and the message goes back.
  peer.send(std::string("\x82"
                        "12"
                        "\x00\x82"
                        "3",
                        6));
  wait_readable(a);
  EXPECT_EQ(func_file_input_float(a, 0x08000020), 12);
  EXPECT_EQ(func_file_input_float(a, 0x08000020), 0);
  revert_input_check();
  EXPECT_EQ(func_eof(a), -1);
  EXPECT_EQ(take_error(), 0);
  // The rest arrives: the statement reads both messages from the first.
  peer.send(std::string("4\x00", 2));
  wait_readable(a);
  EXPECT_EQ(func_file_input_float(a, 0x08000020), 12);
  EXPECT_EQ(func_file_input_float(a, 0x08000020), 34);
  revert_input_check();
  EXPECT_EQ(func_eof(a), 0);
  // A string item takes the message's bytes unparsed; an empty message is a string.
  peer.send(std::string("\x04"
                        "a, b"
                        "\x00\x00",
                        7));
  wait_readable(a);
  EXPECT_EQ(input_string(a), "a, b");
  revert_input_check();
  EXPECT_EQ(input_string(a), "");
  revert_input_check();
  // An empty message cannot be a number: 0, EOF, and it stays first in line.
  EXPECT_EQ(func_file_input_int64(a), 0);
  revert_input_check();
  EXPECT_EQ(func_eof(a), -1);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(input_string(a), "");
  revert_input_check();
  EXPECT_EQ(func_eof(a), 0);
  // Nothing waits: the string is emptied, without an error.
  std::string s = "old";
  EXPECT_TRUE(file_input_string_bytes(a, &s));
  EXPECT_EQ(s, "");
  revert_input_check();
  EXPECT_EQ(take_error(), 0);
  // LINE INPUT # refuses connections.
  EXPECT_FALSE(file_line_input_bytes(a, &s));
  EXPECT_EQ(take_error(), 52);
}

TEST_F(TcpTest, ClientAndHostExchangeMessages) {
  int32 c = client();
  int32 a = accept();
  ASSERT_NE(c, 0);
  ASSERT_NE(a, 0);
  print(c, "hello there");
  print(c, " 42", 1);
  print(c, "", 0, 0, 1);
  print(c, "", 0, 0, 1);
  wait_readable(a);
  EXPECT_EQ(input_string(a), "hello there 42 ");
  revert_input_check();
  EXPECT_EQ(input_string(a), "");
  revert_input_check();
  print(a, " 3.5", 1);
  print(a, "", 0, 0, 1);
  wait_readable(c);
  EXPECT_EQ(func_file_input_float(c, 0x28000040), 3.5);
  revert_input_check();
  EXPECT_EQ(func_eof(c), 0);
}

TEST_F(TcpTest, GetAndPutMoveRawBytes) {
  RawPeer peer(port);
  int32 a = accept_raw(peer);
  ASSERT_NE(a, 0);
  int32 x = 7;
  byte_element_struct e;
  peer.send("abc");
  wait_readable(a);
  sub_get(a, 0, byte_element((uint64)(uptrszint)&x, 4, &e), 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(func_eof(a), -1);
  peer.send("d");
  wait_readable(a);
  sub_get(a, 0, byte_element((uint64)(uptrszint)&x, 4, &e), 0);
  EXPECT_EQ(x, 0x64636261);
  EXPECT_EQ(func_eof(a), 0);
  // A variable-length string takes all that has arrived, then nothing.
  peer.send("1234567");
  wait_readable(a);
  vxs *s = variable("old");
  sub_get2(a, 0, s, 0);
  EXPECT_EQ(text(s), "1234567");
  sub_get2(a, 0, s, 0);
  EXPECT_EQ(text(s), "");
  int16 v = 0x4241;
  sub_put(a, 5, byte_element((uint64)(uptrszint)&v, 2, &e), 1);  // the position has no meaning here
  vxs *t = variable("xyz");
  sub_put2(a, 0, byte_element((uint64)(uptrszint)t->chr, (int32)t->len, &e), 0);
  EXPECT_EQ(peer.read(5), "ABxyz");
  EXPECT_EQ(take_error(), 0);
  sub_get(host, 0, byte_element((uint64)(uptrszint)&x, 4, &e), 0);
  EXPECT_EQ(take_error(), 52);
}

TEST_F(TcpTest, LostPeerKeepsWhatItSent) {
  RawPeer peer(port);
  int32 a = accept_raw(peer);
  ASSERT_NE(a, 0);
  peer.send(std::string("\x01"
                        "1\x01"
                        "2",
                        4));
  peer.close();
  for (int i = 0; i < 200 && func__connected(a); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(func__connected(a), 0);
  EXPECT_EQ(input_string(a), "1");
  revert_input_check();
  EXPECT_EQ(input_string(a), "2");
  revert_input_check();
  EXPECT_EQ(input_string(a), "");
  revert_input_check();
  EXPECT_EQ(func_eof(a), -1);
  print(a, "gone", 0, 0, 1);  // skipped without an error
  EXPECT_EQ(take_error(), 0);
}

TEST_F(TcpTest, PeerWithBadOrOversizedDataIsRefused) {
  uint64 old = tcp_message_limit;
  tcp_message_limit = 1000;
  struct {
    std::string bytes;
    int32 error;
  } cases[] = {
      {std::string("\x07\xff\xff\xff\xff", 5), 6},                   // announces 4 GB
      {std::string("\x86\xe9\x03", 3) + std::string(1001, 'x'), 6},  // 1,001 bytes
      {std::string(3000, '\x80'), 6},                                // frames that never end a message
      {std::string("\x08"
                   "abc",
                   4),
       75},  // reserved header bits
  };
  for (auto &k : cases) {
    RawPeer peer(port);
    int32 a = accept_raw(peer);
    ASSERT_NE(a, 0);
    peer.send(k.bytes);
    wait_readable(a);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string s = "old";
    file_input_string_bytes(a, &s);
    revert_input_check();
    EXPECT_EQ(take_error(), k.error);
    EXPECT_EQ(s, "");
    EXPECT_EQ(func_eof(a), -1);
    EXPECT_EQ(func__connected(a), 0);
    connection_record &r = connection_table[(size_t)(-1 - a)];
    EXPECT_LE(r.recv_capacity, tcp_receive_limit() * 2);
    sub_close(a, 1);
  }
  // The program goes on: other connections still work.
  int32 c = client();
  int32 a = accept();
  print(c, "ok", 0, 0, 1);
  wait_readable(a);
  EXPECT_EQ(input_string(a), "ok");
  revert_input_check();
  tcp_message_limit = old;
}

TEST_F(TcpTest, ReceiveBufferGrowsByDoubling) {
  RawPeer peer(port);
  int32 a = accept_raw(peer);
  ASSERT_NE(a, 0);
  std::string payload(100000, 'q');
  std::string frame = std::string("\x07\xa0\x86\x01\x00", 5) + payload;
  std::thread sender([&] { peer.send(frame); });
  connection_record &r = connection_table[(size_t)(-1 - a)];
  for (int i = 0; i < 400 && r.recv_count < frame.size(); i++) {
    func__connected(a);  // takes what has arrived
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  sender.join();
  uint32 capacity = r.recv_capacity;
  EXPECT_EQ(capacity & (capacity - 1), 0u) << capacity;  // 1,024 doubled
  EXPECT_GE(capacity, 100005u);
  std::string s = input_string(a);
  revert_input_check();
  EXPECT_TRUE(s == payload) << s.size();
  // Once read, a buffer beyond 64 KiB goes back.
  EXPECT_EQ(r.recv_capacity, 0u);
  EXPECT_EQ(tcp_pending_total(), 0u);
}

TEST_F(TcpTest, ManyOpenDescriptorsRefuseNewConnections) {
  // Once descriptors reach the limit of what can be polled, a new client or
  // accepted connection is refused (0) instead of overflowing the poll set; the
  // client that knocked is accepted when there is room again.
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur < FD_SETSIZE + 16) GTEST_SKIP();
  std::vector<int> fillers;
  for (;;) {
    int fd = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    fillers.push_back(fd);
    if (fd >= FD_SETSIZE) break;
  }
  RawPeer peer(port);
  ASSERT_GE(peer.fd, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(func__openconnection(host), 0);
  EXPECT_EQ(client(), 0);
  EXPECT_EQ(take_error(), 0);
  for (int fd : fillers) close(fd);
  int32 a = accept();
  ASSERT_NE(a, 0);
  peer.send(std::string("\x02hi", 3));
  EXPECT_EQ(input_string(a), "hi");
  revert_input_check();
}

// Peers that each announce a large message and hold back its last byte hold
// memory together only up to the pending limit: past it, the next one is refused
// as a message too large would be, and the others are still served.
TEST_F(TcpTest, PartialMessagesTogetherStayWithinThePendingLimit) {
  uint64 oldlimit = tcp_pending_limit;
  tcp_pending_limit = 600000;  // one 300,000-byte message's buffer fits, two do not
  std::string payload(300000, 'p');
  std::string frame = std::string("\x07\xe0\x93\x04\x00", 5) + payload;
  std::string partial = frame.substr(0, frame.size() - 1);
  RawPeer first(port), second(port);
  int32 a = accept_raw(first), b = accept_raw(second);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  auto take_all = [](int32 h, size_t count) {
    connection_record &r = connection_table[(size_t)(-1 - h)];
    for (int i = 0; i < 400 && r.recv_count < count && !r.pool_starved; i++) {
      func__connected(h);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  first.send(partial);
  take_all(a, partial.size());
  EXPECT_EQ(connection_table[(size_t)(-1 - a)].recv_count, partial.size());
  second.send(partial);
  take_all(b, partial.size());
  EXPECT_LE(tcp_pending_total(), tcp_pending_limit);

  std::string s = "old";
  file_input_string_bytes(b, &s);
  revert_input_check();
  EXPECT_EQ(take_error(), 6);
  EXPECT_EQ(s, "");
  EXPECT_EQ(func__connected(b), 0);
  EXPECT_EQ(connection_table[(size_t)(-1 - b)].recv_capacity, 0u);

  // The first peer's message completes and is read whole.
  first.send(frame.substr(frame.size() - 1));
  take_all(a, frame.size());
  EXPECT_TRUE(input_string(a) == payload);
  revert_input_check();
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(tcp_pending_total(), 0u);
  // And a new peer's small message still gets through.
  int32 c = client();
  int32 d = accept();
  print(c, "still serving", 0, 0, 1);
  wait_readable(d);
  EXPECT_EQ(input_string(d), "still serving");
  revert_input_check();
  for (int32 h : {a, b, c, d}) sub_close(h, 1);
  tcp_pending_limit = oldlimit;
}
