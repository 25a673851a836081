// The self-updater end to end on loopback: a signed release made by the
// publisher's tool and served on 127.0.0.1 is checked, fetched, written as the
// setup script and installed by it; tampered, foreign-signed, badly named and
// replayed releases install nothing.
#include <gtest/gtest.h>
#include <cerrno>
#include <deque>
#include <functional>
#include <unistd.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include "update/update.h"
#include "app/console_user.h"
#include "editor/editor.h"
#include "tests/support/loopback_server.h"
#include "runtime/runtime.h"
#include "tests/support/file_text.h"
#include "tests/support/fresh_screen.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/signed_release.h"

namespace fs = std::filesystem;

namespace {

struct ProgramEnded {};
struct NoMoreKeys {};

// The console: the runtime's screen, keys from a list, the end of the program
// thrown. Each key taken keeps the text of the active page as it was then.
struct ConsoleHost : RuntimeHost {
  std::deque<std::string> keys;
  std::vector<std::string> lines, screens;
  int idle = 0;
  std::string inkey() override {
    if (endatkey) throw ProgramEnded();
    if (keys.empty()) {
      if (++idle > 500) throw NoMoreKeys();
      return "";
    }
    std::string page;
    for (int32 r = 1; r <= 25; r++)
      for (int32 c = 1; c <= 80; c++) page += (char)func_screen(r, c, 0, 0);
    screens.push_back(page);
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  bool shown(const std::string &text) const {
    for (const std::string &p : screens)
      if (p.find(text) != std::string::npos) return true;
    return false;
  }
  bool pace = false;       // a real wait between polls, so that time-outs pass
  bool endatkey = false;   // the program ends at the first key wait (a window close)
  bool endatpoll = false;  // the program ends at the next poll of a wait
  void limit(double) override {
    if (endatpoll) throw ProgramEnded();
    if (pace) usleep(10000);
  }
  void print(const std::string &text, bool newline) override {
    lines.push_back(text);
    RuntimeHost::print(text, newline);
  }
  [[noreturn]] void endprogram() override { throw ProgramEnded(); }
};

std::string sumtext(const std::string &bytes) { return std::to_string(bytechecksum(bytes)); }
std::string crlf(const std::vector<std::string> &lines) {
  std::string t;
  for (const std::string &l : lines) t += l + "\r\n";
  return t;
}

const std::string OLDA = "PRINT \"old\"\r\n", NEWA = "PRINT \"new\"\r\n" + std::string(300, 'n');
const std::string SAME = "unchanged content",
                  NEWB = std::string("\x00\x01\x02 binary \xff", 13) + std::string(2000, 'b');

class SelfUpdate : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  LoopbackServer server;
  ConsoleHost host;
  Editor ed;
  UpdateSettings saved = updatesettings;
  std::string releasedir;
  bool hadrelease = false;  // release.txt before the last update
  static std::string scriptseen;
  static int scriptstarts;

  void SetUp() override {
    ASSERT_TRUE(scratch.enter("selfupdate"));
    fresh_text_screen();
    ed.host = &host;
    fs::create_directories("internal/update");
    ASSERT_TRUE(server.start());
    updatesettings.setupwaitseconds = 0;
    scriptseen.clear();
    scriptstarts = 0;
    updatestartsetup = [](const std::string &script) {
      scriptseen = read_file(script);
      scriptstarts++;
      return runsetupscript(script);
    };
    // The installation: a.txt as the old release had it, same.txt unchanged since.
    write_file("a.txt", OLDA);
    write_file("same.txt", SAME);
    write_file("internal/update/update.txt", "v1");
    write_file("internal/update/chksums.txt", crlf({"a.txt," + sumtext(OLDA), "same.txt," + sumtext(SAME)}));
    // The release: a.txt changed, same.txt as installed, skip.txt ignored, sub\b.bin new.
    fs::create_directories("release_in/sub");
    write_file("release_in/a.txt", NEWA);
    write_file("release_in/same.txt", SAME);
    write_file("release_in/sub/b.bin", NEWB);
    releasedir = scratch.path() + "/served";
  }
  void TearDown() override {
    server.stop();
    updatesettings = saved;
    updatestartsetup = startsetupscript;
    downloadslots[1] = DownloadSlot();
    downloadslottext[1].clear();
    updateslot = 0;
    new_error = 0;
    scratch.leave();
  }

