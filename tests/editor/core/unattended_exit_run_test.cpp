// A headless script that ends with unsaved work: nobody is left to answer the
// save question, so the editor ends there without saving, and the next start
// offers the work from the auto-saved backup.
#include <gtest/gtest.h>
#include <filesystem>
#include "editor/harness/headless_editor.h"
#include "support/file_text.h"

namespace {

TEST(UnattendedExitRun, ScriptEndingWithUnsavedWorkEndsAndKeepsTheBackup) {
  HeadlessEditor e("unattended_exit");
  ASSERT_TRUE(e.ready());
  program_run r = e.run("wait 800\ntype PRINT 7\nwait 800\n", {}, 30);
  EXPECT_EQ(r.code, 0) << "the run ends by itself\n" << r.err.substr(0, 2000);
  EXPECT_NE(r.err.find("Program is not saved"), std::string::npos) << r.err.substr(0, 2000);
  EXPECT_EQ(read_file(e.path("internal/temp/autosave.bin")), "\x01");
  EXPECT_TRUE(std::filesystem::is_empty(e.startfolder())) << "nothing was saved";
  // The next start asks, and Yes brings the work back.
  r = e.run("wait 1000\nkey y\nwait 1000\nsnap\n", {}, 30);
  EXPECT_EQ(r.code, 0) << r.err.substr(0, 2000);
  EXPECT_NE(e.snap().find("PRINT 7"), std::string::npos) << e.snap();
  EXPECT_EQ(read_file(e.path("internal/temp/autosave.bin")), "\x01");
}

}  // namespace
