// The File and Search menus driven by their keys in the real window: Save As
// through its dialog, Exit, the program loaded again from the command line and
// an edit undone; Find, Change All and the SUBs list on a loaded program.
#include <gtest/gtest.h>
#include <fstream>
#include <unistd.h>
#include "system_session.h"
#include "tests/support/file_text.h"

namespace {

// The one program both tests use: typed as keys, written as a file and compared with the screen.
// The assertions on cursor positions and on the saved bytes depend on its exact text and line
// order.
const char *const demo_lines[] = {"PRINT \"start\"", "greet 3", "SUB greet (n)",
                                  "FOR i = 1 TO n: PRINT \"hello\"; i: NEXT i", "END SUB"};

// Return is pressed between lines and not after the last one, so the editor holds five lines with
// no empty sixth, which the byte comparison of the saved file relies on.
std::string typing_the_demo() {
  std::string s;
  for (const char *line : demo_lines) s += std::string(s.empty() ? "" : "key return\n") + "type " + line + "\n";
  return s;
}

// Script lines that press one key several times in a row; zero times gives an empty string.
std::string keys(const std::string &key, int times) {
  std::string s;
  for (int i = 0; i < times; i++) s += "key " + key + "\n";
  return s;
}

void expect_demo(const std::vector<std::string> &page, int first_row = 3) {
  for (int i = 0; i < 5; i++) EXPECT_EQ(page_row(page, first_row + i), demo_lines[i]) << "line " << i + 1;
}

}  // namespace