  // Publishes release_in as version with the named key into the served folder.
  void publish(const std::string &version, const std::string &key = "publisher", const std::string &number = "100") {
    std::string why;
    ASSERT_TRUE(publish_release(publisher_keys(key), scratch.path() + "/release_in", version, releasedir,
                                {"--number", number, "--ignore", "skip.txt"}, &why))
        << why;
    serve();
  }
  void serve() { serve_folder(server, releasedir); }
  // The installation's settings file names the server and the key.
  void settings(const std::string &key = "publisher") {
    write_file("internal/update/settings.txt", "host=127.0.0.1\nport=" + std::to_string(server.port()) +
                                                   "\npublisherkey=" + publisher_keys(key).publichex + "\n");
  }
  // The update list as the background download brings it, then the updater.
  bool update(int32 mode, int32 autoapply = 1, const std::function<void()> &afterlist = nullptr) {
    hadrelease = fs::exists("internal/update/release.txt");
    readupdatesettings();
    updateslot = startdownload(updatelistaddress());
    EXPECT_EQ(updateslot, 1);
    double start = func_timer(0.001, 1);
    while (downloadslots[1].state == 1 && func_timer(0.001, 1) - start < 3) {
      polldownloads();
      sub__delay(0.01);
    }
    EXPECT_EQ(downloadslots[1].state, 2);
    if (afterlist) afterlist();
    UpdateCaller caller;
    caller.autoapply = autoapply;
    // The editor's modes talk through the editor, the console's through the host.
    EditorUpdateUser editoruser(ed);
    ConsoleUpdateUser consoleuser(host);
    UpdateUser &user = mode <= UPDATE_COMMAND ? (UpdateUser &)editoruser : consoleuser;
    try {
      selfupdate(user, (UpdateMode)mode, caller);
    } catch (const ProgramEnded &) {
      return true;
    }
    return false;
  }
  bool printed(const std::string &line) {
    return std::find(host.lines.begin(), host.lines.end(), line) != host.lines.end();
  }
  void expectnothinginstalled() {
    EXPECT_EQ(scriptstarts, 0);
    EXPECT_FALSE(fs::exists("setup.bat"));
    EXPECT_EQ(read_file("a.txt"), OLDA);
    EXPECT_FALSE(fs::exists("sub"));
    EXPECT_EQ(read_file("internal/update/update.txt"), "v1");
    EXPECT_EQ(read_file("internal/update/chksums.txt"), crlf({"a.txt," + sumtext(OLDA), "same.txt," + sumtext(SAME)}));
    EXPECT_EQ(fs::exists("internal/update/release.txt"), hadrelease);
    expectnotemporaries();
  }
  // Nothing that a run writes for the setup script is left once it has ended.
  void expectnotemporaries() {
    for (const char *name : {"chksums.tmp", "release.tmp", "update.tmp"})
      EXPECT_FALSE(fs::exists(std::string("internal/update/") + name)) << name;
    for (const char *name : {"a.txt.zelvnew", "sub/b.bin.zelvnew", "internal/update/update.txt.zelvnew"})
      EXPECT_FALSE(fs::exists(name)) << name;
    EXPECT_TRUE(!fs::exists("internal/update/downloads") || fs::is_empty("internal/update/downloads"));
  }
};
std::string SelfUpdate::scriptseen;
int SelfUpdate::scriptstarts = 0;

const std::vector<std::string> ENTRYLINES = {
    "@ping 127.0.0.1 -n 4 -w 1000 >NUL",
    "del \".\\a.txt\"",
    "copy \".\\internal\\update\\downloads\\1.bin\" \".\\a.txt\"",
    "del \".\\internal\\update\\downloads\\1.bin\"",
    "md \".\\sub\"",
    "del \".\\sub\\b.bin\"",
    "copy \".\\internal\\update\\downloads\\4.bin\" \".\\sub\\b.bin\"",
    "del \".\\internal\\update\\downloads\\4.bin\"",
    "copy .\\internal\\update\\chksums.tmp .\\internal\\update\\chksums.txt",
    "del .\\internal\\update\\chksums.tmp",
    "copy .\\internal\\update\\release.tmp .\\internal\\update\\release.txt",
    "del .\\internal\\update\\release.tmp",
    "copy .\\internal\\update\\update.tmp .\\internal\\update\\update.txt",
    "del .\\internal\\update\\update.tmp",
};

TEST_F(SelfUpdate, SignedReleaseInstalls) {
  publish("v2");
  settings();
  ASSERT_TRUE(update(2));
  std::vector<std::string> lines = ENTRYLINES;
  lines.push_back("del setup.bat");
  EXPECT_EQ(scriptseen, crlf(lines));
  EXPECT_TRUE(printed("Updating ZELV"));
  EXPECT_TRUE(printed("Getting file:a.txt(1.z)"));
  EXPECT_TRUE(printed("Getting file:sub\\b.bin(4.z)"));
  EXPECT_FALSE(printed("Getting file:same.txt(2.z)"));
  // The requests: the list, its statement and the two changed entries, nothing else.
  std::vector<std::string> paths;
  for (const std::string &r : server.requests()) paths.push_back(r.substr(4, r.find(" HTTP") - 4));
  EXPECT_EQ(paths,
            (std::vector<std::string>{"/update2.txt", "/v2/chksums.z", "/v2/chksums.sig", "/v2/1.z", "/v2/4.z"}));

  // The script has run: the files, the list and the version are the release's.
  EXPECT_EQ(read_file("a.txt"), NEWA);
  EXPECT_EQ(read_file("sub/b.bin"), NEWB);
  EXPECT_EQ(read_file("same.txt"), SAME);
  EXPECT_EQ(read_file("internal/update/update.txt"), "v2");
  EXPECT_EQ(read_file("internal/update/chksums.txt"),
            crlf({"a.txt," + sumtext(NEWA), "same.txt," + sumtext(SAME), "sub\\b.bin," + sumtext(NEWB)}));
  EXPECT_FALSE(fs::exists("setup.bat"));
  EXPECT_FALSE(fs::exists("internal/update/chksums.tmp"));
  EXPECT_FALSE(fs::exists("internal/update/update.tmp"));
  EXPECT_TRUE(fs::is_empty("internal/update/downloads"));
  EXPECT_EQ(read_file("internal/update/release.txt"), "100");
  expectnotemporaries();

  // The same version again: nothing to do.
  host.lines.clear();
  EXPECT_FALSE(update(2));
  EXPECT_TRUE(host.lines.empty());
}

TEST_F(SelfUpdate, EditorModeRestartsTheSystem) {
  publish("v2");
  settings();
  ed.settings.editorwidth = 80, ed.settings.editorheight = 25;
  ASSERT_TRUE(update(0));
  std::vector<std::string> lines = ENTRYLINES;
  lines.push_back("start zelv");
  lines.push_back("del setup.bat");
  EXPECT_EQ(scriptseen, crlf(lines));
  EXPECT_EQ(read_file("a.txt"), NEWA);
}

// The editor that the setup starts again asks to recover only when work was left
// unsaved; a setup that cannot start leaves the marker as it was.
TEST_F(SelfUpdate, EditorRestartOffersRecoveryOnlyForUnsavedWork) {
  publish("v2");
  settings();
  ed.settings.editorwidth = 80, ed.settings.editorheight = 25;
  ed.undo.autosaved = 1;
  struct Case {
    int32 unsaved;
    bool setupstarts;
    size_t marker;
  } cases[] = {{0, true, 0}, {-1, true, 0}, {1, true, 1}, {0, false, 1}, {1, false, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE("unsaved " + std::to_string(c.unsaved) + (c.setupstarts ? ", setup starts" : ", setup fails"));
    write_file("a.txt", OLDA);
    write_file("internal/update/update.txt", "v1");
    write_file("internal/update/chksums.txt", crlf({"a.txt," + sumtext(OLDA), "same.txt," + sumtext(SAME)}));
    fs::remove("internal/update/release.txt");  // the installation before the release
    write_file(autosavefilename(ed), "\x01");
    ed.program.editorunsaved = c.unsaved;
    if (!c.setupstarts) updatestartsetup = [](const std::string &) { return 53; };
    EXPECT_EQ(update(0), c.setupstarts);
    EXPECT_EQ(read_file(autosavefilename(ed)).size(), c.marker);
    updatestartsetup = [](const std::string &script) { return runsetupscript(script); };
  }
}

// The editor loop's poll: the background check runs once the list has arrived
// (no box when there is nothing new); a download that does not complete within 5
// seconds is given up silently.
TEST_F(SelfUpdate, EditorPoll) {
  server.files = {{"/update2.txt", "v1"}};
  settings();
  readupdatesettings();
  updateslot = startdownload(updatelistaddress());
  updatestarttime = (float)host.timer();
  bool ran = false;
  double start = func_timer(0.001, 1);
  while (!ran && func_timer(0.001, 1) - start < 3) {
    ran = editorupdatepoll(ed);
    sub__delay(0.01);
  }
  EXPECT_TRUE(ran);
  EXPECT_EQ(updateslot, 0);
  EXPECT_EQ(downloadslots[1].state, 0);
  EXPECT_TRUE(host.screens.empty());

  server.stallconnections = 100;
  updateslot = startdownload(updatelistaddress());
  ASSERT_EQ(updateslot, 1);
  updatestarttime = (float)host.timer();
  EXPECT_FALSE(editorupdatepoll(ed));
  EXPECT_EQ(updateslot, 1);
  updatestarttime = (float)host.timer() - 6;
  EXPECT_FALSE(editorupdatepoll(ed));
  EXPECT_EQ(updateslot, 0);
  EXPECT_EQ(downloadslots[1].state, 0);
  EXPECT_EQ(downloadslots[1].handle, 0);
}

// The Update command's boxes: nothing new, the question declined, a failed list
// not retried. None of them installs anything.
TEST_F(SelfUpdate, UpdateCommandBoxes) {
  ed.settings.editorwidth = 80, ed.settings.editorheight = 25;
  server.files = {{"/update2.txt", "v1"}};
  settings();
  host.keys = {"\r"};
  EXPECT_FALSE(update(1, 1));
  EXPECT_TRUE(host.keys.empty());
  EXPECT_TRUE(host.shown("No new updates available."));

  publish("v2");
  host.screens.clear();
  host.keys = {"n"};
  EXPECT_FALSE(update(1, 1));  // asked even when updates apply themselves
  EXPECT_TRUE(host.keys.empty());
  EXPECT_TRUE(host.shown("Download and apply new update?"));
  expectnothinginstalled();

  write_file("internal/update/settings.txt", "publisherkey=" + publisher_keys("stranger").publichex + "\n");
  host.screens.clear();
  host.keys = {"y", "n"};
  EXPECT_FALSE(update(1, 0));
  EXPECT_TRUE(host.keys.empty());
  EXPECT_TRUE(host.shown("Retry?"));
  expectnothinginstalled();
}

// The Update command's own download takes the server from the settings file, also
// when no start-up check has read it.
TEST_F(SelfUpdate, UpdateCommandReadsTheSettings) {
  ed.settings.editorwidth = 80, ed.settings.editorheight = 25;
  server.files = {{"/update2.txt", "v1"}};
  settings();
  updatesettings = UpdateSettings();
  host.keys = {"\r"};
  EXPECT_EQ(ed.services->downloadupdatelist(ed), 1);
  EXPECT_EQ(server.connections(), 1);
  EXPECT_TRUE(host.shown("No new updates available."));
}

TEST_F(SelfUpdate, TamperedReleasesInstallNothing) {
  publish("v2");
  settings();
  std::map<std::string, std::string> good = server.files;
  for (const char *file : {"/v2/chksums.z", "/v2/chksums.sig", "/v2/1.z", "/v2/4.z"}) {
    server.files = good;
    std::string &bytes = server.files[file];
    bytes[bytes.size() / 2] ^= 0x20;
    host.lines.clear();
    host.keys = {"n"};  // no retry
    EXPECT_FALSE(update(2)) << file;
    EXPECT_TRUE(printed("Download Failed!")) << file;
    EXPECT_TRUE(printed("Retry? (Y/N)")) << file;
    expectnothinginstalled();
    // A refused entry's bytes are never written, and the entries fetched before
    // it go with the rest of the run (expectnotemporaries).
  }

  // Signed with a key other than the publisher's.
  publish("v2", "stranger");
  host.keys = {"n"};
  EXPECT_FALSE(update(2));
  EXPECT_TRUE(printed("Download Failed!"));
  expectnothinginstalled();

  // No key in the settings: nothing is accepted.
  publish("v2");
  write_file("internal/update/settings.txt", "host=127.0.0.1\nport=" + std::to_string(server.port()) + "\n");
  updatesettings.publisherkey.clear();
  host.keys = {"n"};
  EXPECT_FALSE(update(2));
  EXPECT_TRUE(printed("Download Failed!"));
  expectnothinginstalled();
}

TEST_F(SelfUpdate, BadNamesFailTheWholeList) {
  settings();
  const PublisherKeys &k = publisher_keys("publisher");
  std::string secrethex = read_file(k.secretfile), secret;
  ASSERT_TRUE(hexbytes(secrethex.substr(0, 128), secret));
  for (const char *bad : {"../x", "/etc/x", "..\\x", "\\etc\\x", "c:x", "a\\\\b", ".\\x", "a\"b"}) {
    // A good entry first, then the bad one: neither is used.
    std::string list = crlf({"a.txt," + sumtext(NEWA), std::string(bad) + "," + sumtext(NEWB)});
    std::string packed = compress(list);
    std::string lines = "ZELV release 1\nrelease 100\nentry 1 " + hextext(sha256bytes(NEWA)) + "\nentry 2 " +
                        hextext(sha256bytes(NEWB)) + "\n";
    server.files = {{"/update2.txt", "v2"},
                    {"/v2/chksums.z", packed},
                    {"/v2/chksums.sig", signrelease(secret, "v2", lines, packed)},
                    {"/v2/1.z", compress(NEWA)},
                    {"/v2/2.z", compress(NEWB)}};
    host.lines.clear();
    host.keys = {"n"};
    EXPECT_FALSE(update(2)) << bad;
    EXPECT_TRUE(printed("Download Failed!")) << bad;
    EXPECT_FALSE(printed("Getting file:a.txt(1.z)")) << bad;
    expectnothinginstalled();
  }
}

TEST_F(SelfUpdate, ReplayedReleasesAreRefused) {
  // An older release's list and statement served under the new version's name.
  publish("v1", "publisher", "100");
  std::map<std::string, std::string> old = server.files;
  publish("v2", "publisher", "200");
  server.files["/v2/chksums.z"] = old["/v1/chksums.z"];
  server.files["/v2/chksums.sig"] = old["/v1/chksums.sig"];
  settings();
  host.keys = {"n"};
  EXPECT_FALSE(update(2));
  EXPECT_TRUE(printed("Download Failed!"));
  expectnothinginstalled();

  // An older release under its own name, once a newer one has been accepted.
  write_file("internal/update/release.txt", "200");
  write_file("internal/update/update.txt", "v2");
  server.files = old;
  host.lines.clear();
  host.keys = {"n"};
  EXPECT_FALSE(update(2));
  EXPECT_TRUE(printed("Download Failed!"));
  EXPECT_EQ(read_file("a.txt"), OLDA);
  EXPECT_FALSE(fs::exists("setup.bat"));
  EXPECT_EQ(read_file("internal/update/update.txt"), "v2");
}

// A disk that fills up while the setup writes the new files replaces nothing:
// the old files, lists, release and version stay, and no partial copy, list or
// download is left. The setup starts as the detached one does, with success:
// its failure comes once the system has ended, so the setup itself cleans up.
TEST_F(SelfUpdate, FullDiskDuringSetupChangesNothing) {
  publish("v2");
  settings();
  updatestartsetup = [](const std::string &script) {
    scriptstarts++;
    runsetupscript(script);
    return 0;
  };
  static size_t room;
  for (size_t allowed : {(size_t)0, (size_t)100, (size_t)2100, NEWA.size() + NEWB.size() + 10}) {
    SCOPED_TRACE(allowed);
    room = allowed;
    setupwrite = [](int fd, const void *bytes, size_t count) -> ssize_t {
      if (count > room) {
        errno = ENOSPC;
        return -1;
      }
      room -= count;
      return write(fd, bytes, count);
    };
    write_file("internal/update/release.txt", "50");
    scriptstarts = 0;
    update(2);
    setupwrite = write;
    EXPECT_EQ(scriptstarts, 1);
    EXPECT_EQ(read_file("a.txt"), OLDA);
    EXPECT_FALSE(fs::exists("sub/b.bin"));
    EXPECT_EQ(read_file("internal/update/update.txt"), "v1");
    EXPECT_EQ(read_file("internal/update/release.txt"), "50");
    EXPECT_EQ(read_file("internal/update/chksums.txt"), crlf({"a.txt," + sumtext(OLDA), "same.txt," + sumtext(SAME)}));
    EXPECT_FALSE(fs::exists("setup.bat"));
    expectnotemporaries();
    EXPECT_NE(read_file("internal/update/setup.log").find("Update not installed"), std::string::npos);
  }
  // With room enough, the same release installs.
  EXPECT_TRUE(update(2));
  EXPECT_EQ(read_file("a.txt"), NEWA);
  EXPECT_EQ(read_file("internal/update/update.txt"), "v2");
  EXPECT_EQ(read_file("internal/update/release.txt"), "100");
}

// A server that stops answering once the list has come, and no key to answer the
// retry question: every wait ends by its time-out and nothing is installed.
TEST_F(SelfUpdate, SilentServerAndNoAnswerEndWithinTheirTimeOuts) {
  publish("v2");
  settings();
  updatesettings.reconnectseconds = 0.1;
  updatesettings.hintseconds = 0.3;
  updatesettings.giveupseconds = 0.6;
  updatesettings.answerseconds = 0.5;
  host.pace = true;
  double start = func_timer(0.001, 1);
  EXPECT_FALSE(update(2, 1, [&] { server.stallconnections = 1000; }));
  EXPECT_LT(func_timer(0.001, 1) - start, 30);
  EXPECT_TRUE(printed("Retry? (Y/N)"));
  expectnothinginstalled();
}

// A run that the program's end cuts short (a window close at the retry question
// or during a download) leaves none of the files it made for the setup.
TEST_F(SelfUpdate, AnUpdateCutShortLeavesNothing) {
  publish("v2");
  settings();
  updatesettings.reconnectseconds = 0.1;
  updatesettings.hintseconds = 0.3;
  updatesettings.giveupseconds = 0.6;
  std::map<std::string, std::string> good = server.files;
  struct {
    const char *what;
    bool stall, tamper, atpoll;
  } cases[] = {
      {"a silent server, then a close at the question", true, false, false},
      {"a refused second entry, then a close at the question", false, true, false},
      {"a close while an entry downloads", true, false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    server.files = good;
    if (c.tamper) server.files["/v2/4.z"][10] ^= 0x20;
    host.endatkey = !c.atpoll;
    host.pace = true;
    EXPECT_TRUE(update(2, 1, [&] {
      server.stallconnections = c.stall ? 1000 : 0;
      host.endatpoll = c.atpoll;
    }));
    host.endatkey = host.endatpoll = false;
    server.stallconnections = 0;
    expectnothinginstalled();
  }
}

// A disk that fills while an entry is written keeps no part of it, nor the
// entries before it.
TEST_F(SelfUpdate, FullDiskDuringDownloadLeavesNoPartialEntry) {
  publish("v2");
  settings();
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  void (*oldsignal)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit cap = old;
  cap.rlim_cur = NEWB.size() / 2;  // a.txt's entry fits, sub\b.bin's does not
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cap), 0);
  host.keys = {"n"};
  bool ended = update(2);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldsignal);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(printed("The file could not be written (is the disk full?)"));
  EXPECT_TRUE(printed("Download Failed!"));
  expectnothinginstalled();
}

