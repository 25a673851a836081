// Headless runs of zelv's editor ended from outside: a window close at any of
// its boxes is that box's cancel answer, after which the editor leaves as its
// Exit command does (the recovery question leaves the backup for the next
// start), and SIGTERM, SIGINT and SIGHUP end it at once wherever it waits.
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>
#include "editor/harness/headless_editor.h"
#include "support/file_text.h"

namespace {

double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

bool waitforfile(const std::string &path, double seconds) {
  for (double end = now() + seconds; now() < end; usleep(50000))
    if (!read_file(path).empty()) return true;
  return false;
}

const char *const MARKER = "internal/temp/autosave.bin";

TEST(WindowCloseRun, ACloseAtABoxCancelsItAndTheEditorLeaves) {
  struct Case {
    const char *name;
    bool backup;  // a one-byte marker: the recovery question comes first
    std::vector<std::string> args;
    std::string script, box;
    std::string markerafter;
  };
  const Case cases[] = {
      {"missing file",
       false,
       {"nosuch.bas"},
       "until File not found\nsnap\nclose\nwait 3000\nkey return\n",
       "File not found",
       ""},
      {"recovery question",
       true,
       {},
       "until Recover program from auto-saved backup?\nsnap\nclose\nwait 3000\n",
       "Recover program from auto-saved backup?",
       "\x01"},
      {"open dialog", false, {}, "wait 1000\nkey alt+f\nkey o\nwait 800\nsnap\nclose\nwait 3000\n", "File Name", ""},
  };
  for (const Case &c : cases) {
    HeadlessEditor e(std::string("close_") + (c.backup ? "backup" : c.args.empty() ? "dialog" : "missing"));
    ASSERT_TRUE(e.ready());
    if (c.backup) write_file(e.path(MARKER), "\x01");
    program_run r = e.run(c.script, c.args, 30);
    EXPECT_EQ(r.code, 0) << c.name << " (-1: still running when killed)\n" << r.err;
    EXPECT_NE(e.snap().find(c.box), std::string::npos) << c.name << "\n" << e.snap();
    EXPECT_EQ(read_file(e.path(MARKER)), c.markerafter) << c.name;
  }
}

TEST(WindowCloseRun, ACloseAtTheSaveQuestionCancelsTheExit) {
  HeadlessEditor e("close_save");
  ASSERT_TRUE(e.ready());
  program_run r =
      e.run("wait 1000\ntype PRINT 1\nwait 500\nclose\nwait 1000\nclose\nwait 1000\ntype  2\nwait 500\nsnap\n"
            "key alt+f\nkey x\nwait 500\nkey n\n",
            {}, 30);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(e.snap().find("PRINT 1 2"), std::string::npos) << "the editor went on taking keys\n" << e.snap();
  EXPECT_EQ(e.snap().find("Save it now?"), std::string::npos) << e.snap();
}

TEST(WindowCloseRun, StopSignalsEndTheEditorAtOnce) {
  struct Case {
    int sig;
    bool backup;  // waiting at the recovery question rather than in the editor
  };
  for (Case c : {Case{SIGTERM, false}, Case{SIGINT, false}, Case{SIGHUP, false}, Case{SIGTERM, true}}) {
    HeadlessEditor e("signal_" + std::to_string(c.sig));
    ASSERT_TRUE(e.ready());
    if (c.backup) write_file(e.path(MARKER), "\x01");
    program_process p =
        e.spawn(std::string("until ") + (c.backup ? "Recover program from auto-saved backup?" : "File  Edit  View") +
                "\nsnap\nwait 60000\n");
    ASSERT_TRUE(waitforfile(e.snapfile(), 30)) << c.sig;
    double sent = now();
    ASSERT_EQ(kill(p.pid, c.sig), 0);
    program_run r = program_finish(p, 20);
    double took = now() - sent;
    EXPECT_EQ(r.code, 128 + c.sig) << c.sig << "\n" << r.err;
    // The runtime gives a program thread that never looks 2 s before it exits
    // anyway, and says so: the editor must have ended by itself.
    EXPECT_EQ(r.err.find("did not stop within"), std::string::npos)
        << c.sig << (c.backup ? " at the recovery question" : "") << ", after " << took << " s\n"
        << r.err;
    if (c.backup) {
      EXPECT_EQ(read_file(e.path(MARKER)), "\x01") << "the backup is offered again";
    }
  }
}

}  // namespace
