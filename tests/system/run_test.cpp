// Typing a program and running it with F5 in the real window: the background
// check's "OK", the build, the program's own window with its output, a key that
// ends it and the editor back; a syntax error in the status while typing, and
// F5 that then does nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include "system_session.h"
#include "tests/support/file_text.h"

namespace {

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Cells of the editor's text area that show its blue background.
int blue_cells(const xwd_image &image) {
  int blue = 0;
  for (uint32_t row = 2; row < 20; row++)
    for (uint32_t col = 1; col < 79; col++) blue += image.rgb(col * 8 + 7, row * 16 + 1) == 0x0000AA;
  return blue;
}

}  // namespace

TEST(SystemRun, TypedProgramIsCheckedBuiltRunAndLeftOnAKey) {
  SystemSession s;
  if (!s.begin("run")) GTEST_SKIP() << s.why();
  const std::string typed = s.artefact("typed.txt");
  s.start({}, "run.script",
          "wait 1500\n"
          "type PRINT \"start\"\nkey return\n"
          "type greet 3\nkey return\n"
          "type SUB greet (n)\nkey return\n"
          "type FOR i = 1 TO n: PRINT \"hello\"; i: NEXT i\nkey return\n"
          "type END SUB\n"
          "wait 2500\nsnap " +
              typed +
              "\nwait 800\n"
              "key f5\n"
              "wait 90000\n",
          "screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u) << "zelv opens its window";
  // zelv has read its script; the program it starts must wait for a real key.
  unlink(s.artefact("run.script").c_str());
  xwd_image shot;
  ASSERT_TRUE(s.shoot_at_snap(editor, typed, "editor", &shot));
  EXPECT_EQ(shot.width, 640u);
  EXPECT_EQ(shot.height, 400u);
  EXPECT_GT(blue_cells(shot), 700) << "the text area is drawn";

  unsigned long program = s.wait_windows(2, 60);
  ASSERT_NE(program, 0u) << "F5 builds the program and starts it in a window of its own";
  usleep(1500000);
  xwd_image output;
  EXPECT_TRUE(s.shoot(program, "program", &output));
  s.key(program, "space");
  // The program writes its page at its end (it inherits ZELV_SCREEN).
  ASSERT_TRUE(s.wait_text(s.artefact("screen.txt"), "hello", 20));
  std::vector<std::string> ran = page_lines(s.artefact("screen.txt"));
  ASSERT_GE(ran.size(), 25u);
  EXPECT_EQ(ran[0], "start");
  EXPECT_EQ(ran[1], "hello 1");
  EXPECT_EQ(ran[2], "hello 2");
  EXPECT_EQ(ran[3], "hello 3");
  EXPECT_EQ(ran[24], "Press any key to continue");

  // Back in the editor: one window again; the window manager's close ends zelv.
  for (int i = 0; i < 100 && s.windows().size() > 1; i++) usleep(100000);
  EXPECT_EQ(s.windows().size(), 1u) << "the program's window is gone";
  usleep(500000);
  s.shoot(editor, "editor-back");
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;

  std::vector<std::string> page = page_lines(typed);
  ASSERT_GE(page.size(), 25u) << read_file(typed);
  EXPECT_NE(page[1].find(" Untitled "), std::string::npos) << page[1];
  const char *lines[] = {"PRINT \"start\"", "greet 3", "SUB greet (n)", "FOR i = 1 TO n: PRINT \"hello\"; i: NEXT i",
                         "END SUB"};
  for (int i = 0; i < 5; i++) EXPECT_EQ(page_row(page, 3 + i), lines[i]);
  EXPECT_EQ(page_row(page, 22), "OK") << "the background check passed";
  EXPECT_TRUE(exists(s.install() + "/untitled")) << "the executable is built in the installation folder";
  std::vector<std::string> back = page_lines(s.artefact("screen.txt"));
  ASSERT_GE(back.size(), 25u);
  EXPECT_EQ(page_row(back, 3), "PRINT \"start\"") << "the editor's page at its end";
}

TEST(SystemRun, SyntaxErrorShowsWhileTypingAndF5DoesNothing) {
  SystemSession s;
  if (!s.begin("syntax")) GTEST_SKIP() << s.why();
  const std::string typing = s.artefact("typing.txt"), moved = s.artefact("moved.txt"), f5 = s.artefact("f5.txt");
  s.start({}, "syntax.script",
          "wait 1500\n"
          "type PRINT \"a\"\nkey return\n"
          "type PRINT (1\n"
          "wait 2500\nsnap " +
              typing +
              "\nwait 600\n"
              "key up\nwait 1500\nsnap " +
              moved +
              "\nwait 600\n"
              "key f5\nwait 4000\nsnap " +
              f5 + "\nwait 90000\n",
          "screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  ASSERT_TRUE(s.shoot_at_snap(editor, typing, "typing"));
  ASSERT_TRUE(s.shoot_at_snap(editor, f5, "after-f5"));
  size_t windows_after_f5 = s.windows().size();
  program_run run = s.close_zelv(editor);
  EXPECT_EQ(run.code, 0) << run.err;

  EXPECT_EQ(page_row(page_lines(typing), 22), "Missing ) on current line");
  EXPECT_EQ(page_row(page_lines(moved), 22), "Missing ) on line 2");
  std::vector<std::string> after = page_lines(f5);
  EXPECT_EQ(page_row(after, 22), "Missing ) on line 2") << "F5 after a failed check changes nothing";
  EXPECT_EQ(page_row(after, 4), "PRINT (1");
  EXPECT_EQ(windows_after_f5, 1u) << "no program started";
  EXPECT_FALSE(exists(s.install() + "/untitled")) << "nothing built";
}
