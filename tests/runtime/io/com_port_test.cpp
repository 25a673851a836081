// COM ports: the option strings, and a port mapped to the slave side of a
// pseudo-terminal pair whose master side the test reads and writes.
#include "io_fixture.h"
#include "runtime/io/com_port.h"
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>

namespace {
// The parsed options side by side, in the order the table rows write them. Stop bits are in
// tenths: 10, 15 and 20 stand for 1, 1.5 and 2.
struct fields {
  int baud, parity, data, stop, asc, lf, rs, cd, cs, ds, op;
};
// Comparing raw memory works because the members are all int and leave no padding; a member of
// another type could break it.
bool operator==(const fields &a, const fields &b) { return memcmp(&a, &b, sizeof a) == 0; }
std::ostream &operator<<(std::ostream &o, const fields &f) {
  return o << f.baud << "," << f.parity << "," << f.data << "," << f.stop << " asc" << f.asc << " lf" << f.lf << " rs"
           << f.rs << " cd" << f.cd << " cs" << f.cs << " ds" << f.ds << " op" << f.op;
}
// The values are matched by position, so this order must follow the struct.
fields of(const file_record &r) {
  return {r.serial_baud, r.serial_parity, r.serial_data_bits, r.serial_stop_bits, r.serial_asc,  r.serial_lf,
          r.serial_rs,   r.serial_cd_ms,  r.serial_cs_ms,     r.serial_ds_ms,     r.serial_op_ms};
}
}  // namespace

TEST(ComOptionsTest, NamesParseToTheirFields) {
  // What a bare "COM1:" gives: 300 baud, even parity (1), 7 data bits, 1 stop bit, then CS and DS
  // of 1000 ms and OP of 10000 ms.
  const fields d = {300, 1, 7, 10, 0, 0, 0, 0, 1000, 1000, 10000};
  // Some defaults depend on other options. 110 baud takes 2 stop bits, or 1.5 with 5 data bits.
  // Without a time of its own, OP is ten times DS in these rows: DS200 gives 2000, DS0 gives 0,
  // and DS7000 would give 70000 but is held to 65535. LF counts only together with ASC.
  struct {
    const char *name;
    int port;
    fields f;
  } cases[] = {
      {"COM1:", 1, d},
      {"COM1:,,,,", 1, d},
      {"com2:9600,n,8,1", 2, {9600, 0, 8, 10, 0, 0, 0, 0, 1000, 1000, 10000}},
      {"COM255:110", 255, {110, 1, 7, 20, 0, 0, 0, 0, 1000, 1000, 10000}},
      {"COM1:110,N,5", 1, {110, 0, 5, 15, 0, 0, 0, 0, 1000, 1000, 10000}},
      {"COM1:300,N,5", 1, {300, 0, 5, 10, 0, 0, 0, 0, 1000, 1000, 10000}},
      {"COM1:9600,N,8,1.5", 1, {9600, 0, 8, 15, 0, 0, 0, 0, 1000, 1000, 10000}},
      {"COM1:9600,O,6,2", 1, {9600, 2, 6, 20, 0, 0, 0, 0, 1000, 1000, 10000}},
      {"COM1:1200,S", 1, {1200, 3, 7, 10, 0, 0, 0, 0, 1000, 1000, 10000}},
      {"COM1:1200,M,,", 1, {1200, 4, 7, 10, 0, 0, 0, 0, 1000, 1000, 10000}},
      {"COM1:1200,PE", 1, {1200, 5, 7, 10, 0, 0, 0, 0, 1000, 1000, 10000}},
      {"COM1:9600,N,8,1,CD100,DS200", 1, {9600, 0, 8, 10, 0, 0, 0, 100, 1000, 200, 2000}},
      {"COM1:9600,N,8,1,DS7000", 1, {9600, 0, 8, 10, 0, 0, 0, 0, 1000, 7000, 65535}},
      {"COM1:9600,N,8,1,DS0", 1, {9600, 0, 8, 10, 0, 0, 0, 0, 1000, 0, 0}},
      {"COM1:9600,N,8,1,CD,CS,DS,OP", 1, {9600, 0, 8, 10, 0, 0, 0, 0, 1000, 1000, 10000}},
      {"COM1:9600,N,8,1,CS0,OP5", 1, {9600, 0, 8, 10, 0, 0, 0, 0, 0, 1000, 5}},
      {"COM1:9600,N,8,1,LF", 1, {9600, 0, 8, 10, 0, 0, 0, 0, 1000, 1000, 10000}},
      {"COM1:9600,N,8,1,ASC,LF", 1, {9600, 0, 8, 10, 1, 1, 0, 0, 1000, 1000, 10000}},
      {"COM1:9600,N,8,1,BIN,RS", 1, {9600, 0, 8, 10, 0, 0, 1, 0, 1000, 1000, 10000}},
      {"COM1:9600,N,8,1,TB2048,RB2048,RS5", 1, {9600, 0, 8, 10, 0, 0, 1, 0, 1000, 1000, 10000}},
      {"COM1:2000000000", 1, {2000000000, 1, 7, 10, 0, 0, 0, 0, 1000, 1000, 10000}},
  };
  for (auto &k : cases) {
    file_record r{};
    EXPECT_NE(com_options_parse(k.name, &r), -1) << k.name;
    EXPECT_EQ(r.serial_port, k.port) << k.name;
    EXPECT_EQ(of(r), k.f) << k.name;
  }
  // These are port names with a bad number or option, so the answer is -1 and not 0; OPEN turns
  // bad options into error 64 and does not create a file of that name.
  const char *invalid[] = {
      "COM1:9600,N,8,3",
      "COM1:9600,N,8,1,ASC,BIN",
      "COM1:9600,N,8,1,RS,RS",
      "COM1:9600,N,8,1,XX",
      "COM1:9600,N,8,1,CS70000",
      "COM1:9600,N,8,1,,RS",
      "COM1: 9600",
      "COM1:0",
      "COM1:09600",
      "COM256:",
      "COM:",
      "COM1000:",
      "COM1:N",
      "COM1:9600,1",
      "COM1:9600,X",
      "COM1:9600,N,9",
      "COM1:9600,N,A",
      "COM1:9600,N,8,A",
      "COM1:9600,N,8,1,5",
      "COM1:9600,N,8,1,CD05",
      "COM1:9600,N,8,1,ABCD",
      "COM1:9600,N,8,1,CD1X",
      "COM1:9600,N,8,1,TB,TB",
      "COM1:96.00",
      "COM1:9600,N,8,1,RS-",
      "COM1:3000000000",
  };
  for (const char *name : invalid) {
    file_record r{};
    EXPECT_EQ(com_options_parse(name, &r), -1) << name;
  }
  // 0 means the name is no port and OPEN treats it as a file. serial_port starts at 9 to show that
  // the parser clears it.
  const char *paths[] = {"COM1", "COM0:", "COM01:", "COMX:", "CON1:", "xCOM1:"};
  for (const char *name : paths) {
    file_record r{};
    r.serial_port = 9;
    EXPECT_EQ(com_options_parse(name, &r), 0) << name;
    EXPECT_EQ(r.serial_port, 0) << name;
  }
}

