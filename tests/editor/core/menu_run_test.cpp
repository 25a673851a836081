// Headless runs of zelv's editor worked through its menus as a person would:
// Alt+F and a letter save a program under a typed name, a click on a title
// opens its list, and Exit asks about unsaved work.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "support/scratch_folder.h"
#include "support/subprocess.h"

namespace {

namespace fs = std::filesystem;

std::string filebytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct EditorRun {
  program_run result;
  std::string install;
  std::string snap;  // the text page at the script's "snap"
};

// zelv in a fresh installation with the script; the page is snapped where the
// script says "snap".
EditorRun runeditor(const std::string &name, std::string script) {
  EditorRun r;
  r.install = make_test_install(name, false);
  if (r.install.empty()) return r;
  const std::string snapfile = r.install + "/snap.txt";
  size_t at;
  while ((at = script.find("snap\n")) != std::string::npos) script.replace(at, 5, "snap " + snapfile + "\n");
  std::ofstream(r.install + "/s.txt") << script;
  r.result = program_start(r.install + "/zelv", {}, {"ZELV_SCREEN=-", "ZELV_SCRIPT=" + r.install + "/s.txt"}, 60);
  r.snap = filebytes(snapfile);
  return r;
}

std::string keys(const std::string &key, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += "key " + key + "\n";
  return s;
}

// (A script's "key alt" presses and releases Alt within one event pass, too
// quick for the editor's Alt tap; Alt+F opens the File menu directly.)
TEST(MenuRun, AltFThenASavesUnderTheTypedName) {
  EditorRun r = runeditor("menu_saveas", "wait 500\ntype PRINT 1\nwait 300\nkey alt+f\nkey a\nwait 300\n" +
                                             keys("backspace", 12) + "type prog\nkey return\nwait 300\n");
  ASSERT_FALSE(r.install.empty());
  EXPECT_EQ(r.result.code, 0) << r.result.err;
  EXPECT_EQ(filebytes(r.install + "/prog.bas"), "PRINT 1\r\n") << r.result.out;
  EXPECT_NE(r.result.out.find(" prog.bas "), std::string::npos) << "the title row names it\n" << r.result.out;
  // Saved, the window close ends the editor at once and empties the marker.
  ASSERT_TRUE(fs::exists(r.install + "/internal/temp/autosave.bin"));
  EXPECT_EQ(fs::file_size(r.install + "/internal/temp/autosave.bin"), 0u);
  remove_folder(r.install);
}

TEST(MenuRun, ClickOnATitleOpensItsListAndAnItemItsDialog) {
  // Cells are 8 x 16 pixels: Search's title is column 23 of row 1, Find... row 3.
  EditorRun r = runeditor("menu_click", "wait 500\nmouse 180 8 left\nwait 300\nmouse 180 40 left\nwait 300\ntype zz\n"
                                        "wait 300\nsnap\nkey escape\nwait 300\n");
  ASSERT_FALSE(r.install.empty());
  EXPECT_EQ(r.result.code, 0) << r.result.err;
  EXPECT_NE(r.snap.find(" Find "), std::string::npos) << r.snap;
  EXPECT_NE(r.snap.find("Find What"), std::string::npos) << r.snap;
  EXPECT_NE(r.snap.find("zz"), std::string::npos) << r.snap;
  remove_folder(r.install);
}

TEST(MenuRun, ExitAsksAboutUnsavedWorkAndCancelKeepsIt) {
  EditorRun r = runeditor("menu_exit", "wait 500\ntype PRINT 2\nwait 300\nkey alt+f\nkey x\nwait 300\nkey c\nwait 300\n"
                                       "snap\nkey alt+f\nkey x\nwait 300\nkey n\n");
  ASSERT_FALSE(r.install.empty());
  EXPECT_EQ(r.result.code, 0) << r.result.err;
  EXPECT_NE(r.snap.find("PRINT 2"), std::string::npos) << "Cancel kept the editor and the text\n" << r.snap;
  EXPECT_EQ(r.snap.find("Save it now?"), std::string::npos) << r.snap;
  EXPECT_EQ(fs::file_size(r.install + "/internal/temp/autosave.bin"), 0u);
  EXPECT_FALSE(fs::exists(r.install + "/untitled.bas"));
  remove_folder(r.install);
}

}  // namespace
