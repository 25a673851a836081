// Host paths: where a list entry leads, how a path splits, the absolute folder
// of a typed name (the current folder untouched) and the listings of a folder.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <fstream>
#include "editor/harness/dialog_test.h"
#include "tests/support/scratch_folder.h"

namespace {

// The platform tag is an argument and the cases only compare strings, so the Windows and the Linux
// rules are both checked on one system.
TEST(HostPaths, NavigateAndSplit) {
  // ".." cuts the last part but stops at the top: "C:" and "/" stay as they are, and so does
  // "dev", which has no separator to cut at. "D:" replaces the folder under WIN but is an ordinary
  // name under LNX.
  struct Case {
    const char *tag, *folder, *entry, *result;
  } nav[] = {
      {"WIN", "C:\\dev\\games", "..", "C:\\dev"},
      {"WIN", "C:\\dev", "..", "C:"},
      {"WIN", "C:", "..", "C:"},
      {"WIN", "C:\\dev", "games", "C:\\dev\\games"},
      {"WIN", "C:", "dev", "C:\\dev"},
      {"WIN", "C:\\", "dev", "C:\\\\dev"},
      {"WIN", "C:\\dev", "D:", "D:"},
      {"LNX", "/home/user/dev", "..", "/home/user"},
      {"LNX", "/home", "..", "/"},
      {"LNX", "/", "..", "/"},
      {"LNX", "/", "home", "/home"},
      {"LNX", "/home", "user", "/home/user"},
      {"LNX", "dev", "..", "dev"},
      {"LNX", "/home", "D:", "/home/D:"},
  };
  for (auto &c : nav) EXPECT_EQ(navigatepath(c.tag, c.folder, c.entry), c.result) << c.folder << " " << c.entry;

  // The cut is made at the last separator of the tag's own kind. Under WIN "C:/dev/pong.bas" holds
  // no backslash, so the folder comes back empty and the whole string stays as the name.
  struct Split {
    const char *tag, *before, *result, *after;
  } split[] = {
      {"WIN", "C:\\dev\\games\\pong.bas", "C:\\dev\\games", "pong.bas"},
      {"WIN", "pong.bas", "", "pong.bas"},
      {"WIN", "..\\", "..", ""},
      {"WIN", "D:\\", "D:", ""},
      {"WIN", "C:/dev/pong.bas", "", "C:/dev/pong.bas"},
      {"LNX", "/home/user/pong.bas", "/home/user", "pong.bas"},
      {"LNX", "../", "..", ""},
      {"LNX", "a\\b.bas", "", "a\\b.bas"},
  };
  for (auto &c : split) {
    // splitpath returns the folder and shortens its argument to the file name, so it needs a copy
    // it can change.
    std::string path = c.before;
    EXPECT_EQ(splitpath(c.tag, path), c.result) << c.before;
    EXPECT_EQ(path, c.after) << c.before;
  }
}

class HostPathsTree : public DialogTest {
 protected:
  std::string root, before;
  void SetUp() override {
    DialogTest::SetUp();
    root = make_scratch_folder("hostpaths");
    // Ends the setup if no folder was made: with an empty root the paths below would start at the
    // system's own /dev.
    ASSERT_FALSE(root.empty());
    // mkdir makes one level at a time, so "/dev" has to come before its children.
    for (const char *d : {"/dev", "/dev/games", "/dev/lib", "/dev/.hidden", "/dev/it's $(echo x) a"})
      mkdir((root + d).c_str(), 0755);
    // Taken before the calls under test, to show later that neither a result nor an error moved
    // the process to another folder.
    before = currentdirectory();
    ed.program.startdirectory = root + "/dev";
    ed.program.editorpathseparator = "/";
    ed.link.ostag = "LNX";
  }
  void TearDown() override {
    remove_folder(root);
    DialogTest::TearDown();
  }
  void touch(const std::string &name) { std::ofstream(root + "/dev/" + name) << "x"; }
  static std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

TEST_F(HostPathsTree, AbsoluteDirectory) {
  std::string dev = root + "/dev", games = dev + "/games";
  // A leading "." resolves against base, so "../lib/util.bas" from games gives dev/lib. Without
  // the dot a relative folder part uses startdirectory: "lib/util.bas" also gives dev/lib, where
  // base would have given games/lib.
  struct Case {
    std::string base, name, result, after;
  } cases[] = {
      {games, "pong.bas", games, "pong.bas"},
      {games, "../", dev, ""},
      {games, "../lib/util.bas", dev + "/lib", "util.bas"},
      {games, root + "/x.bas", root, "x.bas"},
      {games, "lib/util.bas", dev + "/lib", "util.bas"},  // against the start folder
      {games, "/x.bas", "/", "x.bas"},
      {games, "./", games, ""},
  };
  for (auto &c : cases) {
    std::string name = c.name;
    EXPECT_EQ(absolutedirectory(ed, c.base, name), c.result) << c.name;
    EXPECT_EQ(name, c.after) << c.name;
    EXPECT_EQ(ed.link.editorerrorcode, 1);
    EXPECT_EQ(currentdirectory(), before);
  }
  // The first name holds the missing folder itself; the second is a bare name whose base does not
  // exist.
  for (std::string name : {std::string("../missing/"), std::string("pong.bas")}) {
    std::string base = name == "pong.bas" ? dev + "/gone" : games;
    try {
      absolutedirectory(ed, base, name);
      ADD_FAILURE() << "no error for " << name;
    } catch (const EditorRuntimeError &e) {
      EXPECT_EQ(e.err, 76);
      EXPECT_EQ(ed.link.editorerrorcode, 4) << "Path not found";
    }
    EXPECT_EQ(currentdirectory(), before);
  }
}

TEST_F(HostPathsTree, Listings) {
  for (const char *f : {"b.bas", "a.bas", "C.BAS", "mixed.Bas", "notes.txt", "it's $(echo x) a.bas", ".bas"}) touch(f);
  mkdir((root + "/dev/dir.bas").c_str(), 0755);
  std::string files = listbasfiles(root + "/dev");
  std::vector<std::string> got = dialogitems(files);
  // This has to be fatal, since back() and end() - 1 below need a list that is not empty.
  ASSERT_EQ(got.size(), 5u) << "mixed-case extensions, folders and other files are not listed";
  EXPECT_EQ(got.back(), "C.BAS") << "the .BAS group follows the .bas group";
  // The order within the .bas group is left open, so both sides are sorted after the last entry is
  // dropped.
  EXPECT_EQ(sorted({got.begin(), got.end() - 1}), sorted({".bas", "a.bas", "b.bas", "it's $(echo x) a.bas"}));
  // Items are separated by one zero byte, with no empty item between them and no separator at the
  // end.
  EXPECT_EQ(files.find(std::string(2, '\0')), std::string::npos);
  EXPECT_NE(files.back(), '\0');

  std::vector<std::string> paths = dialogitems(listsubdirectories(root + "/dev"));
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths[0], "..");
  EXPECT_EQ(sorted({paths.begin() + 1, paths.end()}),
            sorted({"games", "lib", ".hidden", "it's $(echo x) a", "dir.bas"}));

  // Entries are plain names: the one with an apostrophe and "$(...)" leads to its own folder.
  std::string odd = navigatepath("LNX", root + "/dev", "it's $(echo x) a");
  std::ofstream(odd + "/p.bas") << "x";
  EXPECT_EQ(listbasfiles(odd), "p.bas");
  EXPECT_EQ(listsubdirectories(odd), "..");
  EXPECT_EQ(navigatepath("LNX", odd, ".."), root + "/dev");

  EXPECT_EQ(listbasfiles(root + "/missing"), "");
  // A folder that cannot be read still offers the way up.
  EXPECT_EQ(listsubdirectories(root + "/missing"), "..");
  std::vector<std::string> top = dialogitems(listsubdirectories("/"));
  EXPECT_TRUE(std::find(top.begin(), top.end(), "..") == top.end()) << "no .. at the root";
  EXPECT_TRUE(std::find(top.begin(), top.end(), "tmp") != top.end());
}

}  // namespace
