// Whole processes on the runtime: start-up, the exit codes, error boxes answered
// by a script, ON TIMER on the real timer thread, window closes and END.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include "tests/runtime/lifecycle/built_program.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

static bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST(Process, CommandLineJoinsArgumentsAndSystemExitsWithZero) {
  program_run none = core_run("command");
  EXPECT_EQ(none.out, "[]\n");
  EXPECT_EQ(none.code, 0);
  program_run two = core_run("command", {"a", "b c"});
  EXPECT_EQ(two.out, "[a b c]\n");
  EXPECT_EQ(two.code, 0);
}

TEST(Process, UnusableVideoDriverExitsWith100) {
  program_run run = core_run("command", {}, {"SDL_VIDEODRIVER=no_such_driver"});
  EXPECT_EQ(run.err.rfind("Unable to init SDL: ", 0), 0u) << run.err;
  EXPECT_EQ(run.code, 100);
  EXPECT_EQ(run.out, "");
}

TEST(Process, FatalErrorsShowTheirBoxAndExitWithOne) {
  struct {
    const char *number, *caption, *text;
  } cases[] = {{"257", "Critical Error #1", "Out of memory"},
               {"256", "Critical Error", "Out of stack space"},
               {"510", "Critical Error #10", "Out of memory"},
               {"259", "Critical Error", "Cannot find dynamic library file"}};
  // A script's "box" lines answer Yes/No boxes only: the OK box does not wait.
  std::string script = test_file("fatal.script", "wait 10000\nbox yes\n");
  for (auto &c : cases) {
    program_run run = core_run("fatal", {c.number}, {"ZELV_SCRIPT=" + script});
    EXPECT_LT(run.seconds, 5);
    EXPECT_EQ(run.code, 1) << c.number;
    EXPECT_TRUE(has(run.err, std::string(c.caption) + "\n" + c.text + "\n")) << run.err;
    EXPECT_FALSE(has(run.out, "not reached"));
  }
}

TEST(Process, AFatalErrorWritesTheHeldLinesBeforeItEnds) {
  std::string name = test_file("fatal_held.txt", "");
  program_run run = core_run("fatalheld", {name});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(has(run.err, "Critical Error #1\nOut of memory\n")) << run.err;
  EXPECT_EQ(read_file(name), "held line\r\n");
}

TEST(Process, UnhandledErrorBoxAnswers) {
  std::string no = test_file("box_no.script", "box no\n");
  program_run ended = core_run("unhandled", {}, {"ZELV_SCRIPT=" + no});
  EXPECT_TRUE(has(ended.err, "Unhandled Error #53\nLine:120\nFile not found\nContinue?\n")) << ended.err;
  EXPECT_FALSE(has(ended.out, "continued"));
  EXPECT_EQ(ended.code, 1);  // ended by the error: a failure

  std::string yes = test_file("box_yes.script", "wait 50\nbox yes\n");
  program_run went_on = core_run("unhandled", {}, {"ZELV_SCRIPT=" + yes});
  EXPECT_EQ(went_on.out, "continued, error 0\n");
  EXPECT_EQ(went_on.code, 0);

  // No script: a headless box answers No.
  program_run headless = core_run("unhandled");
  EXPECT_FALSE(has(headless.out, "continued"));
  EXPECT_EQ(headless.code, 1);
}

TEST(Process, WritesThatFailAtTheLastCloseAreAnError) {
  // END reports it like any statement's error: the headless box answers No.
  std::string name = test_file("full_end.txt", "");
  program_run end = core_run("fullend", {name});
  EXPECT_EQ(end.out, "written, error 0\n");
  EXPECT_TRUE(has(end.err, "Path/File access error\nContinue?\n")) << end.err;
  EXPECT_EQ(end.code, 1);
  // SYSTEM leaves the files to the shutdown, which makes the exit code a failure.
  program_run system = core_run("fullsystem", {test_file("full_system.txt", "")});
  EXPECT_EQ(system.out, "written, error 0\n");
  EXPECT_EQ(system.code, 1);
}

TEST(Process, LibrariesAndTheAudioDeviceWaitForTheirFirstUse) {
  program_run run = core_run("libraries");
  EXPECT_EQ(run.out, "start: audio 0 mixer 0 ttf 0 net 0 image 0 xtest 0\n"
                     "font loaded\n"
                     "font: audio 0 mixer 0 ttf 1 net 0 image 0 xtest 0\n"
                     "sound: audio 1 mixer 1 ttf 1 net 0 image 0 xtest 0\n");
  EXPECT_EQ(run.code, 0);
}

TEST(Process, OnTimerRunsAboutTwentyTimesASecond) {
  program_run run = core_run("timer");
  int runs = -1;
  ASSERT_EQ(std::sscanf(run.out.c_str(), "runs %d", &runs), 1) << run.out;
  EXPECT_GE(runs, 12);
  EXPECT_LE(runs, 22);
}

TEST(Process, FreeTimerGrowsTheTableWhileTheTimerThreadRuns) {
  program_run run = core_run("freetimer");
  EXPECT_EQ(run.out, "last 100, count 101, runs many\n");
  EXPECT_EQ(run.code, 0);
}

TEST(Process, SlowTimerHandlerDoesNotPileUp) {
  // A 300 ms handler with a 50 ms interval: it runs again right after it ends,
  // once, so about 1 s / 300 ms times, never the 20 that the interval counts.
  program_run run = core_run("slowtimer");
  int runs = -1;
  ASSERT_EQ(std::sscanf(run.out.c_str(), "runs %d", &runs), 1) << run.out;
  EXPECT_GE(runs, 2);
  EXPECT_LE(runs, 5);
}

