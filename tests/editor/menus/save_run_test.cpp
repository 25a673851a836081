// Headless runs of zelv as an ordinary user saving over a file that user may
// not write: Save and Save As both end in the error box, the file stays as it
// was and the typed text stays in the editor, still unsaved. The same for a
// save on a full disk, whose box says so.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include "editor/harness/headless_editor.h"
#include "support/file_text.h"
#include "support/small_disk.h"

namespace {

TEST(SaveRun, AReadOnlyFileIsRefusedWithTheErrorBox) {
  struct Case {
    const char *what, *keys;
    bool asksoverwrite;
  };
  const Case cases[] = {
      {"Save", "key alt+f\nkey s\n", false},
      {"Save As", "key alt+f\nkey a\nwait 300\nkey return\nwait 300\n", true},
  };
  for (const Case &c : cases) {
    HeadlessEditor e("save_readonly");
    ASSERT_TRUE(e.ready());
    const std::string file = e.startfolder() + "/t.bas";
    write_file(file, "PRINT 1\r\n");
    if (!e.asordinaryuser()) GTEST_SKIP() << "needs root and setpriv to run zelv as an ordinary user";
    chmod(file.c_str(), 0444);
    const std::string overwrite = e.path("overwrite.txt"), question = e.path("question.txt");
    std::string keys = c.keys;
    if (c.asksoverwrite) keys += "snap " + overwrite + "\nkey y\n";
    program_run r = e.run("wait 800\ntype X\nwait 300\n" + keys + "wait 800\nsnap\nkey return\nwait 300\n" +
                              "key alt+f\nkey x\nwait 500\nsnap " + question + "\nkey n\nwait 300\n",
                          {"t.bas"});
    EXPECT_EQ(r.code, 0) << c.what << "\n" << r.err;
    EXPECT_NE(e.snap().find("IDE module error"), std::string::npos) << c.what << "\n" << e.snap();
    if (c.asksoverwrite) {
      EXPECT_NE(read_file(overwrite).find("File already exists. Overwrite?"), std::string::npos)
          << c.what << "\n"
          << read_file(overwrite);
    }
    EXPECT_NE(read_file(question).find("Program is not saved. Save it now?"), std::string::npos)
        << c.what << ": the text is still unsaved\n"
        << read_file(question);
    EXPECT_NE(read_file(question).find("XPRINT 1"), std::string::npos) << c.what << "\n" << read_file(question);
    EXPECT_EQ(read_file(file), "PRINT 1\r\n") << c.what;
    struct stat st = {};
    stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u) << c.what;
  }
}

// Save on a full disk: the box says the file was not saved and is unchanged,
// the file is as it was and nothing is left beside it.
TEST(SaveRun, AFullDiskIsSaidAndTheFileKept) {
  HeadlessEditor e("save_full_disk");
  ASSERT_TRUE(e.ready());
  SmallDisk disk(e.startfolder() + "/disk");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  // Eight whole pages: one more byte needs a page that is not free.
  std::string text;
  while (text.size() + 15 + 40 < 8 * 4096) text += "PRINT 1234567\r\n";
  text += "'" + std::string(8 * 4096 - text.size() - 3, 'x') + "\r\n";
  ASSERT_EQ(text.size(), 8u * 4096);
  const std::string file = disk.path() + "/t.bas";
  ASSERT_TRUE(write_file(file, text));
  ASSERT_TRUE(disk.leave(0));
  const std::string question = e.path("question.txt");
  program_run r = e.run("wait 800\ntype X\nwait 300\nkey alt+f\nkey s\nwait 800\nsnap\nkey return\nwait 300\n"
                        "key alt+f\nkey x\nwait 500\nsnap " +
                            question + "\nkey n\nwait 300\n",
                        {"disk/t.bas"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(e.snap().find("Disk full: t.bas was not saved and is unchanged"), std::string::npos) << e.snap();
  EXPECT_NE(read_file(question).find("Program is not saved. Save it now?"), std::string::npos) << read_file(question);
  EXPECT_TRUE(read_file(file) == text) << "the file is as it was";
  auto entries = std::distance(std::filesystem::directory_iterator(disk.path()), {});
  EXPECT_EQ(entries, 2) << "the file and the filler, nothing beside them";
}

}  // namespace
