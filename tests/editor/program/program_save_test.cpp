// Saving over what is already there: a link is written through to its file, the
// file keeps its mode, owner, group and other names, and a file the user may not
// write is refused and left as it was. The cases of an ordinary user run in a
// child that has dropped to "nobody".
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include "editor/harness/scripted_host.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;

struct Ids {
  uid_t uid = 0;
  gid_t gid = 0;
  bool found = false;
};

Ids nobody() {
  Ids ids;
  const passwd *p = getpwnam("nobody");
  const group *g = getgrnam("nogroup");
  if (!g) g = getgrnam("nobody");
  if (p && g) ids = {p->pw_uid, g->gr_gid, true};
  return ids;
}

struct stat statof(const std::string &path) {
  struct stat st = {};
  stat(path.c_str(), &st);
  return st;
}

class ProgramSaveTest : public EditorTest {
 protected:
  std::string dir;
  void SetUp() override {
    EditorTest::SetUp();
    dir = make_scratch_folder("program_save");
    ASSERT_FALSE(dir.empty());
    chmod(dir.c_str(), 0711);  // an ordinary user passes through to its own folder
    setlines({"new"});
    ed.program.editorunsaved = 1;
  }
  void TearDown() override { remove_folder(dir); }
  std::string at(const std::string &name) { return dir + "/" + name; }
  // The save's error code (0 when it saved).
  int32 save(const std::string &path) {
    try {
      saveprogramfile(ed, path);
    } catch (const EditorRuntimeError &e) {
      return e.err;
    }
    return 0;
  }
  // Runs f in a child as the ordinary user: its exit code, or -1 where this
  // process may not become that user.
  int asnobody(const std::function<int()> &f) {
    Ids ids = nobody();
    if (getuid() != 0 || !ids.found) return -1;
    pid_t child = fork();
    if (child == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(ids.gid) != 0 || setuid(ids.uid) != 0) _exit(99);
      _exit(f());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
  }
  size_t entries(const std::string &folder) { return (size_t)std::distance(fs::directory_iterator(folder), {}); }
};

// Links of every kind name the file that is written; the links stay links.
TEST_F(ProgramSaveTest, ALinkIsWrittenThroughToItsFile) {
  struct Case {
    const char *what;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
    std::string opened, written;
    bool existed;
  };
  const Case cases[] = {
      {"relative", {{"l.bas", "t.bas"}}, "l.bas", "t.bas", true},
      {"absolute", {{"l.bas", "@t.bas"}}, "l.bas", "t.bas", true},
      {"a chain of two", {{"l.bas", "m.bas"}, {"m.bas", "sub/t.bas"}}, "l.bas", "sub/t.bas", true},
      {"dangling", {{"l.bas", "t.bas"}}, "l.bas", "t.bas", false},
  };
  for (const Case &c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir + "/sub");
    if (c.existed) write_file(at(c.written), "old\r\n");
    for (const auto &l : c.links)
      fs::create_symlink(l.second[0] == '@' ? at(l.second.substr(1)) : l.second, at(l.first));
    EXPECT_EQ(save(at(c.opened)), 0) << c.what;
    EXPECT_EQ(read_file(at(c.written)), "new\r\n") << c.what;
    for (const auto &l : c.links) EXPECT_TRUE(fs::is_symlink(at(l.first))) << c.what << ": " << l.first;
    EXPECT_EQ(entries(dir), c.links.size() + 1 + (c.written.find('/') == std::string::npos)) << c.what;
  }
}