// Two runs share one session: the first types the program, saves it and leaves by the menu, the
// second loads the file that the first one wrote. A failed save therefore also shows up as
// failures in the second half.
TEST(SystemFiles, SaveAsExitLoadAgainAndUndo) {
  SystemSession s;
  if (!s.begin("files")) GTEST_SKIP() << s.why();
  const std::string dialog = s.artefact("save-as.txt"), saved = s.artefact("saved.txt");
  // The twelve backspaces empty the name field before demo is typed. No extension is typed, so the
  // demo.bas checked below comes from zelv. Each snap is followed by a wait that holds the screen
  // still while the window is photographed.
  s.start({}, "save.script",
          "wait 1500\n" + typing_the_demo() +
              "wait 1500\n"
              "key alt+f\nwait 300\nkey a\nwait 600\n" +
              keys("backspace", 12) + "type demo\nwait 300\nsnap " + dialog + "\nwait 600\n" +
              "key return\nwait 1000\nsnap " + saved +
              "\nwait 600\n"
              "key alt+f\nwait 300\nkey x\nwait 3000\n",
          "save-screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  EXPECT_TRUE(s.shoot_at_snap(editor, dialog, "save-as"));
  EXPECT_TRUE(s.shoot_at_snap(editor, saved, "saved"));
  // The script itself chooses Exit, so the test only waits for the process to end instead of
  // closing the window. The program has just been saved, and the script has no key ready for a
  // question about unsaved work.
  program_run run = s.finish(30);
  EXPECT_EQ(run.code, 0) << "Exit ends zelv\n" << run.err;
  std::string asked = read_file(dialog);
  EXPECT_NE(asked.find(" Save As "), std::string::npos) << asked;
  // The three escaped bytes are the UTF-8 form of the vertical line that borders the field. The
  // space after demo shows that nothing of the earlier name is left behind it.
  EXPECT_NE(asked.find("File Name: \xe2\x94\x82 demo "), std::string::npos) << asked;
  EXPECT_NE(page_lines(saved)[1].find(" demo.bas "), std::string::npos) << "the title names the file";
  // Saved in the folder zelv was started from, and loaded from there again.
  EXPECT_EQ(read_file(s.startfolder() + "/demo.bas"),
            "PRINT \"start\"\r\ngreet 3\r\nSUB greet (n)\r\nFOR i = 1 TO n: PRINT \"hello\"; i: NEXT i\r\nEND SUB\r\n");

  const std::string loaded = s.artefact("loaded.txt"), edited = s.artefact("edited.txt"),
                    undone = s.artefact("undone.txt");
  s.start({"demo.bas"}, "load.script",
          // The check's "OK" on the status row: the program is loaded and checked.
          "until \xe2\x94\x82OK\nsnap " + loaded +
              "\nwait 600\n"
              "type X\nwait 1500\nsnap " +
              edited +
              "\nwait 600\n"
              "key ctrl+z\nwait 1500\nsnap " +
              undone +
              "\nwait 600\n"
              // An undone edit is still a change: Exit asks, N leaves the file.
              "key alt+f\nwait 300\nkey x\nwait 800\nkey n\nwait 2000\n",
          "load-screen.txt");
  editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  EXPECT_TRUE(s.shoot_at_snap(editor, loaded, "loaded"));
  // The edited state gets no window shot; its text page alone is compared further down.
  EXPECT_TRUE(s.shoot_at_snap(editor, undone, "undone"));
  run = s.finish(30);
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> page = page_lines(loaded);
  ASSERT_GE(page.size(), 25u);
  EXPECT_NE(page[1].find(" demo.bas "), std::string::npos) << page[1];
  expect_demo(page);
  EXPECT_EQ(page_row(page, 22), "OK");
  EXPECT_EQ(page_row(page_lines(edited), 3), "XPRINT \"start\"");
  expect_demo(page_lines(undone));
}

// One long script carries state from step to step: the word found becomes the default of the
// Change dialog, the change makes the program unsaved, and that in turn brings up the question at
// Exit. Inserting or reordering steps alters what the later snaps show.
TEST(SystemFiles, FindChangeAllAndTheSubsList) {
  SystemSession s;
  if (!s.begin("search")) GTEST_SKIP() << s.why();
  {
    // The inner block closes the stream, and so flushes the file, before zelv starts and reads it.
    // Binary mode writes the CR LF pairs unchanged.
    std::ofstream demo(s.install() + "/demo.bas", std::ios::binary);
    for (const char *line : demo_lines) demo << line << "\r\n";
  }
  const std::string found = s.artefact("found.txt"), change = s.artefact("change.txt"),
                    complete = s.artefact("complete.txt"), subs = s.artefact("subs.txt"),
                    jumped = s.artefact("jumped.txt"), question = s.artefact("question.txt");
  // In the Change dialog only the second field is typed, reached with alt+t, since the first
  // already holds hello. Alt+c then changes all matches. In the F2 list one key down moves from
  // the first entry to greet.
  s.start({"demo.bas"}, "search.script",
          "wait 2000\n"
          "key alt+s\nwait 300\nkey f\nwait 500\ntype hello\nkey return\nwait 800\nsnap " +
              found +
              "\nwait 400\n"
              "key alt+s\nwait 300\nkey c\nwait 500\nkey alt+t\ntype hi\nwait 300\nsnap " +
              change +
              "\nwait 600\n"
              "key alt+c\nwait 800\nsnap " +
              complete +
              "\nwait 600\nkey return\nwait 600\n"
              "key f2\nwait 600\nsnap " +
              subs +
              "\nwait 600\n"
              "key down\nkey return\nwait 800\nsnap " +
              jumped +
              "\nwait 600\n"
              "key alt+f\nwait 300\nkey x\nwait 800\nsnap " +
              question + "\nwait 600\nkey n\nwait 2000\n",
          "screen.txt");
  unsigned long editor = s.wait_windows(1, 20);
  ASSERT_NE(editor, 0u);
  EXPECT_TRUE(s.shoot_at_snap(editor, change, "change"));
  EXPECT_TRUE(s.shoot_at_snap(editor, complete, "change-complete"));
  EXPECT_TRUE(s.shoot_at_snap(editor, subs, "subs"));
  EXPECT_TRUE(s.shoot_at_snap(editor, jumped, "jumped"));
  program_run run = s.finish(30);
  EXPECT_EQ(run.code, 0) << run.err;

  std::vector<std::string> page = page_lines(found);
  ASSERT_GE(page.size(), 25u);
  EXPECT_NE(page[24].find("4:24"), std::string::npos) << "Find puts the cursor on the match: " << page[24];
  std::string dialog = read_file(change);
  EXPECT_NE(dialog.find(" Change "), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("Find What: \xe2\x94\x82 hello "), std::string::npos) << "the last find's text\n" << dialog;
  EXPECT_NE(dialog.find("Change To: \xe2\x94\x82 hi "), std::string::npos) << dialog;
  EXPECT_NE(read_file(complete).find("Change Complete"), std::string::npos) << read_file(complete);
  std::string list = read_file(subs);
  EXPECT_NE(list.find("Program Items"), std::string::npos) << list;
  EXPECT_NE(list.find("greet                SUB  (n)"), std::string::npos) << list;
  page = page_lines(jumped);
  ASSERT_GE(page.size(), 25u);
  EXPECT_EQ(page_row(page, 3), "SUB greet (n)") << "Edit puts the SUB's line on top";
  EXPECT_EQ(page_row(page, 4), "FOR i = 1 TO n: PRINT \"hi\"; i: NEXT i") << "Change All changed the text";
  EXPECT_NE(page[24].find("3:1"), std::string::npos) << page[24];
  EXPECT_NE(read_file(question).find("Program is not saved. Save it now?"), std::string::npos);
  // The changed text was seen on screen above, so finding the old word on disk proves that the
  // change stayed in the editor's memory.
  EXPECT_NE(read_file(s.install() + "/demo.bas").find("\"hello\""), std::string::npos)
      << "No leaves the file as it was";
}