// The variables are removed first so that the tester's own environment cannot change the defaults.
// COM4 is ttyS3, one less than its number, and COM5 starts the USB names again at 0.
TEST(ComOptionsTest, DevicePaths) {
  unsetenv("ZELV_COM1");
  unsetenv("ZELV_COM5");
  EXPECT_EQ(com_device_path(1), "/dev/ttyS0");
  EXPECT_EQ(com_device_path(4), "/dev/ttyS3");
  EXPECT_EQ(com_device_path(5), "/dev/ttyUSB0");
  setenv("ZELV_COM5", "/dev/pts/77", 1);
  EXPECT_EQ(com_device_path(5), "/dev/pts/77");
  unsetenv("ZELV_COM5");
}

class ComPortTest : public IoTest {
 protected:
  // The test plays the device at the far end through master. Its own slave descriptor stays open
  // as well, so the line outlives each OPEN and CLOSE and can be inspected with tcgetattr and
  // FIONREAD.
  int master = -1, slave = -1;
  void SetUp() override {
    IoTest::SetUp();
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    setenv("ZELV_COM3", name, 1);
    // A path that does not exist, for the OPEN that must fail.
    setenv("ZELV_COM9", (dir + "/no such port").c_str(), 1);
  }
  void TearDown() override {
    IoTest::TearDown();
    unsetenv("ZELV_COM3");
    unsetenv("ZELV_COM9");
    // master is -1 after the hang-up test; close then just returns an error.
    close(master);
    close(slave);
  }
  // What the program sent, as the master side reads it within ms.
  std::string from_port(size_t n, int ms = 10000) {
    std::string got;
    // A single read may return part of the data, so it repeats until n bytes are there. The time
    // limit applies to each wait and not to the whole, and a timeout returns what came so far,
    // which fails the caller's comparison.
    while (got.size() < n) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, ms) != 1) break;
      char buf[256];
      ssize_t k = read(master, buf, sizeof buf);
      if (k <= 0) break;
      got.append(buf, (size_t)k);
    }
    return got;
  }
  void to_port(const std::string &bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), (ssize_t)bytes.size());
  }
  // Waits until the bytes written to the master side can be read at the slave side.
  void settle(size_t n) {
    // FIONREAD counts the waiting bytes without taking them. After 2000 rounds of 5 ms, about 10
    // seconds, it gives up silently and leaves the failure to the checks that follow.
    for (int i = 0; i < 2000; i++) {
      int waiting = 0;
      ioctl(slave, FIONREAD, &waiting);
      if ((size_t)waiting >= n) return;
      usleep(5000);
    }
  }
  static double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  }
};