// The new file takes the old one's mode, owner and group, and a file of two names
// is written under both.
TEST_F(ProgramSaveTest, TheFileKeepsItsModeOwnerGroupAndOtherNames) {
  Ids ids = nobody();
  if (getuid() != 0 || !ids.found) GTEST_SKIP() << "needs root to give a file to another user";
  struct Case {
    const char *what;
    mode_t mode;
    bool othersfile, hardlink;
  };
  const Case cases[] = {
      {"mode 0640", 0640, false, false},    {"read-only, by one who may write it", 0444, false, false},
      {"set-group-id", 02755, true, false}, {"another user's", 0600, true, false},
      {"two names", 0644, false, true},
  };
  for (const Case &c : cases) {
    fs::remove_all(at("t.bas"));
    fs::remove_all(at("u.bas"));
    write_file(at("t.bas"), "old\r\n");
    if (c.othersfile) {
      ASSERT_EQ(chown(at("t.bas").c_str(), ids.uid, ids.gid), 0);
    }
    chmod(at("t.bas").c_str(), c.mode);
    if (c.hardlink) {
      ASSERT_EQ(link(at("t.bas").c_str(), at("u.bas").c_str()), 0);
    }
    struct stat before = statof(at("t.bas"));
    EXPECT_EQ(save(at("t.bas")), 0) << c.what;
    struct stat after = statof(at("t.bas"));
    EXPECT_EQ(read_file(at("t.bas")), "new\r\n") << c.what;
    EXPECT_EQ(after.st_mode & 07777, c.mode) << c.what;
    EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
    EXPECT_EQ(after.st_gid, before.st_gid) << c.what;
    if (c.hardlink) {
      EXPECT_EQ(read_file(at("u.bas")), "new\r\n") << c.what;
    }
    EXPECT_EQ(entries(dir), c.hardlink ? 2u : 1u) << c.what;
  }
}

// As an ordinary user: a read-only file of the user's and a file of another user
// that the user may not write are refused and left whole, the text stays unsaved;
// another user's file that the user may write is written and keeps its owner. A
// writable file in a folder that takes no new file (root's) is written in place.
TEST_F(ProgramSaveTest, AnOrdinaryUserWritesOnlyWhatTheUserMayWrite) {
  Ids ids = nobody();
  if (getuid() != 0 || !ids.found) GTEST_SKIP() << "needs root to drop to an ordinary user";
  struct Case {
    const char *what;
    bool users;  // the user's own file, else root's
    mode_t mode;
    bool written;
    bool shut = false;      // in root's folder, closed to others' new files
    bool hardlink = false;  // with a second name
  };
  const Case cases[] = {
      {"the user's, read-only", true, 0444, false},
      {"the user's, writable", true, 0640, true},
      {"root's, read-only to others", false, 0644, false},
      {"root's, writable by all", false, 0666, true},
      {"the user's, in root's folder", true, 0644, true, true},
      {"root's, writable by all, in root's folder", false, 0666, true, true},
      {"the user's, two names, in root's folder", true, 0600, true, true, true},
      {"the user's, read-only, in root's folder", true, 0444, false, true},
  };
  std::string mine = at("mine"), shut = at("shut");
  fs::create_directories(mine);
  fs::create_directories(shut);
  ASSERT_EQ(chown(mine.c_str(), ids.uid, ids.gid), 0);
  chmod(shut.c_str(), 0755);
  for (const Case &c : cases) {
    std::string folder = c.shut ? shut : mine, file = folder + "/t.bas", other = folder + "/u.bas";
    fs::remove(file);
    fs::remove(other);
    write_file(file, "older text\r\n");
    if (c.users) {
      ASSERT_EQ(chown(file.c_str(), ids.uid, ids.gid), 0);
    }
    chmod(file.c_str(), c.mode);
    if (c.hardlink) {
      ASSERT_EQ(link(file.c_str(), other.c_str()), 0);
    }
    struct stat before = statof(file);
    int code = asnobody([&] {
      int32 err = save(file);
      if (err != 0 && err != 75) return 10;
      if ((err == 0) != c.written) return 11;
      return ed.program.editorunsaved == (c.written ? 0 : 1) ? 0 : 12;
    });
    EXPECT_EQ(code, 0) << c.what << " (10: another error, 11: written or refused wrongly, 12: the mark)";
    struct stat after = statof(file);
    const std::string expect = c.written ? "new\r\n" : "older text\r\n";
    EXPECT_EQ(read_file(file), expect) << c.what;
    if (c.hardlink) {
      EXPECT_EQ(read_file(other), expect) << c.what;
    }
    EXPECT_EQ(after.st_mode & 07777, c.mode) << c.what;
    EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
    EXPECT_EQ(entries(folder), c.hardlink ? 2u : 1u) << c.what << ": nothing left beside it";
  }
}

