// Loading the program named at start: the name completed, the folder made
// absolute, the lines cleaned, and the stage of a failure kept for its box;
// then the first calls of a start with a named program through F5.
#include "editor/harness/scripted_host.h"
#include <filesystem>
#include <fstream>
#include "compiler/source/source.h"
#include "runtime/runtime.h"
#include "tests/support/file_text.h"

namespace {

// Reads back what the editor now holds, not the file. Numbering starts at 1 and an empty program
// still has one line, so it gives {""}, not an empty vector.
std::vector<std::string> lines(Editor &ed) {
  std::vector<std::string> v;
  for (int32 n = 1; n <= ed.text.linecount; n++) v.push_back(buffergetline(ed, n));
  return v;
}

class LoadTest : public EditorTest {};

TEST_F(LoadTest, NamesAreCompletedWithBas) {
  std::filesystem::create_directories("sub");
  struct Case {
    const char *given, *file, *name;
  };
  // The ending is compared without regard to case, so PROG.BAS stays as given, while any other
  // ending is kept and added to: prog.txt becomes prog.txt.bas.
  const Case cases[] = {
      {"prog", "prog.bas", "prog.bas"},
      {"PROG.BAS", "PROG.BAS", "PROG.BAS"},
      {"prog.txt", "prog.txt.bas", "prog.txt.bas"},
      {"sub/inner", "sub/inner.bas", "inner.bas"},
      {"./sub/inner.bas", "sub/inner.bas", "inner.bas"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.given);
    // The file exists under its completed name, so the load of "prog" succeeds only if the name
    // was completed first.
    write_file(c.file, "x = 1\r\n");
    loadstartprogram(ed, std::string("\x01") + c.given);
    EXPECT_EQ(ed.program.programname, c.name);
    std::string folder =
        std::filesystem::path(std::filesystem::absolute(c.file)).parent_path().lexically_normal().string();
    // The size test keeps the root folder "/" from becoming an empty path.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    EXPECT_EQ(ed.program.programpath, std::filesystem::canonical(folder).string());
    EXPECT_EQ(host.lasttitle, std::string(c.name) + " - ZELV");
    EXPECT_EQ(ed.link.editorerrorcode, 1);
  }
}

TEST_F(LoadTest, LinesAreCleaned) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Tabs fill up to the next multiple of four columns: after "a" three blanks, after "abc" one,
  // after "abcd" four. Byte 0x1a is dropped, while 0x07 and 0x0c stay. LF alone ends a line as CR
  // LF does, a final line end adds no empty line, and a last line without one is still kept.
  const Case cases[] = {
      {"a\tb\r\nabc\td\nabcd\te\n\t\t\n", {"a   b", "abc d", "abcd    e", "        "}},
      {"x\x1ay\r\nbell\x07\x0c\r\nlast", {"xy", "bell\x07\x0c", "last"}},
      {"one\r\n\r\ntwo\r\n\x1a", {"one", "", "two"}},
      {"", {""}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bytes);
    write_file("t.bas", c.bytes);
    loadstartprogram(ed, "\x01t");
    // Checked before lines() reads the text, so these are the values the load itself left.
    EXPECT_EQ(ed.text.bufferline, 1);
    EXPECT_EQ(ed.text.bufferpos, 1);
    EXPECT_EQ(lines(ed), c.lines);
    EXPECT_TRUE(compiler.sourcebuffer.empty()) << "the reader lets go of the file";
  }
}

TEST_F(LoadTest, FailuresKeepTheirStageAndTheEmptyProgram) {
  struct Case {
    const char *given;
    int32 code;
  };
  // A missing file in an existing folder leaves 2, a missing folder leaves 4.
  const Case cases[] = {{"missing", 2}, {"nofolder/x", 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.given);
    // Emptied for each case, so the check below shows that the failed load set no title.
    host.lasttitle.clear();
    EXPECT_THROW(loadstartprogram(ed, std::string("\x01") + c.given), EditorRuntimeError);
    EXPECT_EQ(ed.link.editorerrorcode, c.code);
    EXPECT_EQ(ed.program.programname, "");
    EXPECT_EQ(ed.text.linecount, 1);
    EXPECT_EQ(host.lasttitle, "");
    // Frees the editor's own file number, so nothing a failed load left open reaches the next
    // case.
    host.closefile(150);
  }
}

