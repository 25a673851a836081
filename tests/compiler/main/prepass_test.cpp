// The pre-pass: statements of a line for the declaration scans, and $INCLUDE with
// nested files, file numbers by level, its errors and the include context.
#include <fcntl.h>
#include "main_test.h"

namespace {

// Renders a statement list as one string, each statement in brackets with its tokens one blank
// apart, so "a = 1: TYPE t" gives "[A = 1][TYPE T]". An empty list gives "", which is how a blank
// line or a comment shows up in the cases. cased picks the token text as written instead of its
// upper-case form.
std::string joined(const std::vector<PrepassStatement> &list, bool cased) {
  std::string out;
  for (const PrepassStatement &s : list) {
    std::string t;
    for (const Token &w : s.tokens) t += (t.empty() ? "" : " ") + (cased ? w.text : w.upper);
    out += "[" + t + "]";
  }
  return out;
}

}  // namespace

// Leaves the compiler just after the start of a console compile with no program line taken yet.
// Tests then feed lines to the pre-pass by hand, or name a main file and run the whole pass.
class PrepassTest : public MainTest {
 protected:
  // The road has to be chosen before compilestart, which begins the compile with these settings. A
  // test that names another consolesource does so afterwards, and the later pre-pass calls use
  // that name.
  void SetUp() override {
    MainTest::SetUp();
    compiler.linefed = 0;
    compiler.mainmodule.road = ROAD_CONSOLE;
    compilestart();
  }
  // Runs the same two steps on a single line: lineformat makes tokens of it, and prepassstatements
  // splits those into statements. No include is opened on this path.
  std::vector<PrepassStatement> statementsof(const std::string &line) {
    std::string text = line;
    SourceLine source;
    lineformat(text, source);
    return prepassstatements(source.tokens);
  }
};

TEST_F(PrepassTest, LineIntoStatements) {
  // A string literal comes out of lineformat with a comma and the length of its text, so "in v1"
  // ends in ,5 and "x:y" in ,3. The colon inside the second one must not split the statement.
  // Labels, line numbers, THEN and ELSE only separate and are not part of any statement.
  struct Case {
    std::string line, upper, cased;
  } cases[] = {
      {"10 CONST a = 1", "[CONST A = 1]", "[CONST a = 1]"},
      {"start: CONST a = 1", "[CONST A = 1]", "[CONST a = 1]"},
      {"IF x THEN CONST b = 2 ELSE DEFINT I", "[IF X][CONST B = 2][DEFINT I]", "[IF x][CONST b = 2][DEFINT I]"},
      {"start:", "[']", "[']"},  // lineformat ends a line after ":" with "'", which no scan takes
      // The words before a colon are a list: a dotted label's parts, or a statement.
      {"my.start: CONST a = 1", "[CONST A = 1]", "[CONST a = 1]"},
      {"SUB V1: PRINT \"in v1\"", "[SUB V1][PRINT \"in v1\",5]", "[SUB V1][PRINT \"in v1\",5]"},
      {"FUNCTION f (n): f = n", "[FUNCTION F ( N )][F = N]", "[FUNCTION f ( n )][f = n]"},
      {"a = 1: b$ = \"x:y\" : TYPE t", "[A = 1][B$ = \"x:y\",3][TYPE T]", "[a = 1][b$ = \"x:y\",3][TYPE t]"},
      {"", "", ""},
      {"' only a comment", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<PrepassStatement> list = statementsof(c.line);
    EXPECT_EQ(joined(list, false), c.upper);
    EXPECT_EQ(joined(list, true), c.cased);
  }
  // The literal and its length count as one token, which makes four here. The first three words
  // are also held apart from the token list.
  std::vector<PrepassStatement> list = statementsof("DECLARE DYNAMIC LIBRARY \"x\"");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].count, 4);
  EXPECT_EQ(list[0].first, "DECLARE");
  EXPECT_EQ(list[0].second, "DYNAMIC");
  EXPECT_EQ(list[0].third, "LIBRARY");
}