// The version name comes from an unsigned list: one that is not plain makes no
// request at all.
TEST_F(SelfUpdate, VersionNameMustBePlain) {
  publish("v2");
  settings();
  for (const char *name : {"v2\r\n", "v2\r\nHost: elsewhere", "../v2", "v 2", "v2/", ""}) {
    SCOPED_TRACE(name);
    server.files["/update2.txt"] = name;
    size_t before = server.requests().size();
    host.lines.clear();
    EXPECT_FALSE(update(2));
    EXPECT_EQ(server.requests().size(), before + 1);  // the list only
    EXPECT_FALSE(printed("Update available!"));
    expectnothinginstalled();
  }
}

// Only a release numbered above the last one installed is taken, and a refused
// one leaves the record as it was.
TEST_F(SelfUpdate, OnlyAHigherReleaseNumberInstalls) {
  publish("v2", "publisher", "100");
  settings();
  write_file("internal/update/release.txt", "100");
  host.keys = {"n"};
  EXPECT_FALSE(update(2));
  EXPECT_TRUE(printed("Download Failed!"));
  expectnothinginstalled();
  EXPECT_EQ(read_file("internal/update/release.txt"), "100");

  // A newer release whose entry is refused does not raise the record either.
  write_file("internal/update/release.txt", "50");
  std::string &bytes = server.files["/v2/4.z"];
  bytes[bytes.size() / 2] ^= 0x20;
  host.lines.clear();
  host.keys = {"n"};
  EXPECT_FALSE(update(2));
  EXPECT_TRUE(printed("Download Failed!"));
  expectnothinginstalled();
  EXPECT_EQ(read_file("internal/update/release.txt"), "50");
}

