// Work typed but never saved survives a SIGKILL of zelv: the next start asks
// "Recover program from auto-saved backup?" and Y brings the text back.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include "system_session.h"
#include "tests/support/file_text.h"

// Two runs of zelv share one installation folder, which is how the second can find what the first
// left behind. The first run types two lines and is killed only after its snap exists and the
// marker file has been checked. The second waits for the question, answers it with y and is closed
// normally, after which its saved pages are compared with the typed text.
TEST(SystemRecovery, KilledWhileUnsavedTheNextStartOffersTheTextBack) {
  SystemSession s;
  if (!s.begin("recovery")) GTEST_SKIP() << s.why();
  const std::string typed = s.artefact("typed.txt"), marker = s.install() + "/internal/temp/autosave.bin";
  s.start({}, "typing.script",
          "wait 1500\n"
          "type PRINT \"keep me\"\nkey return\n"
          "type PRINT \"and me\"\n"
          "wait 2000\nsnap " +
              typed +
              "\n"
              "wait 90000\n",
          "typing-screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  ASSERT_TRUE(s.shoot_at_snap(editor, typed, "typed"));
  EXPECT_EQ(read_file(marker).size(), 1u) << "the autosave marker of unsaved work";
  // SIGKILL cannot be caught, so zelv gets no chance to save or tidy up on the way out: whatever
  // comes back must already have been on disk.
  ASSERT_EQ(kill(s.pid(), SIGKILL), 0);
  program_run killed = s.finish(10);
  EXPECT_EQ(killed.code, -1) << "killed by the signal";

  const std::string question = s.artefact("question.txt"), recovered = s.artefact("recovered.txt");
  // Waiting for the question's text instead of a fixed time keeps y from being pressed too early.
  // The 800 ms pause leaves the question on screen for its window shot.
  s.start({}, "recover.script",
          "until Recover program from auto-saved backup?\nsnap " + question +
              "\nwait 800\n"
              "key y\n"
              "wait 2000\nsnap " +
              recovered + "\nwait 90000\n",
          "screen.txt");
  editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  ASSERT_TRUE(s.shoot_at_snap(editor, question, "question"));
  ASSERT_TRUE(s.shoot_at_snap(editor, recovered, "recovered"));
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;

  std::string asked = read_file(question);
  EXPECT_NE(asked.find("Recover program from auto-saved backup?"), std::string::npos) << asked;
  EXPECT_NE(asked.find("< Yes >"), std::string::npos) << asked;
  std::vector<std::string> page = page_lines(recovered);
  ASSERT_GE(page.size(), 25u);
  EXPECT_NE(page[1].find(" Untitled "), std::string::npos) << "the same instance folder again: " << page[1];
  EXPECT_EQ(page_row(page, 3), "PRINT \"keep me\"");
  EXPECT_EQ(page_row(page, 4), "PRINT \"and me\"");
  // The status row shows that the recovered text went through the background check as well.
  EXPECT_EQ(page_row(page, 22), "OK");
}
