// The start-up update check under "LNX": no connection unless the update settings
// hold a valid publisher key and the check is switched on; with both, the update
// list's download starts against the configured server.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fstream>
#include "app/app.h"
#include "compiler/main/main.h"
#include "tests/support/loopback_server.h"
#include "runtime/runtime.h"
#include "tests/support/scratch_folder.h"
#include "update/update.h"

namespace {

// Runs the two start-up steps, reading the switches and then the update check, in a scratch folder
// against a loopback server. The table test writes the settings and options files for each case,
// runs both steps, and then judges the outcome by the update slot and by what the server saw.
// Update settings and download slots are process-wide, so the fixture puts them back after the
// test.
class StartupCheck : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  LoopbackServer server;
  const UpdateSettings saved = updatesettings;
  void SetUp() override {
    ASSERT_TRUE(scratch.enter("startupcheck"));
    for (const char *d : {"internal", "internal/temp", "internal/update"}) mkdir(d, 0777);
    ASSERT_TRUE(server.start());
    server.files["/update2.txt"] = "v1";
  }
  void TearDown() override {
    // The slot number may still be set when the test ends, so the download is given up before its
    // server stops. Slot 1 and its text are then cleared for later tests.
    if (updateslot) giveupdownload(updateslot);
    downloadslots[1] = DownloadSlot();
    downloadslottext[1].clear();
    server.stop();
    updatesettings = saved;
    compilerfilecloseall();
    new_error = 0;
    scratch.leave();
  }
  static void write_file(const std::string &name, const std::string &bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // The start-up's two steps under the tag, from fresh settings.
  void check(const std::string &tag) {
    // Without fresh settings, a key read for one case would still count in the next.
    updatesettings = UpdateSettings();
    compiler.mainmodule = MainModule();
    compiler.mainmodule.ostag = tag;
    readupdateswitches();
    runupdatecheck();
  }
};

TEST_F(StartupCheck, LinuxChecksOnlyOnceConfigured) {
  const std::string key = std::string(64, 'a');
  struct Case {
    const char *what;
    std::string settings, options;  // "" options: no options.bin, the check on
    bool downloads;
  } cases[] = {
      {"no settings file", "", "", false},
      {"no key", "host=127.0.0.1\nport=PORT\n", "", false},
      {"malformed key", "host=127.0.0.1\nport=PORT\npublisherkey=" + std::string(63, 'a') + "\n", "", false},
      {"check switched off", "host=127.0.0.1\nport=PORT\npublisherkey=" + key + "\n", std::string(1048, '\0'), false},
      {"configured", "host=127.0.0.1\nport=PORT\npublisherkey=" + key + "\n", "", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string settings = c.settings;
    // The port is known only once the server runs, so the table holds a placeholder. The case
    // without settings has none to replace.
    size_t at = settings.find("PORT");
    if (at != std::string::npos) settings.replace(at, 4, std::to_string(server.port()));
    // Both files go first, so that an empty table entry really means an absent file.
    remove("internal/update/settings.txt");
    remove("internal/temp/options.bin");
    if (!settings.empty()) write_file("internal/update/settings.txt", settings);
    if (!c.options.empty()) write_file("internal/temp/options.bin", c.options);
    int before = server.connections();
    check("LNX");
    if (!c.downloads) {
      EXPECT_EQ(updateslot, 0);
      // The pause gives a connection that was started anyway time to reach the server's count.
      sub__delay(0.05);
      EXPECT_EQ(server.connections(), before) << "no connection attempt";
      continue;
    }
    ASSERT_EQ(updateslot, 1);
    double start = func_timer(0.001, 1);
    // State 1 lasts while the download runs and polling moves it on. After three seconds the loop
    // gives up, and the check for state 2 fails.
    while (downloadslots[1].state == 1 && func_timer(0.001, 1) - start < 3) {
      polldownloads();
      sub__delay(0.01);
    }
    EXPECT_EQ(downloadslots[1].state, 2);
    EXPECT_EQ(downloadslottext[1], "v1");
    // The count is for the whole test, so exactly one request also shows that the earlier cases
    // sent none.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "GET /update2.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  }
}

}  // namespace