TEST(Process, WindowCloseWithExitInUseBecomesARequest) {
  std::string script = test_file("close.script", "wait 100\nclose\n");
  program_run run = core_run("exit", {}, {"ZELV_SCRIPT=" + script});
  EXPECT_EQ(run.out, "first 0\nrequests 1, then 0\n");
  EXPECT_EQ(run.code, 0);
}

TEST(Process, WindowCloseWithoutExitEndsTheProgram) {
  std::string script = test_file("close2.script", "wait 100\nclose\n");
  program_run run = core_run("loop", {}, {"ZELV_SCRIPT=" + script});
  EXPECT_EQ(run.out, "looping\n");
  EXPECT_EQ(run.code, 0);
  EXPECT_LT(run.seconds, 5);
}

TEST(Process, KeyWaitsGetAWindowCloseWhenHeadless) {
  // No script with the dummy driver, and a used-up script: SLEEP and END's key
  // wait end the program instead of hanging.
  std::string used_up = test_file("used_up.script", "wait 10\n");
  for (const char *mode : {"sleep", "end"}) {
    program_run bare = core_run(mode);
    EXPECT_EQ(bare.code, 0) << mode;
    EXPECT_FALSE(has(bare.out, "woke"));
    program_run scripted = core_run(mode, {}, {"ZELV_SCRIPT=" + used_up});
    EXPECT_EQ(scripted.code, 0) << mode;
    EXPECT_LT(scripted.seconds, 5);
  }
}

TEST(Process, ScriptKeysAndMouseArriveAsWindowEvents) {
  // "key" with modifiers and "type" reach INKEY$ through the window loop's
  // intake; "mouse" with a button reaches the mouse ring.
  std::string script = test_file("keys.script", "key a\nkey shift+b\nkey f1\ntype Hi\nwait 50\n"
                                                "mouse 16 32 left\nwait 200\n");
  program_run run = core_run("keys", {}, {"ZELV_SCRIPT=" + script});
  EXPECT_EQ(run.out, "keys 97 66 0 59 72 105 \nmouse pressed\n");
  EXPECT_EQ(run.code, 0);

  // Caps Lock toggles, and the lock state follows it: letters come in upper case
  // until it is pressed again.
  std::string caps = test_file("caps.script", "key capslock\nkey a\nkey b\nkey capslock\nkey c\n"
                                              "key shift+d\nkey e\nkey f\nmouse 1 1 3\nmouse 2 2 1\n");
  program_run locked = core_run("keys", {}, {"ZELV_SCRIPT=" + caps});
  EXPECT_EQ(locked.out, "keys 65 66 99 68 101 102 \nmouse pressed\n");
}

// Typed keys wait while the BIOS key ring is full: a program that comes to them
// late loses none, and one that takes its keys elsewhere still gets them (through
// _KEYHIT, or a SLEEP that a key typed into the full ring wakes).
TEST(Process, ScriptKeysWaitForRoomInTheKeyRing) {
  std::string typed = test_file("twenty_keys.script", "type abcdefghijklmnopqrst\n");
  struct {
    const char *mode, *out;
  } cases[] = {
      {"lateread", "got abcdefghijklmnopqrst\n"},
      {"keyhitread", "got abcdefghijklmnopqrst\n"},
      {"sleepfull", "woke\n"},
  };
  for (auto &c : cases) {
    program_run run = core_run(c.mode, {}, {"ZELV_SCRIPT=" + typed});
    EXPECT_EQ(run.out, c.out) << c.mode;
    EXPECT_EQ(run.code, 0) << c.mode << "\n" << run.err;
  }
}

// A SHELL that ends while the window thread is between seeing it start and marking
// it seen: the loop must not wait for it afterwards, so the program's end is served.
TEST(Process, ShellEndingAsTheWindowLoopSeesItDoesNotHoldTheEnd) {
  std::string seen = test_file("shell_seen.txt", "");
  std::remove(seen.c_str());
  program_run run = core_run("shellend", {seen});
  EXPECT_EQ(run.out, "shell ended\n");
  EXPECT_EQ(run.code, 0) << run.err;
}

// A signal ends a program whose thread never looks at the stop after 2 s, and says
// so (a program that stops by itself ends without the note).
TEST(Process, ASignalEndsAProgramThatNeverStopsAndSaysSo) {
  program_process p = program_spawn(built_program(), {}, {"ZELV_TEST_MODE=deaf"});
  for (int i = 0; i < 2000 && read_file(p.out_file).empty(); i++) usleep(10000);
  ASSERT_EQ(kill(p.pid, SIGTERM), 0);
  program_run run = program_finish(p);
  EXPECT_EQ(run.code, 128 + SIGTERM);
  EXPECT_TRUE(has(run.err, "The program did not stop within 2 seconds of the signal; it is ended.\n")) << run.err;
}

TEST(Process, WindowLoopKeepsTheBiosTickCount) {
  EXPECT_EQ(core_run("bios").out, "bios ticks current\nbios ticks current\n");
}

TEST(Process, CopiedInstallationStillWorks) {
  std::string copy = std::string(ZELV_BUILD_DIR) + "/test_programs/copied_install";
  ASSERT_EQ(std::system(("rm -rf '" + copy + "'").c_str()), 0);
  ASSERT_TRUE(copy_installation(copy));
  std::string log;
  std::string exe = program_build_in(copy, "copied_program", built_program_source, &log);
  ASSERT_FALSE(exe.empty()) << log;
  EXPECT_EQ(program_start(exe, {"x"}, {"ZELV_TEST_MODE=command"}).out, "[x]\n");
}
