// A start that finds unsaved work offered but its backup unreadable: Yes at
// the recovery question says so in a box, the damaged undo ring stays as it is
// while the editor has written nothing and is kept under another name once the
// program's first record starts a fresh ring, and the program named loads as usual.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>
#include "editor/harness/headless_editor.h"
#include "support/file_text.h"

namespace {

TEST(RecoveryRun, AnUnreadableBackupIsReportedAndLeftAsItIs) {
  const std::string damaged[] = {std::string("\x0d\0\0\0\x0d\0\0\0\0\0\0\0\x80\0\0\0", 16) + "cut short",
                                 std::string(3000, '\xa5')};
  for (const std::string &ring : damaged) {
    HeadlessEditor e("recovery_unreadable");
    ASSERT_TRUE(e.ready());
    write_file(e.path("internal/temp/autosave.bin"), "\x01");
    write_file(e.path("internal/temp/undo.bin"), ring);
    write_file(e.path("prog.bas"), "PRINT \"on disk\"\r\n");
    program_process p =
        e.spawn("wait 1500\nkey y\nwait 1000\nsnap\nwait 1500\nkey return\nwait 1000\n", {e.path("prog.bas")});
    for (int i = 0; i < 300 && e.snap().empty(); i++) usleep(100000);
    const std::string atbox = read_file(e.path("internal/temp/undo.bin"));
    program_run r = program_finish(p, 60);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(e.snap().find("The auto-saved backup could not be read"), std::string::npos) << e.snap();
    EXPECT_TRUE(atbox == ring) << "the damaged ring is left for inspection";
    EXPECT_NE(r.out.find("PRINT \"on disk\""), std::string::npos) << r.out;
    EXPECT_EQ(read_file(e.path("internal/temp/undo.bin")).substr(0, 4), std::string("\x0d\0\0\0", 4))
        << "the first record of the run starts a fresh ring";
    EXPECT_TRUE(read_file(e.path("internal/temp/undo-damaged.bin")) == ring) << "and the damaged one is kept";
  }
}

}  // namespace