// Each name is looked up from the folder of the file that includes it: lib/a.bi from src, then
// b.bi from src/lib. The file number is 99 plus the level, so a.bi is read on 100 and b.bi on 101.
TEST_F(PrepassTest, NestedIncludesByLevel) {
  ASSERT_EQ(mkdir("src", 0777), 0);
  ASSERT_EQ(mkdir("src/lib", 0777), 0);
  write_file("src/main.bas", "x = 1\r\n'$INCLUDE:'lib/a.bi'\r\ny = 2\r\n");
  write_file("src/lib/a.bi", "a1 = 1\r\n'$INCLUDE:'b.bi'\r\na3 = 3\r\n");
  write_file("src/lib/b.bi", "b1 = 1\n");
  compiler.mainmodule.consolesource = "src/main.bas";
  // These two calls stand for the first two lines of main.bas, which leaves sourceline at 2. The
  // include line only opens its file; the lines in it come from nextincludeline.
  prepassprocessline("x = 1");
  prepassprocessline("'$INCLUDE:'lib/a.bi'");
  EXPECT_EQ(compiler.pass.includelevel, 1);
  EXPECT_EQ(compiler.pass.includefile[1], "src/lib/a.bi");
  EXPECT_TRUE(compilerfileisopen(100));
  std::string line;
  std::vector<std::string> seen;
  while (nextincludeline(line)) {
    // The level and context are noted before the line is processed. That is why the line including
    // b.bi is still seen at level 1, and only b1 = 1 at level 2.
    seen.push_back(line + "@" + std::to_string(compiler.pass.includelevel) + compiler.pass.includecontext);
    if (line == "b1 = 1") {
      EXPECT_TRUE(compilerfileisopen(101));
    }
    prepassprocessline(line);
    EXPECT_EQ(compiler.pass.sourceline, 2) << "included lines count as the including line";
  }
  EXPECT_EQ(compiler.pass.includelevel, 0);
  EXPECT_FALSE(compilerfileisopen(100));
  EXPECT_FALSE(compilerfileisopen(101));
  std::vector<std::string> want = {
      "a1 = 1@1 in line 1 of src/lib/a.bi included",
      "'$INCLUDE:'b.bi'@1 in line 2 of src/lib/a.bi included",
      "b1 = 1@2 in line 1 of src/lib/b.bi included (through src/lib/a.bi)",
      "a3 = 3@1 in line 3 of src/lib/a.bi included",
  };
  EXPECT_EQ(seen, want);
}

// The innermost file comes first with its line number, then the files around it from the outside
// in, with "then" before the last. Only the line number of the current level shows: at level 4 the
// 5 left at level 3 is not used.
TEST_F(PrepassTest, ContextThroughSeveralFiles) {
  compiler.pass.includelevel = 3;
  compiler.pass.includefile[1] = "a";
  compiler.pass.includefile[2] = "b";
  compiler.pass.includefile[3] = "c";
  compiler.pass.includelinenumber[3] = 5;
  EXPECT_EQ(includecontexttext(), " in line 5 of c included (through a then b)");
  compiler.pass.includelevel = 4;
  compiler.pass.includefile[4] = "d";
  compiler.pass.includelinenumber[4] = 1;
  EXPECT_EQ(includecontexttext(), " in line 1 of d included (through a, b then c)");
  compiler.pass.includelevel = 0;
}

// The folder of the main file holds no here.bi, so the name is found as written, from the current
// folder. The failed first lookup must not leave new_error set.
TEST_F(PrepassTest, IncludeFoundByBareNameSecond) {
  ASSERT_EQ(mkdir("src", 0777), 0);
  write_file("here.bi", "h = 1\n");
  compiler.mainmodule.consolesource = "src/main.bas";
  prepassprocessline("'$INCLUDE:'here.bi'");
  EXPECT_EQ(compiler.pass.includefile[1], "here.bi");
  EXPECT_EQ(new_error, 0);
}

TEST_F(PrepassTest, IncludeErrors) {
  compiler.mainmodule.consolesource = "main.bas";
  // A failed include leaves nothing behind: the level is not raised and both error marks are back
  // at 0.
  EXPECT_EQ(compileerrorof([] { prepassprocessline("'$INCLUDE:'missing.bi'"); }), "File missing.bi not found");
  EXPECT_EQ(compiler.pass.includelevel, 0);
  EXPECT_EQ(new_error, 0);
  EXPECT_EQ(compiler.pass.openfailmarker, 0);

  // A file that includes itself: 100 levels are read, the 101st fails.
  write_file("self.bi", "'$INCLUDE:'self.bi'\n");
  // prepassconsoleline also works through the included lines, which prepassprocessline does not,
  // so this one call goes down all the levels. The refusal leaves the level at 100, with file 199
  // (99 + 100) still open.
  std::string message = compileerrorof([] { prepassconsoleline("'$INCLUDE:'self.bi'"); });
  EXPECT_EQ(message, "Too many indwelling INCLUDE files");
  EXPECT_EQ(compiler.pass.includelevel, 100);
  EXPECT_TRUE(compilerfileisopen(199));
}

