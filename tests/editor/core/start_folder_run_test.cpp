// zelv started from a folder of the user's with no program named: Save As
// proposes that folder for the new program and saves it there, not in the
// installation folder the runtime works in.
#include <gtest/gtest.h>
#include <filesystem>
#include "editor/harness/headless_editor.h"
#include "support/file_text.h"

namespace {

TEST(StartFolderRun, NewProgramsAreProposedAndSavedInTheFolderZelvWasStartedFrom) {
  HeadlessEditor e("start_folder");
  ASSERT_TRUE(e.ready());
  std::string clear;
  for (int i = 0; i < 16; i++) clear += "key backspace\n";
  program_run r = e.run("wait 800\ntype PRINT 5\nwait 300\nkey alt+f\nkey a\nwait 500\nsnap\n" + clear +
                        "type mine\nkey return\nwait 500\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(e.snap().find("Path: " + e.startfolder()), std::string::npos) << e.snap();
  EXPECT_EQ(read_file(e.startfolder() + "/mine.bas"), "PRINT 5\r\n");
  EXPECT_FALSE(std::filesystem::exists(e.path("mine.bas")));
}

}  // namespace