// A full disk never leaves the file shorter or mixed: the save either writes
// the whole text under every name or leaves the file as it was and says so in
// the box, and no copy is left beside it.
TEST_F(ProgramSaveTest, AFullDiskNeverLeavesHalfAFile) {
  SmallDisk disk(at("disk"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  // 31,551 bytes on disk (8 pages), 76,392 bytes of new text (19 pages).
  std::string oldtext;
  for (int i = 0; oldtext.size() < 31551; i++) oldtext += "' old line " + std::to_string(i) + "\r\n";
  oldtext.resize(31551);
  std::vector<std::string> lines;
  std::string newtext;
  for (int i = 0; i < 1061; i++) {
    std::string line = "PRINT \"" + std::string(56, (char)('a' + i % 26)) + "\"; " + std::to_string(1000 + i);
    lines.push_back(line);
    newtext += line + "\r\n";
  }
  ASSERT_EQ(newtext.size(), 76392u);
  struct Case {
    const char *what;
    bool hardlink;
    size_t room;  // free pages once the old file is there
    bool saved;
  };
  const Case cases[] = {
      {"two names, room for the copy but not for the copy and the growth", true, 25, true},
      {"two names, room for the growth but not for the copy", true, 14, true},
      {"two names, no room for the growth", true, 5, false},
      {"one name, room for the growth but not for the copy", false, 14, true},
      {"one name, no room for the growth", false, 5, false},
  };
  std::string file = disk.path() + "/t.bas", other = disk.path() + "/u.bas";
  for (const Case &c : cases) {
    fs::remove(file);
    fs::remove(other);
    ASSERT_TRUE(write_file(file, oldtext));
    if (c.hardlink) {
      ASSERT_EQ(link(file.c_str(), other.c_str()), 0);
    }
    ASSERT_TRUE(disk.leave(c.room)) << c.what;
    setlines(lines);
    ed.program.editorunsaved = 1;
    ed.link.errorboxtext.clear();
    int32 err = save(file);
    std::string expect = c.saved ? newtext : oldtext;
    EXPECT_EQ(err, c.saved ? 0 : 70) << c.what;
    EXPECT_EQ(read_file(file).size(), expect.size()) << c.what;
    EXPECT_TRUE(read_file(file) == expect) << c.what;
    if (c.hardlink) {
      EXPECT_TRUE(read_file(other) == expect) << c.what;
    }
    EXPECT_EQ(ed.program.editorunsaved, c.saved ? 0 : 1) << c.what;
    EXPECT_EQ(ed.link.errorboxtext, c.saved ? "" : "Disk full: t.bas was not saved and is unchanged") << c.what;
    EXPECT_EQ(entries(disk.path()), c.hardlink ? 3u : 2u) << c.what << ": nothing left beside it";
  }
}

// The box of a failed save says what the save told, once; the next box is the
// code's own again.
TEST_F(ProgramSaveTest, TheBoxOfAFailedSaveSaysWhatHappened) {
  struct Services : EditorServices {
    std::vector<std::string> boxes;
    void showerror(Editor &, const std::string &message) override { boxes.push_back(message); }
  } services;
  ed.services = &services;
  ed.program.editorunsaved = 0;
  host.idlelimit = 50;
  for (int i = 0; i < 2; i++) {
    if (i == 0) ed.link.errorboxtext = "Disk full: t.bas was not saved and is unchanged";
    ed.link.editorerrorcode = PHASE_EDITOR;
    ed.link.editorrequest = std::string(1, (char)REQUEST_EDITORERROR);
    host.keys.clear();
    host.waits = 0;
    try {
      editormain(ed);
    } catch (const ProgramEnded &) {
    } catch (const WaitedTooLong &) {
    }
  }
  EXPECT_EQ(services.boxes,
            (std::vector<std::string>{"Disk full: t.bas was not saved and is unchanged", "IDE module error"}));
}

}  // namespace
