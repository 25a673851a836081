// HTTP downloads against a server on 127.0.0.1: the exact request, the body, the
// progress bar, reconnects after silence, the header rules and the body limit,
// and the background slot.
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <unistd.h>
#include "update/update.h"
#include "tests/support/loopback_server.h"
#include "runtime/runtime.h"
#include "tests/support/file_text.h"
#include "tests/support/fresh_screen.h"
#include "tests/support/temp_path.h"

namespace {

std::string screenrow(int32 row) {
  std::string t;
  for (int32 c = 1; c <= 80; c++) t += (char)func_screen(row, c, 0, 0);
  size_t end = t.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : t.substr(0, end + 1);
}

// True once no key is waiting.
bool keytext_drained() {
  vxs *k = vxs_inkey();
  bool empty = k->len == 0;
  vxs_free(k);
  return empty;
}

std::string somebytes(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; i++) s += (char)((i * 131 + i / 7) & 255);
  return s;
}

class Download : public ::testing::Test {
 protected:
  LoopbackServer server;
  UpdateSettings saved = updatesettings;
  void SetUp() override {
    fresh_text_screen();
    ASSERT_TRUE(server.start());
    updatesettings.port = server.port();
    downloadbody.clear();
  }
  void TearDown() override {
    server.stop();
    updatesettings = saved;
    new_error = 0;
  }
};

const std::string BAR = "[" + std::string(50, (char)254) + "]";

TEST_F(Download, RequestBodyAndBar) {
  std::string body = somebytes(3000);
  server.files["/v1/chksums.z"] = body;
  ASSERT_EQ(downloadfile("127.0.0.1/v1/chksums.z", ""), -1);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0], "GET /v1/chksums.z HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_EQ(downloadbody, body);
  EXPECT_EQ(screenrow(1), "Downloading \"127.0.0.1/v1/chksums.z\"");
  EXPECT_EQ(screenrow(2), BAR);
  EXPECT_EQ(func_csrlin(), 3);

  // A named file receives the body; an address without "/" asks for "/".
  server.files["/"] = "root";
  std::string file = test_temp_path("root.bin");
  write_file(file, "a much longer earlier content");
  ASSERT_EQ(downloadfile("127.0.0.1", file), -1);
  EXPECT_EQ(server.requests()[1], "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_EQ(read_file(file), "root");
}

