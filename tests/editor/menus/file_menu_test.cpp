// The File menu: Exit and the autosave marker, the save question of Exit, New
// and Open with its three answers, a window close with unsaved work, and the
// names Save and Save As offer and write.
#include "editor/harness/menu_host.h"
#include <filesystem>
#include <fstream>

namespace {

using namespace keys;

std::string filebytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

const char *const AUTOSAVE = "internal/temp/autosave.bin";
const std::string SAVEQUESTION = "Program is not saved. Save it now?";

class FileMenuTest : public MenuTest {
 public:
  void SetUp() override {
    MenuTest::SetUp();
    std::filesystem::remove("prog.bas");
    std::filesystem::remove("t.bas");
    ed.program.programpath = currentdirectory();
  }
  // Unsaved work: two lines changed since the last save.
  void unsaved(const std::string &name) {
    setlines({"abc", "def"});
    ed.program.editorunsaved = 1;
    ed.program.programname = name;
  }
  // The File menu's item chosen by its letter, then the answers; false when the program ended.
  bool file(const std::string &letter, const std::vector<std::string> &answers) {
    std::vector<std::string> k = {letter};
    k.insert(k.end(), answers.begin(), answers.end());
    script(k);
    try {
      menulistmode(ed, 1);
    } catch (const ProgramEnded &) {
      return false;
    }
    EXPECT_TRUE(mhost.keys.empty()) << "every answer was taken";
    return true;
  }
};

TEST_F(FileMenuTest, ExitWithoutChangesEmptiesTheMarkerAndEnds) {
  ASSERT_EQ(filebytes(AUTOSAVE), "\x01");
  EXPECT_FALSE(file("x", {}));
  EXPECT_TRUE(std::filesystem::exists(AUTOSAVE));
  EXPECT_EQ(std::filesystem::file_size(AUTOSAVE), 0u);
  EXPECT_FALSE(sawtext(SAVEQUESTION));
}

TEST_F(FileMenuTest, ExitWithChangesAsks) {
  struct Case {
    std::string name;
    std::vector<std::string> answers;
    bool ends;
    std::string written;  // prog.bas afterwards
  } cases[] = {
      {"prog.bas", {"c"}, false, ""},               // Cancel: the editor goes on
      {"prog.bas", {ESC}, false, ""},               // Esc is Cancel
      {"", {"y", ESC}, false, ""},                  // untitled: Save As cancelled abandons Exit
      {"prog.bas", {"n"}, true, ""},                // No: ends without saving
      {"prog.bas", {"y"}, true, "abc\r\ndef\r\n"},  // Yes: saved to its file, then ends
  };
  for (const Case &c : cases) {
    std::filesystem::remove("prog.bas");
    mhost.seen.clear();
    unsaved(c.name);
    std::string marker = filebytes(AUTOSAVE);
    EXPECT_EQ(file("x", c.answers), !c.ends) << c.answers[0];
    EXPECT_TRUE(sawtext(SAVEQUESTION));
    EXPECT_EQ(filebytes("prog.bas"), c.written) << c.answers[0];
    EXPECT_EQ(buffergetline(ed, 1), "abc");
    EXPECT_EQ(ed.text.linecount, 2);
    if (!c.ends) EXPECT_EQ(filebytes(AUTOSAVE), marker) << "the marker stays while the editor runs";
    else EXPECT_EQ(filebytes(AUTOSAVE), "");
  }
}

// Yes, and the save fails: the run-time error ends the call, and Exit does not go on.
TEST_F(FileMenuTest, ExitWhoseSaveFailsKeepsTheWorkAndTheMarker) {
  unsaved("prog.bas");
  ed.program.programpath = "./no-such-folder";
  script({"x", "y"});
  EXPECT_THROW(menulistmode(ed, 1), EditorRuntimeError);
  EXPECT_EQ(filebytes(AUTOSAVE), "\x01");
  EXPECT_EQ(buffergetline(ed, 1), "abc");
  EXPECT_EQ(ed.program.editorunsaved, 1);
}

TEST_F(FileMenuTest, WindowCloseWithUnsavedWorkAsksAndCancelKeepsTheEditor) {
  unsaved("prog.bas");
  mhost.closeatinkey = mhost.inkeys + 1;
  script({"", "c"});
  EXPECT_THROW(call(), WaitedTooLong);  // still running, waiting for keys
  EXPECT_TRUE(sawtext(SAVEQUESTION));
  EXPECT_EQ(buffergetline(ed, 1), "abc");
  EXPECT_EQ(ed.program.editorunsaved, 1);
  EXPECT_FALSE(std::filesystem::exists("prog.bas"));
}

// Closes that keep coming once the keys are used up: where nobody can answer
// (a headless run whose script is used up) the editor ends at the question
// without saving and keeps the marker for the next start's recovery; where a
// person can, each close cancels the question and the editor runs on.
class EndlessClosesTest : public FileMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EndlessClosesTest, AtTheSaveQuestionEndOnlyWhereNobodyCanAnswer) {
  const bool nobody = GetParam();
  unsaved("prog.bas");
  mhost.nobody = nobody;
  mhost.closeafterwaits = 0;
  script({});
  bool ended = false;
  try {
    ended = !call();
  } catch (const WaitedTooLong &) {
  }
  EXPECT_EQ(ended, nobody);
  EXPECT_TRUE(sawtext(SAVEQUESTION));
  EXPECT_EQ(filebytes(AUTOSAVE), "\x01");
  EXPECT_FALSE(std::filesystem::exists("prog.bas"));
}