// From the start with "t.bas" through the check to F5, as VXMAIN calls the editor.
TEST_F(LoadTest, StartWithANamedProgramChecksItAndBuildsOnF5) {
  // With the old file gone, the size check at the end can only be met by one written during this
  // run.
  std::filesystem::remove("internal/temp/options.bin");
  write_file("t.bas", "a = 1\r\nb = 2\r\nPRINT a + b\r\n");
  Editor fresh;
  fresh.host = &host;
  fresh.link.ostag = "LNX";
  fresh.link.tempfolder = "./internal/temp/";
  for (int c : {10, 13, 26}) fresh.link.strippedchar[c] = 1;
  // Clears the layout before each call, because a leftover one could be put into the text as the
  // reformatted line.
  auto call = [&](const std::string &request) {
    fresh.link.editorrequest = request;
    fresh.link.linelayout.clear();
    fresh.link.editorerrorcode = 0;
    return editormain(fresh);
  };
  ASSERT_EQ(call("\x01t.bas"), RESULT_NEWCHECK);
  EXPECT_EQ(fresh.link.editorreply, "a = 1");
  EXPECT_EQ(host.lasttitle, "t.bas - ZELV");
  EXPECT_EQ(call("\x03"), RESULT_NEXTLINE);
  EXPECT_EQ(fresh.link.editorreply, "b = 2");
  EXPECT_EQ(call("\x03"), RESULT_NEXTLINE);
  EXPECT_EQ(fresh.link.editorreply, "PRINT a + b");
  EXPECT_EQ(call("\x03"), RESULT_ALLSENT);
  // The key is a zero byte and 0x3f. The length 2 is needed, since without it the string would end
  // at the zero byte and be empty.
  host.keys = {std::string("\0\x3f", 2)};  // F5
  ASSERT_EQ(call("\x06"), RESULT_BUILD);
  EXPECT_EQ(fresh.link.editorreply, "t");
  EXPECT_EQ(fresh.link.editorrunmode, 0);
  std::string row;
  host.pages(0, 0);
  // Columns 2 to 28 are the 27 characters of the expected text.
  for (int32 c = 2; c <= 28; c++) row += (char)host.screenchar(22, c);
  host.pages(3, 0);
  EXPECT_EQ(row, "Creating executable file...");

  std::string options = read_file("internal/temp/options.bin");
  EXPECT_EQ(options.size(), 1054u);
  std::string undo = read_file("internal/temp/undo.bin");
  // Three little-endian numbers: oldest record at 13, newest at 13, no wrap. Positions count from
  // 1, so 13 is the first byte after this header, and the whole run recorded just one state.
  EXPECT_EQ(undo.substr(0, 12), std::string("\x0d\0\0\0\x0d\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(read_file("internal/temp/autosave.bin"), "\x01");
}

// Work recovered at start keeps the named program from loading.
TEST_F(LoadTest, RecoveredWorkIsNotReplacedByTheNamedProgram) {
  recordchange(ed);  // a ring with one record of the empty program
  std::string t = "recovered";
  buffersetline(ed, 1, t);
  ed.program.textchanged = 1;
  recordchange(ed);
  write_file("t.bas", "loaded\r\n");
  struct Recovering : EditorServices {
    BoxAnswer askrecover(Editor &) override { return ANSWER_YES; }
  } services;
  // Stands for the next run: it gets the earlier work only through the files in the temp folder.
  Editor fresh;
  fresh.host = &host;
  fresh.services = &services;
  fresh.link.tempfolder = "./internal/temp/";
  fresh.link.editorrequest = "\x01t.bas";
  EXPECT_EQ(editormain(fresh), RESULT_NEWCHECK);
  EXPECT_EQ(buffergetline(fresh, 1), "recovered");
  EXPECT_EQ(fresh.program.programname, "");
  EXPECT_EQ(fresh.program.editorunsaved, 1);
  EXPECT_EQ(fresh.undo.undofirst, fresh.undo.undocurrent) << "the recovered state is the run's first record";
}

}  // namespace