TEST_F(Download, SilenceReconnects) {
  updatesettings.reconnectseconds = 0.3;
  server.stallconnections = 2;
  server.files["/list"] = "the list";
  ASSERT_EQ(downloadfile("127.0.0.1/list", ""), -1);
  EXPECT_EQ(downloadbody, "the list");
  EXPECT_EQ(server.connections(), 3);
  EXPECT_EQ(screenrow(1), "Downloading \"127.0.0.1/list\"");
  EXPECT_EQ(screenrow(2), "[" + std::string(50, ' ') + "]");
  EXPECT_EQ(screenrow(3), "Retry attempt 1/10");
  EXPECT_EQ(screenrow(5), "Retry attempt 2/10");
  EXPECT_EQ(screenrow(6), BAR);
  for (const std::string &r : server.requests()) EXPECT_EQ(r, "GET /list HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

// After ten reconnects the download waits for the body or for Esc; the hint
// tells so on row 25, and keys typed before it are dropped.
TEST_F(Download, TenReconnectsThenEscAfterTheHint) {
  updatesettings.reconnectseconds = 0.01;
  updatesettings.hintseconds = 0.2;
  server.stallconnections = 1000;
  keyboard_stores_reset();
  std::atomic<bool> done{false};
  // Esc every 0.1 seconds, as a user would press it, until the download gives up.
  std::thread presser([&] {
    for (int i = 0; i < 600 && !done; i++) {
      usleep(100000);
      key_press_char(27);
      key_release_char(27);
    }
  });
  EXPECT_EQ(downloadfile("127.0.0.1/list", ""), 0);
  done = true;
  presser.join();
  for (int i = 0; i < 100 && !keytext_drained(); i++) {
  }
  EXPECT_EQ(server.connections(), 11);
  EXPECT_EQ(screenrow(3), "Retry attempt 1/10");
  EXPECT_EQ(screenrow(21), "Retry attempt 10/10");
  EXPECT_EQ(screenrow(25), "Download may still be active! To abort this download press the ESC key.");
  EXPECT_EQ(func_csrlin(), 23);
}

TEST_F(Download, NoConnection) {
  server.stop();
  ASSERT_EQ(downloadfile("127.0.0.1/list", ""), 0);
  EXPECT_EQ(screenrow(2), "[" + std::string(50, ' ') + "]");
  EXPECT_EQ(func_csrlin(), 2);
  EXPECT_EQ(func_pos(0), 2);
}

TEST_F(Download, HeaderRulesAndLimit) {
  // Status and other headers are ignored; the name matches in any letter case; a
  // length of 0 is a whole (empty) body and creates the named file empty.
  std::string reply;
  server.rawresponse = [&](const std::string &) { return reply; };
  struct {
    std::string response;
    int32 result;
    std::string body;
  } rows[] = {
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", -1, "gone"},
      {"HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nlower", -1, "lower"},
      {"HTTP/1.1 200 OK\r\nCONTENT-LENGTH:\t3 \r\nX: y\r\n\r\nabc", -1, "abc"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", -1, ""},
  };
  std::string file = test_temp_path("empty.bin");
  for (auto &r : rows) {
    reply = r.response;
    write_file(file, "old");
    downloadbody = "before";
    EXPECT_EQ(downloadfile("127.0.0.1/x", file), r.result) << r.response;
    EXPECT_EQ(downloadbody, r.body) << r.response;
    EXPECT_EQ(read_file(file), r.body) << r.response;
  }

  // A body above the limit, announced or not, is refused at once and keeps
  // downloadbody as it was.
  updatesettings.bodylimit = 1000;
  downloadbody = "kept";
  reply = "HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n" + std::string(1001, 'x');
  EXPECT_EQ(downloadfile("127.0.0.1/x", ""), 0);
  reply = "HTTP/1.1 200 OK\r\n\r\n" + std::string(70000, 'x');
  EXPECT_EQ(downloadfile("127.0.0.1/x", ""), 0);
  EXPECT_EQ(downloadbody, "kept");
}

TEST(ResponseHeader, Cases) {
  struct {
    std::string text;
    bool known;
    uint64 length;
    size_t start;
  } rows[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\nbody", true, 12, 39},
      {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\n", false, 0, 0},  // the header has not ended
      {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\n12345", false, 0, 0},  // no length
      {"HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\n", false, 0, 0},
      {"HTTP/1.1 200 OK\r\nContent-Length: \r\n\r\n", false, 0, 0},
      {"HTTP/1.1 200 OK\r\nX-Content-Length: 3\r\n\r\nabc", false, 0, 0},
      {"HTTP/1.1 200 OK\r\n\r\nContent-Length: 3\r\n\r\n", false, 0, 0},  // in the body, not the header
      {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", false, 0, 0},
  };
  for (auto &r : rows) {
    uint64 length = 0;
    size_t start = 0;
    EXPECT_EQ(responseheader(r.text, length, start), r.known) << r.text;
    if (r.known) {
      EXPECT_EQ(length, r.length);
      EXPECT_EQ(start, r.start);
    }
  }
}

TEST(PathDirectory, Cases) {
  EXPECT_EQ(pathdirectory("a\\b\\c.txt"), "a\\b");
  EXPECT_EQ(pathdirectory("c.txt"), "");
  EXPECT_EQ(pathdirectory("\\c.txt"), "");
  EXPECT_EQ(pathdirectory("a/b/c.txt"), "");
  EXPECT_EQ(requesttext("server/dir/list.txt"), "GET /dir/list.txt HTTP/1.1\r\nHost: server\r\n\r\n");
  EXPECT_EQ(requesttext("server"), "GET / HTTP/1.1\r\nHost: server\r\n\r\n");
}

TEST_F(Download, BackgroundSlot) {
  // More bytes than announced: the slot keeps exactly the announced ones.
  server.rawresponse = [](const std::string &) {
    return std::string("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nv2.0extra");
  };
  int32 slot = startdownload("127.0.0.1/update2.txt");
  ASSERT_EQ(slot, 1);
  EXPECT_EQ(downloadslots[1].state, 1);
  double start = func_timer(0.001, 1);
  while (downloadslots[1].state == 1 && func_timer(0.001, 1) - start < 3) {
    polldownloads();
    sub__delay(0.01);
  }
  ASSERT_EQ(downloadslots[1].state, 2);
  EXPECT_EQ(downloadslottext[1], "v2.");
  EXPECT_EQ(server.requests()[0], "GET /update2.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_EQ(downloadslots[1].handle, 0);
  downloadslots[1].state = 0;

  // A time-out frees the slot; the next download gets slot 1 again.
  server.stallconnections = 10;
  slot = startdownload("127.0.0.1/update2.txt");
  ASSERT_EQ(slot, 1);
  polldownloads();
  EXPECT_EQ(downloadslots[1].state, 1);
  giveupdownload(slot);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(downloadslots[1].state, 0);
  EXPECT_EQ(downloadslotcount, 1);

  server.stop();
  EXPECT_EQ(startdownload("127.0.0.1/update2.txt"), 0);
  EXPECT_EQ(downloadslots[1].state, 0);
}

}  // namespace