// Checks the translation into termios without a device. Mark and space parity are CMSPAR with and
// without PARODD, and PE is even parity with input checking on. termios knows just one or two stop
// bits, so 1.5 sets CSTOPB too; "110,M,5" gets there through its default of 1.5.
TEST(ComOptionsTest, SettingsOfThePort) {
  struct {
    const char *name;
    speed_t speed;
    tcflag_t size, parity;
    bool two_stop, checked;
  } cases[] = {
      {"COM1:9600,N,8,1", B9600, CS8, 0, false, false},
      {"COM1:", B300, CS7, PARENB, false, false},
      {"COM1:1200,O,6,2", B1200, CS6, PARENB | PARODD, true, false},
      {"COM1:110,M,5", B110, CS5, PARENB | PARODD | CMSPAR, true, false},
      {"COM1:19200,S,7,1.5", B19200, CS7, PARENB | CMSPAR, true, false},
      {"COM1:115200,PE,8", B115200, CS8, PARENB, false, true},
  };
  for (auto &k : cases) {
    file_record r{};
    ASSERT_EQ(com_options_parse(k.name, &r), 1);
    struct termios t {};
    // Set beforehand to show which flags com_termios clears (line editing and echo) and which it
    // keeps (hardware flow control).
    t.c_lflag = ICANON | ECHO;
    t.c_cflag = CRTSCTS;
    EXPECT_TRUE(com_termios(r, &t)) << k.name;
    EXPECT_EQ(cfgetospeed(&t), k.speed) << k.name;
    EXPECT_EQ(cfgetispeed(&t), k.speed) << k.name;
    EXPECT_EQ(t.c_cflag & CSIZE, k.size) << k.name;
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), k.parity) << k.name;
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, k.two_stop) << k.name;
    EXPECT_EQ((t.c_iflag & INPCK) != 0, k.checked) << k.name;
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u) << k.name;
    // With VMIN 0 a read is not bound to block until a first byte arrives.
    EXPECT_EQ(t.c_cc[VMIN], 0) << k.name;
    EXPECT_NE(t.c_cflag & CRTSCTS, 0u) << k.name;  // kept as the port had it
  }
  file_record r{};
  // RS is the option that does switch hardware flow control off.
  com_options_parse("COM1:9600,N,8,1,RS", &r);
  struct termios t {};
  t.c_cflag = CRTSCTS;
  com_termios(r, &t);
  EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
  com_options_parse("COM1:31250", &r);
  EXPECT_FALSE(com_termios(r, &t));  // set through termios2
}

TEST_F(ComPortTest, OpenSetsUpThePort) {
  // A pseudo-terminal keeps the speed and the stop bits (it forces 8 bits, no parity).
  struct {
    const char *name;
    speed_t speed;
    bool two_stop;
  } cases[] = {{"COM3:9600,N,8,1", B9600, false}, {"COM3:", B300, false}, {"COM3:1200,O,6,2", B1200, true}};
  for (auto &k : cases) {
    ASSERT_EQ(open(k.name, OPEN_BINARY, 1), 0) << k.name;
    struct termios t;
    // The test's descriptor refers to the same terminal, so this shows what OPEN has set.
    ASSERT_EQ(tcgetattr(slave, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), k.speed) << k.name;
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, k.two_stop) << k.name;
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u) << k.name;
    // Nobody else may open the port meanwhile.
    EXPECT_EQ(open(k.name, OPEN_BINARY, 2), 68) << k.name;
    // Needed before the next row, since the port refuses a second OPEN with error 68.
    sub_close(1, 1);
  }
  EXPECT_EQ(open("COM3:31250,N,8,1", OPEN_BINARY, 1), 0);  // a speed outside the table
  // A device that cannot be opened is error 68, a bad option text error 64. In neither case may
  // file number 2 stay in use.
  EXPECT_EQ(open("COM9:9600", OPEN_BINARY, 2), 68);
  EXPECT_EQ(file_number_used(2), 0);
  EXPECT_EQ(open("COM3:9600,N,8,3", OPEN_BINARY, 2), 64);
  EXPECT_EQ(open("COM3:9600,N,8,1,XX", OPEN_BINARY, 2), 64);
  EXPECT_EQ(file_number_used(2), 0);
  // Names that only look like ports are files.
  EXPECT_EQ(open("COM01:", OPEN_OUTPUT, 2), 0);
  EXPECT_EQ(open("COM3", OPEN_OUTPUT, 3), 0);
  EXPECT_EQ(access("COM01:", F_OK), 0);
}