INSTANTIATE_TEST_SUITE_P(FileMenu, EndlessClosesTest, ::testing::Bool());

TEST_F(FileMenuTest, NewAsksOnlyAboutUnsavedWork) {
  // Without changes: one empty line, untitled, a new check at the pass end.
  setlines({"abc"});
  ed.program.editorunsaved = 0;
  ed.program.programname = "prog.bas";
  ed.view.cursorx = ed.view.cursory = 1;
  EXPECT_TRUE(file("n", {}));
  EXPECT_FALSE(sawtext(SAVEQUESTION));
  EXPECT_EQ(ed.text.linecount, 1);
  EXPECT_EQ(buffergetline(ed, 1), "");
  EXPECT_EQ(ed.program.programname, "");
  EXPECT_EQ(mhost.lasttitle, "ZELV");
  EXPECT_EQ(ed.program.editorunsaved, -1);
  EXPECT_EQ(ed.program.textchanged, 1);
  EXPECT_EQ(ed.undo.undofirst, 0);
  // With changes: No drops them, Cancel keeps them.
  unsaved("prog.bas");
  EXPECT_TRUE(file("n", {"n"}));
  EXPECT_EQ(buffergetline(ed, 1), "");
  EXPECT_FALSE(std::filesystem::exists("prog.bas"));
  unsaved("prog.bas");
  ed.program.textchanged = 0;
  EXPECT_TRUE(file("n", {"c"}));
  EXPECT_EQ(buffergetline(ed, 1), "abc");
  EXPECT_EQ(ed.program.programname, "prog.bas");
  EXPECT_EQ(ed.program.textchanged, 0);
}

TEST_F(FileMenuTest, OpenSavesANamedProgramFirstAndCancelChangesNothing) {
  unsaved("prog.bas");
  ed.program.textchanged = 0;
  mhost.seen.clear();
  EXPECT_TRUE(file("o", {"y", ESC}));
  EXPECT_EQ(filebytes("prog.bas"), "abc\r\ndef\r\n");
  EXPECT_TRUE(sawtext(" Open "));
  EXPECT_EQ(ed.program.textchanged, 0) << "a cancelled Open starts no check";
  EXPECT_EQ(buffergetline(ed, 1), "abc");
  // Opening the file: a new program, reformatted from line 1.
  {
    std::ofstream f("t.bas", std::ios::binary);
    f << "x = 1\r\n";
  }
  ed.program.editorunsaved = 0;
  EXPECT_TRUE(file("o", {"t", ENTER}));
  EXPECT_EQ(buffergetline(ed, 1), "x = 1");
  EXPECT_EQ(ed.program.programname, "t.bas");
  EXPECT_EQ(ed.program.editorunsaved, -1);
  EXPECT_EQ(ed.program.textchanged, 1);
  EXPECT_EQ(ed.program.pendingguard, 2);
}

TEST_F(FileMenuTest, SaveAndSaveAsOfferTheRightName) {
  // Untitled, in instance 2: Save opens Save As with untitled(2).bas.
  ed.link.instancesuffix = "(2)";
  ed.program.programname.clear();
  EXPECT_TRUE(file("s", {ESC}));
  EXPECT_TRUE(sawtext(" Save As "));
  EXPECT_TRUE(sawtext("untitled(2).bas"));
  // Named: Save As offers the name; Save writes it with no question.
  setlines({"abc", "def"});
  ed.program.programname = "prog.bas";
  mhost.seen.clear();
  EXPECT_TRUE(file("a", {ESC}));
  EXPECT_TRUE(sawtext("prog.bas"));
  EXPECT_FALSE(std::filesystem::exists("prog.bas"));
  ed.program.editorunsaved = 1;
  EXPECT_TRUE(file("s", {}));
  EXPECT_EQ(filebytes("prog.bas"), "abc\r\ndef\r\n");
  EXPECT_EQ(ed.program.editorunsaved, 0);
  // Save As with a typed name: written, and the program takes the name.
  std::vector<std::string> typed(8, "\b");
  typed.insert(typed.end(), {"t", ENTER});
  EXPECT_TRUE(file("a", typed));
  EXPECT_EQ(filebytes("t.bas"), "abc\r\ndef\r\n");
  EXPECT_EQ(ed.program.programname, "t.bas");
  EXPECT_EQ(mhost.lasttitle, "t.bas - ZELV");
}

}  // namespace