// Only a regular file of a known size is read: a device, a FIFO or a /proc file
// would grow the reader without end or read as empty.
TEST_F(PrepassTest, IncludeReadsOnlyRegularFilesOfBoundedSize) {
  // On Linux, /proc/self/status is reported as a regular file of size 0, just like empty.bi. Type
  // and size alone therefore cannot tell the two apart, yet one must be refused and the other
  // read.
  compiler.mainmodule.consolesource = "main.bas";
  ASSERT_EQ(mkfifo("pipe.bi", 0666), 0);
  write_file("empty.bi", "");
  // ftruncate sets the length without writing the bytes, so files of this size are made quickly. A
  // failed ASSERT in here leaves only the lambda, not the test.
  auto sized = [](const char *name, off_t size) {
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
  };
  // The limit itself is still accepted and one byte more is refused.
  sized("largest.bi", MAXINCLUDEBYTES);
  sized("huge.bi", MAXINCLUDEBYTES + 1);
  struct Case {
    std::string name, message;
  } cases[] = {
      {"/dev/zero", "File /dev/zero is not a regular file"},
      {"pipe.bi", "File pipe.bi is not a regular file"},
      {"/proc/self/status", "File /proc/self/status is not a regular file"},
      {"huge.bi", "File huge.bi too large (at most 16 MiB)"},
      {"largest.bi", ""},
      {"empty.bi", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from 6, the line must be counted as 7 whether its include works or not, so that an
    // error names the right line.
    compiler.pass.sourceline = 6;
    std::string line = "'$INCLUDE:'" + c.name + "'";
    EXPECT_EQ(compileerrorof([&] { prepassprocessline(line); }), c.message);
    EXPECT_EQ(compiler.pass.sourceline, 7);
    EXPECT_EQ(compiler.pass.includelevel, c.message.empty() ? 1 : 0);
    EXPECT_EQ(compilerfileisopen(100), c.message.empty());
    // An accepted file stays open at level 1. It is closed and the level put back so that the next
    // case opens on 100 again.
    if (c.message.empty()) compilerfileclose(100);
    compiler.pass.includelevel = 0;
    EXPECT_EQ(new_error, 0);
  }
}

// The included text of a pass is bounded in all, as each file is: four files of
// the largest size are read, a fifth is refused.
TEST_F(PrepassTest, IncludedTextIsBoundedInAll) {
  int fd = open("largest.bi", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, MAXINCLUDEBYTES), 0);
  close(fd);
  // No line of the included files is fetched, so each call nests one level deeper and the size
  // counts as soon as a file is opened. The same file counts each time: 4 x 16 MiB reaches the 64
  // MiB exactly, and the fifth would have been file 104.
  for (int i = 1; i <= 4; i++) {
    EXPECT_EQ(compileerrorof([] { prepassprocessline("'$INCLUDE:'largest.bi'"); }), "");
    EXPECT_EQ(compiler.pass.includelevel, i);
  }
  EXPECT_EQ(compileerrorof([] { prepassprocessline("'$INCLUDE:'largest.bi'"); }),
            "Included files too large (at most 64 MiB in all)");
  EXPECT_EQ(compiler.pass.includelevel, 4);
  EXPECT_FALSE(compilerfileisopen(104));
  unlink("largest.bi");
}

// The program's own file is held to the same rules as an included one.
TEST_F(PrepassTest, TheProgramFileMustBeARegularFileOfBoundedSize) {
  ASSERT_EQ(mkfifo("pipe.bas", 0666), 0);
  int fd = open("huge.bas", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, MAXINCLUDEBYTES + 1), 0);
  close(fd);
  write_file("fine.bas", "PRINT 1\r\n");
  struct Case {
    std::string path, message;
  } cases[] = {
      {"/dev/zero", "File zero is not a regular file"},
      {"pipe.bas", "File pipe.bas is not a regular file"},
      {"huge.bas", "File huge.bas too large (at most 16 MiB)"},
      {"fine.bas", ""},
  };
  // The path is set before the reset and start, which look at the file. Unlike the message for an
  // include, this one names the file without its folder: /dev/zero gives "File zero".
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    compiler.mainmodule.consolesource = c.path;
    EXPECT_EQ(compileerrorof([] {
                compilereset();
                compilestart();
              }),
              c.message);
  }
  unlink("pipe.bas");
  unlink("huge.bas");
}