TEST_F(ComPortTest, BytesTravelBothWays) {
  ASSERT_EQ(open("COM3:9600,N,8,1", OPEN_BINARY, 1), 0);
  vxs *s = variable("hello, port\r\n");
  byte_element_struct e;
  sub_put(1, 0, byte_element((uint64)(uptrszint)s->chr, (int32)s->len, &e), 0);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(from_port(13), "hello, port\r\n");
  to_port(std::string("ab\0\xff"
                      "cd",
                      6));
  // All six bytes must have arrived, otherwise LOC below could report fewer.
  settle(6);
  EXPECT_EQ(func_loc(1), 6);
  std::string got;
  EXPECT_TRUE(file_input_count_bytes(4, 1, &got));
  EXPECT_EQ(got, std::string("ab\0\xff", 4));
  EXPECT_EQ(func_loc(1), 2);
  int16 v = 0;
  sub_get(1, 0, byte_element((uint64)(uptrszint)&v, 2, &e), 0);
  // The bytes left are 'c' (63h) and 'd' (64h), and the low byte comes first.
  EXPECT_EQ(v, 0x6463);
  // All bytes are taken, yet this is not the end: no read has run out of its DS time.
  EXPECT_EQ(func_eof(1), 0);
  sub_close(1, 1);
  // PRINT # to a port opened for output.
  ASSERT_EQ(open("COM3:9600,N,8,1", OPEN_OUTPUT, 1), 0);
  file_print_bytes(1, (const uint8 *)"x", 1, 0, 1, 0);
  file_print_bytes(1, (const uint8 *)" 5", 2, 1, 0, 1);
  // The item x is filled up to a print zone of 14, then come " 5", a space and CR LF: 14 + 3 + 2 =
  // 19 bytes.
  EXPECT_EQ(from_port(19), "x" + std::string(13, ' ') + " 5 \r\n");
}

TEST_F(ComPortTest, InputReadsItemsAndLines) {
  // With DS0 reads do not wait for late bytes, so settle() has to come before each group of reads.
  ASSERT_EQ(open("COM3:9600,N,8,1,DS0", OPEN_INPUT, 1), 0);
  std::string sent = "12, 34\r\nhello world  ,last\r\nline two\n";
  to_port(sent);
  settle(sent.size());
  EXPECT_EQ(func_file_input_float(1, 0x08000020), 12);
  EXPECT_EQ(func_file_input_float(1, 0x08000020), 34);
  std::string s;
  EXPECT_TRUE(file_input_string_bytes(1, &s));
  // The blanks between the text and the comma are dropped.
  EXPECT_EQ(s, "hello world");
  EXPECT_TRUE(file_input_string_bytes(1, &s));
  EXPECT_EQ(s, "last");
  EXPECT_TRUE(file_line_input_bytes(1, &s));
  EXPECT_EQ(s, "line two");
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(func_eof(1), -1);  // DS0: nothing more waits
  // More arrives: the port goes on.
  to_port("7\r\n");
  settle(3);
  EXPECT_EQ(func_file_input_float(1, 0x08000020), 7);
  EXPECT_EQ(take_error(), 0);
  // Ctrl-Z from the line is an ordinary byte: it neither ends the data nor stops
  // what comes after it.
  to_port("a\x1a"
          "b\r\nnext\r\n\x1a");
  // 5 bytes for the first line, 6 for the second and a last Ctrl-Z make 12.
  settle(12);
  EXPECT_TRUE(file_line_input_bytes(1, &s));
  // The literal is split because \x1ab would be read as one hex escape.
  EXPECT_EQ(s, "a\x1a"
               "b");
  EXPECT_TRUE(file_line_input_bytes(1, &s));
  EXPECT_EQ(s, "next");
  EXPECT_TRUE(file_input_count_bytes(1, 1, &s));
  EXPECT_EQ(s, "\x1a");
  EXPECT_EQ(take_error(), 0);
}

