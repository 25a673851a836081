// Headless runs of zelv's editor worked through its menus as a person would:
// Alt+F and a letter save a program under a typed name, a click on a title
// opens its list, and Exit asks about unsaved work.
#include <gtest/gtest.h>
#include <filesystem>
#include "editor/harness/headless_editor.h"
#include "support/file_text.h"

namespace {

namespace fs = std::filesystem;

std::string keys(const std::string &key, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += "key " + key + "\n";
  return s;
}

// (A script's "key alt" presses and releases Alt within one event pass, too
// quick for the editor's Alt tap; Alt+F opens the File menu directly.)
TEST(MenuRun, AltFThenASavesUnderTheTypedName) {
  HeadlessEditor e("menu_saveas");
  ASSERT_TRUE(e.ready());
  program_run r = e.run("wait 500\ntype PRINT 1\nwait 300\nkey alt+f\nkey a\nwait 300\n" + keys("backspace", 12) +
                        "type prog\nkey return\nwait 300\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(read_file(e.startfolder() + "/prog.bas"), "PRINT 1\r\n") << "in the folder zelv was started from\n"
                                                                     << r.out;
  EXPECT_NE(r.out.find(" prog.bas "), std::string::npos) << "the title row names it\n" << r.out;
  // Saved, the window close ends the editor at once and empties the marker.
  ASSERT_TRUE(fs::exists(e.path("internal/temp/autosave.bin")));
  EXPECT_EQ(fs::file_size(e.path("internal/temp/autosave.bin")), 0u);
}

TEST(MenuRun, ClickOnATitleOpensItsListAndAnItemItsDialog) {
  // Cells are 8 x 16 pixels: Search's title is column 23 of row 1, Find... row 3.
  HeadlessEditor e("menu_click");
  ASSERT_TRUE(e.ready());
  program_run r = e.run("wait 500\nmouse 180 8 left\nwait 300\nmouse 180 40 left\nwait 300\ntype zz\n"
                        "wait 300\nsnap\nkey escape\nwait 300\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(e.snap().find(" Find "), std::string::npos) << e.snap();
  EXPECT_NE(e.snap().find("Find What"), std::string::npos) << e.snap();
  EXPECT_NE(e.snap().find("zz"), std::string::npos) << e.snap();
}

TEST(MenuRun, ExitAsksAboutUnsavedWorkAndCancelKeepsIt) {
  HeadlessEditor e("menu_exit");
  ASSERT_TRUE(e.ready());
  program_run r = e.run("wait 500\ntype PRINT 2\nwait 300\nkey alt+f\nkey x\nwait 300\nkey c\nwait 300\n"
                        "snap\nkey alt+f\nkey x\nwait 300\nkey n\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(e.snap().find("PRINT 2"), std::string::npos) << "Cancel kept the editor and the text\n" << e.snap();
  EXPECT_EQ(e.snap().find("Save it now?"), std::string::npos) << e.snap();
  EXPECT_EQ(fs::file_size(e.path("internal/temp/autosave.bin")), 0u);
  EXPECT_FALSE(fs::exists(e.startfolder() + "/untitled.bas"));
  EXPECT_FALSE(fs::exists(e.path("untitled.bas")));
}

}  // namespace
