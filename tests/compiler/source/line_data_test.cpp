// lineformat's DATA statements and continuation lines (editor, console source and
// included files).
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "compile_start.h"
#include "compiler/compile.h"
#include "support/temp_path.h"
#include "tests/support/file_text.h"

namespace {

// Each test formats whole lines with lineformat and checks both its return value and what it
// leaves in the global compiler state. The DATA tests go through dataline, which attaches the
// DataBytes fragment to an emptied file, formats one line, closes the fragment and reads the file
// back. The continuation tests supply further lines from a callback, the source buffer or an open
// include file. All tests share that state, so each starts with startcompile and puts back the
// mode switches it sets.
std::string tempfile(const std::string &name) { return test_temp_path(name); }

void writefile(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The bytes that one line leaves in a fresh DATA file, and its element list.
struct DataResult {
  // The list stays empty when lineformat raises an error, because the assignment from its result
  // is never reached.
  std::string bytes, list, error;
  int32 count;
};

DataResult dataline(const std::string &text, int32 prepass = 0) {
  std::string path = tempfile("data.bin");
  // Every call uses the same path, so the file is emptied first to keep an earlier row's bytes out
  // of this result.
  writefile(path, "");
  closefragment(Fragment::DataBytes);
  EXPECT_TRUE(openfragment(Fragment::DataBytes, path, COMPILERFILE_BINARY));
  compiler.pass.prepassactive = prepass;
  compiler.pass.databytecount = 0;
  DataResult r;
  // lineformat rewrites its argument, so it gets a copy of the const text.
  std::string line = text;
  r.error = compileerrorof([&] { r.list = lineformat(line); });
  // Closed before the read below, so that the file holds everything the line wrote.
  closefragment(Fragment::DataBytes);
  r.bytes = read_file(path);
  r.count = compiler.pass.databytecount;
  return r;
}

TEST(LineFormatData, Bytes) {
  startcompile();
  struct {
    // The file gets a comma after every item, while the list codes the items without the last
    // comma: "DATA 1, 2" writes "1,2," but lists 13 C2 23, which is 1, comma, 2. Two DATA
    // statements on one line add to the same bytes.
    std::string line, bytes, list;
  } rows[] = {
      {"DATA 1, 2", "1,2,", "DATA\r_13C223"},
      {"data \"a,b\", x", "\"a,b\",x,", "DATA\r_2216C22622C287"},
      {"DATA \"open end  ", "\"open end\",", ""},
      {"DATA , ,", ",,,", "DATA\r_C2C2"},
      {"DATA", ",", "DATA"},
      {"DATA a\"b", "a\"b,", "DATA\r_162226"},
      {"DATA  Mixed Case ,\t\\q\xe9", "Mixed Case,\\q\xe9,", ""},
      {"DATA 1 : PRINT 2", "1,", "DATA\r_13\r:\rPRINT\r2"},
      {"x = 1: DATA 7: DATA 8", "7,8,", "x\r=\r1\r:\rDATA\r_73\r:\rDATA\r_83"},
      {"DATA\t1", "1,", "DATA\r_13"},
      {"DATA\"q\",x", "\"q\",x,", ""},
      {"DATA,1", ",1,", ""},
      // The word with a suffix, a bracket, a period or "=" names a variable.
      {"data$ = \"xy\"", "", "data$\r=\r\"xy\",2"},
      {"PRINT LEN(data$)", "", "PRINT\rLEN\r(\rdata$\r)"},
      {"Data% = 1: data&(2) = 3", "", "Data%\r=\r1\r:\rdata&\r(\r2\r)\r=\r3"},
      {"data.count = 2", "", "data\r.\rcount\r=\r2"},
      {"DATA=5", "", "DATA\r=\r5"},
      {"my.data = 1", "", "my\r.\rdata\r=\r1"},
      {"later.data: DATA 4", "4,", "later\r.\rdata\r:\rDATA\r_43"},
  };
  for (auto &r : rows) {
    DataResult d = dataline(r.line);
    EXPECT_EQ(d.error, "") << r.line;
    EXPECT_EQ(d.bytes, r.bytes) << r.line;
    EXPECT_EQ(d.count, (int32)r.bytes.size()) << r.line;
    // An empty list in a row means that the list is not compared, not that it should be empty.
    if (!r.list.empty()) {
      EXPECT_EQ(d.list, r.list) << r.line;
    }
  }
  // The hex text codes the low four bits of each byte first.
  DataResult d = dataline("DATA \"open end  ");
  // Trailing blanks are dropped and the missing quote is added before coding: 22 is the quote, F6
  // is "o" (6F), 07 is "p" (70), and the last 22 is the added quote.
  EXPECT_EQ(d.list, "DATA\r_22F60756E60256E64622");
}

TEST(LineFormatData, PrepassAndErrors) {
  startcompile();
  // In the prepass the statement is recognised but stores nothing, so the list has no coded
  // element after DATA.
  DataResult d = dataline("DATA 1, 2", 1);
  EXPECT_EQ(d.bytes, "");
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.list, "DATA");
  d = dataline("DATA 5: DATA \"a\" b");
  EXPECT_EQ(d.error, "Expected , after quoted string in DATA statement");
  EXPECT_EQ(d.bytes, "5,");  // the earlier statement is written, the failed one is not
  EXPECT_EQ(d.count, 2);
}

std::vector<std::string> editorlines;
// Hands out the queued lines from the front; an empty string tells lineformat that there is no
// further line.
std::string fedcontinuation() {
  if (editorlines.empty()) return "";
  std::string line = editorlines.front();
  editorlines.erase(editorlines.begin());
  return line;
}

TEST(LineFormatContinuation, Editor) {
  startcompile();
  compiler.linefed = 1;
  compilesetcontinuation(fedcontinuation);
  compiler.pass.sourceline = 10;
  editorlines = {"b, _", "c"};
  // Stale text, so that the check below proves that a continued line clears the layout.
  compiler.line.layout.assign("old");
  std::string line = "PRINT a, _";
  EXPECT_EQ(lineformat(line), "PRINT\ra\r,\rb\r,\rc");
  EXPECT_EQ(compiler.line.continued, 1);
  EXPECT_EQ(compiler.line.layout.text(), "");
  // One is added for each line fetched: 10 plus "b, _" and "c" gives 12.
  EXPECT_EQ(compiler.pass.sourceline, 12);
  // The argument ends up holding the scan text of the last line fetched, not of the joined line.
  EXPECT_EQ(line, "C  ");
  // No further line: the list ends without the underscore.
  editorlines.clear();
  line = "x = 1 + _";
  EXPECT_EQ(lineformat(line), "x\r=\r1\r+");
  EXPECT_EQ(compiler.pass.sourceline, 12);
  line = "x = 1";
  lineformat(line);
  // The flag is set anew by each call, so a line without an underscore clears it.
  EXPECT_EQ(compiler.line.continued, 0);
  compiler.linefed = 0;
  compilesetcontinuation(nullptr);
}

TEST(LineFormatContinuation, ConsoleSource) {
  startcompile();
  compiler.sourcebuffer = "second _\r\nthird\r\n";
  // Positions in the buffer count from 1.
  compiler.sourcepos = 1;
  compiler.pass.sourceline = 1;
  std::string line = "first_";
  EXPECT_EQ(lineformat(line), "first\rsecond\rthird");
  EXPECT_EQ(compiler.pass.sourceline, 3);
  // A lone carriage return marks the end of the buffer; the failed fetch for "last _" then leaves
  // the line number at 3.
  EXPECT_EQ(nextsourceline(), "\r");
  line = "last _";
  EXPECT_EQ(lineformat(line), "last");
  EXPECT_EQ(compiler.pass.sourceline, 3);
}

TEST(LineFormatContinuation, IncludeFile) {
  startcompile();
  std::string path = tempfile("inc.bi");
  writefile(path, "  2, _\r\n3\r\nnext\r\n");
  compiler.pass.includelevel = 1;
  compiler.pass.includelinenumber[1] = 4;
  compiler.pass.sourceline = 9;
  ASSERT_TRUE(compilerfileopen(100, path, COMPILERFILE_INPUT));
  std::string line = "DIM a(1, _";
  EXPECT_EQ(lineformat(line), "DIM\ra\r(\r1\r,\r2\r,\r3");
  // Inside an include the lines count on that level's own number, 4 to 6, and the main source line
  // stays at 9.
  EXPECT_EQ(compiler.pass.includelinenumber[1], 6);
  EXPECT_EQ(compiler.pass.sourceline, 9);
  // Only the two continuation lines were consumed, so the next read gets the line after them.
  EXPECT_EQ(compilerfilelineinput(100), "next");
  line = "x _";
  EXPECT_EQ(lineformat(line), "x");  // at the end of the file
  compilerfileclose(100);
  compiler.pass.includelevel = 0;
}

TEST(LineFormat, DebugTrace) {
  startcompile();
  std::string path = tempfile("debug.txt");
  ASSERT_TRUE(openfragment(Fragment::Trace, path, COMPILERFILE_OUTPUT));
  compiler.debugmode = 1;
  std::string line = "a = b";
  lineformat(line);
  compiler.debugmode = 0;
  closefragment(Fragment::Trace);
  EXPECT_EQ(read_file(path), "lineformat():return:a\r=\rb\r\n");
}

}  // namespace