TEST_F(PrepassTest, ErrorInsideIncludedFile) {
  write_file("main.bas", "a = 1\r\nb = 2\r\n'$INCLUDE:'inc.bi'\r\nc = 3\r\n");
  write_file("inc.bi", "i1 = 1\r\ni2 = 2\r\ni3 = 3\r\ni4 = 4\r\ni5 = 5 `\r\n");
  compiler.mainmodule.consolesource = "main.bas";
  // The values are placeholders for the caught error. If nothing is thrown, the empty message
  // fails the first check below.
  CompileError error("", 0, 0);
  try {
    consoleprepass();
  } catch (const CompileError &e) {
    error = e;
  }
  EXPECT_EQ(error.message, "Unexpected character on line");
  EXPECT_EQ(error.line, 3);
  EXPECT_EQ(compiler.pass.includelevel, 1);
  EXPECT_EQ(compiler.pass.includecontext, " in line 5 of inc.bi included");
  compiler.compileerrorflag = 1;
  compiler.pass.sourceline = 0;  // the report names the error's own line
  std::vector<std::string> want = {"", "Unexpected character on line in line 5 of inc.bi included",
                                   "Caused by (or after):", "LINE 3:i5 = 5 `"};
  EXPECT_EQ(compileerrorreport(error), want);
  EXPECT_EQ(compiler.compileerrorflag, 0);
}

// The report's rows stay on the screen whatever the error: the message of an
// error deep in a chain of includes is cut to four rows like the lines below
// it, and a control character of the line (CR, VT, a form feed) shows as a blank.
TEST_F(PrepassTest, ErrorReportRowsStayOnTheScreen) {
  compiler.pass.sourceline = 3;
  compiler.pass.prepassline = "PRINT \"a\rb\vc\x0c\"";
  compiler.pass.errorfragment = "x\x1b[2J";
  compiler.pass.includelevel = 100;
  compiler.pass.includecontext = " in line 1 of f100 included (through ";
  // This makes a context of more than 1200 characters, far beyond the 4 x 80 = 320 that the
  // message may take.
  for (int i = 1; i < 99; i++) compiler.pass.includecontext += "folder/f" + std::to_string(i) + ", ";
  compiler.pass.includecontext += "then f99)";
  std::vector<std::string> report = compileerrorreport(compileerrorhere("Expected expression"));
  ASSERT_EQ(report.size(), 4u);
  EXPECT_EQ(report[1].substr(0, 40), "Expected expression in line 1 of f100 in");
  EXPECT_EQ(report[1].size(), 4u * 80);
  EXPECT_EQ(report[2], "Caused by (or after):x [2J");
  EXPECT_EQ(report[3], "LINE 3:PRINT \"a b c \"");
  // The cast keeps bytes above 127 from counting as negative where char is signed.
  for (const std::string &row : report)
    for (char ch : row) EXPECT_GE((unsigned char)ch, 32) << row;
  compiler.pass.includelevel = 0;
}

TEST_F(PrepassTest, ErrorReportShowsSeparatorsAsBlanks) {
  compiler.pass.sourceline = 12;
  // CR stands between the tokens here, as in a formatted line, and has to show as a blank. With no
  // include open, the message row has no context after it.
  compiler.pass.prepassline = "CONST\rA\r=\r\"x\",1";
  compiler.pass.errorfragment = "CONST\rA";
  std::vector<std::string> want = {"", "Expected CONST name = value", "Caused by (or after):CONST A",
                                   "LINE 12:CONST A = \"x\",1"};
  EXPECT_EQ(compileerrorreport(compileerrorhere("Expected CONST name = value")), want);
}

TEST_F(PrepassTest, ConsolePrepassReadsEveryLine) {
  write_file("main.bas", "a = 1\r\n'$INCLUDE:'inc.bi'\r\nc = 3\r\nd = 4");
  write_file("inc.bi", "i1 = 1\r\ni2 = 2\r\n");
  compiler.mainmodule.consolesource = "main.bas";
  compiler.debugmode = 1;
  // The trace is open before the pass writes to it, and closed before it is read back so that all
  // of its text is in the file.
  openfragment(Fragment::Trace, "trace.txt", COMPILERFILE_OUTPUT);
  consoleprepass();
  closefragment(Fragment::Trace);
  compiler.debugmode = 0;
  EXPECT_EQ(compiler.pass.sourceline, 4);
  EXPECT_EQ(compiler.pass.includelevel, 0);
  EXPECT_EQ(compiler.pass.prepassactive, 0);
  std::string trace = read_file("trace.txt");
  // The traced statements have CR between their tokens; blanks in their place let the searches
  // below be written as plain text.
  for (auto &ch : trace)
    if (ch == '\r') ch = ' ';
  EXPECT_NE(trace.find("PP[A = 1]"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Pre-pass:INCLUDE$-ing file:'inc.bi':On line2"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Pre-pass:Feeding INCLUDE$ line:[i2 = 2]"), std::string::npos) << trace;
  EXPECT_NE(trace.find("PP[D = 4]"), std::string::npos) << trace;
}