TEST_F(ComPortTest, TextStatementsWorkInEveryMode) {
  // A port opened FOR RANDOM (the default) or BINARY both writes with PRINT # and
  // reads with INPUT #, LINE INPUT # and INPUT$, as a terminal program does.
  for (int32 mode : {OPEN_RANDOM, OPEN_BINARY}) {
    ASSERT_EQ(open("COM3:9600,N,8,1,DS0", mode, 1), 0) << mode;
    file_print_bytes(1, (const uint8 *)"ATZ", 3, 0, 0, 1);
    EXPECT_EQ(take_error(), 0) << mode;
    EXPECT_EQ(from_port(5), "ATZ\r\n") << mode;
    // The last four bytes have no line end, so INPUT$ must work by count alone.
    std::string sent = "OK\r\n12, word\r\nrest";
    to_port(sent);
    settle(sent.size());
    std::string s;
    EXPECT_TRUE(file_line_input_bytes(1, &s));
    EXPECT_EQ(s, "OK") << mode;
    EXPECT_EQ(func_file_input_float(1, 0x08000020), 12) << mode;
    EXPECT_TRUE(file_input_string_bytes(1, &s));
    EXPECT_EQ(s, "word") << mode;
    EXPECT_TRUE(file_input_count_bytes(4, 1, &s));
    EXPECT_EQ(s, "rest") << mode;
    EXPECT_EQ(take_error(), 0) << mode;
    sub_close(1, 1);
  }
  // A port opened FOR OUTPUT still cannot be read.
  ASSERT_EQ(open("COM3:9600,N,8,1,DS0", OPEN_OUTPUT, 1), 0);
  std::string s;
  file_line_input_bytes(1, &s);
  // The refusal shows as error 75; the text left in s is not looked at.
  EXPECT_EQ(take_error(), 75);
}

TEST_F(ComPortTest, ReadsWaitForTheDsTime) {
  struct {
    const char *name;
    double least, most;
  } cases[] = {
      {"COM3:9600,N,8,1,DS0", 0, 0.9},       // no wait, where one without DS waits 1 s
      {"COM3:9600,N,8,1,DS1500", 1.45, 10},  // its own time, not the 1 s without DS
  };
  for (auto &k : cases) {
    ASSERT_EQ(open(k.name, OPEN_BINARY, 1), 0);
    // Two bytes against a request for five, so the read can only end when the DS time runs out. It
    // still succeeds, returns the two, and EOF turns -1.
    to_port("ab");
    settle(2);
    auto start = std::chrono::steady_clock::now();
    std::string got;
    EXPECT_TRUE(file_input_count_bytes(5, 1, &got));
    double took = seconds_since(start);
    EXPECT_EQ(got, "ab") << k.name;
    EXPECT_GE(took, k.least) << k.name;
    EXPECT_LT(took, k.most) << k.name;
    EXPECT_EQ(func_eof(1), -1) << k.name;
    sub_close(1, 1);
  }
  // Bytes that arrive within the time complete the read.
  ASSERT_EQ(open("COM3:9600,N,8,1,DS30000", OPEN_BINARY, 1), 0);
  // Sends from another thread while the read below is waiting. Finishing within 20 seconds shows
  // that the bytes ended the wait and not the 30 seconds of DS; EOF then stays 0 because the read
  // was completed.
  std::thread late([&] {
    usleep(100000);
    to_port("xyz");
  });
  std::string got;
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(file_input_count_bytes(3, 1, &got));
  late.join();
  EXPECT_EQ(got, "xyz");
  EXPECT_LT(seconds_since(start), 20);
  EXPECT_EQ(func_eof(1), 0);
}

TEST_F(ComPortTest, HangUpEndsAReadAtOnce) {
  // A line whose other side goes away ends the read with what came before it,
  // without waiting out the DS time.
  ASSERT_EQ(open("COM3:9600,N,8,1,DS30000", OPEN_BINARY, 1), 0);
  to_port("end");
  settle(3);
  // The delay lets the read below take the three bytes and wait for the other two before the far
  // end closes. Setting master to -1 keeps TearDown from closing a descriptor number that may be
  // in use again.
  std::thread gone([&] {
    usleep(100000);
    close(master);
    master = -1;
  });
  std::string got;
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(file_input_count_bytes(5, 1, &got));
  // Must come before the test ends, as the thread still writes to master.
  gone.join();
  EXPECT_EQ(got, "end");
  EXPECT_LT(seconds_since(start), 20);
  EXPECT_EQ(func_eof(1), -1);
}