TEST(SetupScript, RefusesWhatTheUpdaterDoesNotWrite) {
  ScratchFolder scratch;
  ASSERT_TRUE(scratch.enter("setupscript"));
  UpdateSettings saved = updatesettings;
  updatesettings.setupwaitseconds = 0;
  write_file("keep.txt", "keep");
  for (const char *line : {"del \"..\\keep.txt\"", "del \"/etc/passwd\"", "del \".\\a/b\"", "del keep.txt & rm x",
                           "rd \".\\x\"", "del \".\\x", "copy \".\\a\"", "del \".\\keep.txt\"\n"}) {
    write_file("setup.bat", std::string("del \".\\keep.txt\"\r\n") + line + "\r\n");
    EXPECT_EQ(runsetupscript("setup.bat"), 53) << line;
    EXPECT_EQ(read_file("keep.txt"), "keep") << line;
  }
  EXPECT_EQ(runsetupscript("absent.bat"), 53);

  // In a process of its own: it outlives its starter and deletes itself.
  fs::create_directories("internal/update/downloads");
  write_file("internal/update/downloads/1.bin", "new");
  chmod("keep.txt", 0755);
  write_file("setup.bat", crlf({"@ping 127.0.0.1 -n 4 -w 1000 >NUL", "del \".\\keep.txt\"",
                                "copy \".\\internal\\update\\downloads\\1.bin\" \".\\keep.txt\"",
                                "del \".\\internal\\update\\downloads\\1.bin\"", "del setup.bat"}));
  ASSERT_EQ(startsetupscript("setup.bat"), 0);
  for (int i = 0; i < 300 && fs::exists("setup.bat"); i++) usleep(10000);
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  EXPECT_FALSE(fs::exists("setup.bat"));
  EXPECT_EQ(read_file("keep.txt"), "new");
  EXPECT_FALSE(fs::exists("internal/update/downloads/1.bin"));
  struct stat st;
  ASSERT_EQ(stat("keep.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);  // an executable stays one
  updatesettings = saved;
  scratch.leave();
}

TEST(UpdateNames, Check) {
  for (const char *ok : {"a.txt", "sub\\b.bin", "internal\\c\\libzelvrt.a", "a b.txt", "..a", "a..b"})
    EXPECT_TRUE(updatenameok(ok)) << ok;
  for (const char *bad : {"", "../x", "/etc/x", "\\x", "x\\", "a\\\\b", ".", "..", "a\\.\\b", "a\\..\\b", "c:x", "a\"b",
                          "a%b", "a*b", "a?b", "a<b", "a>b", "a|b", "a\tb"})
    EXPECT_FALSE(updatenameok(bad)) << bad;
  auto lines = checksumlines("a,1\r\n\r\nb,2,3\rc\nd,-4");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].name, "b");
  EXPECT_EQ(lines[1].sum, "2,3");
  EXPECT_EQ(lines[2].name, "c");
  EXPECT_EQ(lines[2].sum, "c");
  EXPECT_EQ(lines[3].sum, "-4");
}

}  // namespace
