// The Open and Save As dialogs on a scratch tree: typed names, folders typed
// or chosen, the loaded lines, the saved bytes, the overwrite question and
// failures that leave the program and the files as they were.
#include <sys/stat.h>
#include <filesystem>
#include <iterator>
#include <csignal>
#include <sys/resource.h>
#include <fstream>
#include <sstream>
#include "editor/harness/dialog_test.h"

namespace {

using namespace keys;

class FileDialogTest : public DialogTest {
 protected:
  std::string dir;
  void SetUp() override {
    DialogTest::SetUp();
    dir = ed.program.startdirectory + "/work";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/it's $(echo x) a");
    ed.program.programpath = dir;
  }
  void write(const std::string &name, const std::string &bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  std::string read(const std::string &name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> lines() {
    std::vector<std::string> v;
    for (int32 n = 1; n <= ed.text.linecount; n++) v.push_back(buffergetline(ed, n));
    return v;
  }
  static std::vector<std::string> typing(const std::string &text, std::vector<std::string> after = {}) {
    std::vector<std::string> k;
    for (char c : text) k.push_back(std::string(1, c));
    k.insert(k.end(), after.begin(), after.end());
    return k;
  }
  int32 errorof(const std::function<void()> &f) {
    try {
      f();
    } catch (const EditorRuntimeError &e) {
      return e.err;
    }
    return 0;
  }
};

// A folder too long for the Path line is cut at its start behind three small
// dots, which are line drawing; the folder's own characters are text.
TEST_F(FileDialogTest, ALongFolderIsCutBehindLineDrawingDots) {
  DialogPanel panel;
  panel.x = 4, panel.y = 3, panel.w = 30;
  drawfolderline(ed, panel, "/a/" + std::string(40, '\xfa'));
  ASSERT_EQ(rowtext(7, 6, 15), "Path: \xfa\xfa\xfa\xfa");
  std::string marks;
  for (int32 column = 11; column <= 15; column++) marks += host.screenlinedrawing(7, column) ? '1' : '0';
  EXPECT_EQ(marks, "01110");
  drawfolderline(ed, panel, "/a");
  EXPECT_EQ(host.screenlinedrawing(7, 12), 0) << "a short folder is text";
}

TEST_F(FileDialogTest, OpenLoadsATypedName) {
  write("prog.bas", "\tX\r\nab\tX");
  ed.view.cursory = 5, ed.view.viewy = 3, ed.view.selecting = 1;
  script(typing("prog", {ENTER}));
  EXPECT_EQ(opendialog(ed), DIALOG_DONE);
  EXPECT_EQ(lines(), (std::vector<std::string>{"    X", "ab  X"}));
  EXPECT_EQ(host.lasttitle, "prog.bas - ZELV");
  EXPECT_EQ(ed.program.programname, "prog.bas");
  EXPECT_EQ(ed.program.programpath, dir);
  EXPECT_EQ(ed.view.cursory + ed.view.viewy + ed.view.cursorx + ed.view.viewx, 4);
  EXPECT_EQ(ed.view.selecting, 0);
  EXPECT_EQ(ed.link.editorerrorcode, 1);
}

TEST_F(FileDialogTest, OpenMovesThroughTypedFoldersWithOddNames) {
  std::string odd = dir + "/it's $(echo x) a";
  std::ofstream(odd + "/q.bas") << "PRINT 1\r\n";
  // Into the folder, up with "..", back in, then load from it.
  // Each typed folder ends with Enter.
  std::vector<std::string> k;
  // A folder part without a leading "." is taken from the start folder.
  for (const std::string &step :
       {std::string("./it's $(echo x) a/"), std::string(".."), std::string("work/it's $(echo x) a/")})
    for (const std::string &s : typing(step, {ENTER})) k.push_back(s);
  for (const std::string &s : typing("q", {ENTER})) k.push_back(s);
  script(k);
  EXPECT_EQ(errorof([&] { EXPECT_EQ(opendialog(ed), DIALOG_DONE); }), 0) << ed.link.editorerrorcode;
  EXPECT_EQ(ed.program.programpath, odd);
  EXPECT_EQ(ed.program.programname, "q.bas");
  EXPECT_EQ(lines(), (std::vector<std::string>{"PRINT 1"}));
}

TEST_F(FileDialogTest, OpenCopiesTheChosenFileName) {
  write("only.bas", "x");
  script({TAB, DOWN, ENTER});
  EXPECT_EQ(opendialog(ed), DIALOG_DONE);
  EXPECT_EQ(ed.program.programname, "only.bas");
}

TEST_F(FileDialogTest, TheFolderListLeadsUpWithDotDot) {
  // ".." is the Paths list's first entry; Enter on it moves to the parent.
  std::ofstream(ed.program.startdirectory + "/top.bas") << "up\r\n";
  script({TAB, TAB, DOWN, ENTER, SHIFTTAB, SHIFTTAB, "t", "o", "p", ENTER});
  EXPECT_EQ(opendialog(ed), DIALOG_DONE);
  EXPECT_EQ(ed.program.programpath, ed.program.startdirectory);
  EXPECT_EQ(lines(), (std::vector<std::string>{"up"}));

  ed.program.programpath = dir;
  dialogtextreset();
  script({TAB, DOWN, ENTER, SHIFTTAB, "s", ENTER});
  EXPECT_EQ(saveasdialog(ed, ""), DIALOG_DONE);
  EXPECT_EQ(ed.program.programpath, ed.program.startdirectory);
  EXPECT_TRUE(std::filesystem::exists(ed.program.startdirectory + "/s.bas"));
}

TEST_F(FileDialogTest, OpenCancelAndFailureLeaveTheProgram) {
  setlines({"keep"});
  ed.program.programname = "old.bas";
  for (auto &k : std::vector<std::vector<std::string>>{{ESC}, {alt('C')}, {TAB, TAB, TAB, TAB, ENTER}}) {
    dialogtextreset();
    host.flags = k.size() == 1 && k[0].size() == 2 ? 8 : 0;  // Alt held for Alt+C
    script(k);
    EXPECT_EQ(opendialog(ed), DIALOG_CANCELLED);
  }
  host.flags = 0;
  struct Case {
    std::string typed;
    int32 code;
  } fails[] = {{"missing", 2}, {"nowhere/x", 4}};
  for (auto &c : fails) {
    dialogtextreset();
    script(typing(c.typed, {ENTER}));
    EXPECT_NE(errorof([&] { opendialog(ed); }), 0) << c.typed;
    EXPECT_EQ(ed.link.editorerrorcode, c.code) << c.typed;
    ed.link.editorerrorcode = 1;
  }
  EXPECT_EQ(lines(), (std::vector<std::string>{"keep"}));
  EXPECT_EQ(ed.program.programname, "old.bas");
  EXPECT_EQ(ed.program.programpath, dir);
}

TEST_F(FileDialogTest, SaveAsWritesOneCrLfPerLine) {
  setlines({"a", "", "b", ""});
  ed.program.editorunsaved = 1;
  script(typing("t", {ENTER}));
  EXPECT_EQ(saveasdialog(ed, ""), DIALOG_DONE);
  EXPECT_EQ(read("t.bas"), "a\r\n\r\nb\r\n\r\n");
  EXPECT_EQ(ed.program.programname, "t.bas");
  EXPECT_EQ(ed.program.programpath, dir);
  EXPECT_EQ(host.lasttitle, "t.bas - ZELV");
  EXPECT_EQ(ed.program.editorunsaved, 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/t.bas.tmp"));

  // The proposed name is taken as it stands; a name in a typed folder saves there.
  setlines({""});
  struct Case {
    std::string proposed, typed, file, bytes;
  } cases[] = {
      {"Keep.BAS", "", "Keep.BAS", "\r\n"},
      {"", "notes.txt", "notes.txt.bas", "\r\n"},
      {"", "./it's $(echo x) a/in", "it's $(echo x) a/in.bas", "\r\n"},
  };
  for (auto &c : cases) {
    dialogtextreset();
    script(typing(c.typed, {ENTER}));
    EXPECT_EQ(errorof([&] { EXPECT_EQ(saveasdialog(ed, c.proposed), DIALOG_DONE) << c.file; }), 0)
        << ed.link.editorerrorcode << c.file;
    EXPECT_EQ(read(c.file), c.bytes) << c.file;
  }
  EXPECT_EQ(ed.program.programpath, dir + "/it's $(echo x) a");
}

TEST_F(FileDialogTest, SaveAsAsksBeforeReplacingAFileWithContent) {
  setlines({"new"});
  struct Case {
    std::string before, answer;
    DialogEnd result;
    std::string after;
  } cases[] = {
      {"old", "n", DIALOG_CANCELLED, "old"},
      {"old", "y", DIALOG_DONE, "new\r\n"},
      {"", "", DIALOG_DONE, "new\r\n"},  // an empty file is replaced without a question
  };
  for (auto &c : cases) {
    dialogtextreset();
    write("t.bas", c.before);
    ed.program.programname = "was.bas";
    std::vector<std::string> k{ENTER};
    if (!c.answer.empty()) k.push_back(c.answer);
    script(k);
    EXPECT_EQ(saveasdialog(ed, "t"), c.result) << c.answer;
    EXPECT_EQ(read("t.bas"), c.after) << c.answer;
    EXPECT_EQ(ed.program.programname, c.result == DIALOG_CANCELLED ? "was.bas" : "t.bas");
  }
}

TEST_F(FileDialogTest, AFailedSaveKeepsTheOldFileAndTheName) {
  setlines({"new"});
  write("t.bas", "old");
  // The write stops after two bytes (a full disk; root is not stopped by permissions).
  signal(SIGXFSZ, SIG_IGN);
  rlimit was;
  getrlimit(RLIMIT_FSIZE, &was);
  rlimit tiny = was;
  tiny.rlim_cur = 2;
  setrlimit(RLIMIT_FSIZE, &tiny);
  ed.program.programname = "was.bas";
  script({ENTER, "y"});
  int32 code = errorof([&] { saveasdialog(ed, "t.bas"); });
  setrlimit(RLIMIT_FSIZE, &was);
  EXPECT_NE(code, 0);
  EXPECT_EQ(read("t.bas"), "old");
  EXPECT_EQ(ed.program.programname, "was.bas");
  EXPECT_NE(host.lasttitle, "t.bas - ZELV");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);  // t.bas and the fixture's folder
}

// The file written beside the target is a new one: a file of the user's that has the
// name an earlier save might have used is left alone, and the target keeps its mode.
TEST_F(FileDialogTest, SavingLeavesOtherFilesAndThePermissionsAlone) {
  setlines({"new"});
  write("t.bas", "old");
  write("t.bas.tmp", "mine");
  std::filesystem::permissions(dir + "/t.bas", std::filesystem::perms(0640));
  saveprogramfile(ed, dir + "/t.bas");
  EXPECT_EQ(read("t.bas"), "new\r\n");
  EXPECT_EQ(read("t.bas.tmp"), "mine");
  EXPECT_EQ((int)std::filesystem::status(dir + "/t.bas").permissions() & 0777, 0640);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 3);  // and the fixture's folder
}

}  // namespace
