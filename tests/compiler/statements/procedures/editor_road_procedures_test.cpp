// Programs with routines fed line by line by an editor: the further passes that calls
// ask for (an array parameter whose dimension count is learned after its header has
// been compiled, a parameter that must live in conventional memory) and the lines
// laid out as the main pass hands them back.
#include "app/app.h"
#include "tests/compiler/main/main_test.h"
#include "compiler/main/passes.h"

namespace {

std::vector<std::string> programlines;
size_t nextline = 0;
std::vector<int> requests;
std::vector<std::string> mainpasslayouts;  // of the last main pass
bool inmainpass = false;

// Feeds the program from line 1 after each CHR$(7) and the next line after each
// CHR$(3); ends the check at CHR$(6) or CHR$(8).
int32 feedingeditor() {
  const std::string &r = editormessage.request;
  int code = r.empty() ? -1 : (unsigned char)r[0];
  requests.push_back(code);
  if (code == 7) {
    inmainpass = !inmainpass;
    mainpasslayouts.clear();
  }
  if (code == 3 && inmainpass) mainpasslayouts.push_back(bas::rtrim(blanks(compiler.line.layout.text())));
  if (code == 6 || code == 8) {
    editormessage.reply = r.size() > 1 ? r.substr(1) : "";
    return 99;
  }
  if (code == 7) nextline = 0;
  if (nextline >= programlines.size()) return 5;
  editormessage.reply = programlines[nextline];
  return nextline++ == 0 && code == -1 ? 2 : 4;
}

class ProceduresOnTheEditorRoad : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    compiler.line.startpass();
    compiler.editorexchange = EditorExchange();
    compiler.mainmodule.road = ROAD_EDITOR;
    editormessage.editormain = feedingeditor;
    requests.clear();
    nextline = 0;
  }
  // The number of CHR$(7) requests of a check that ends with CHR$(6).
  int check(const std::vector<std::string> &lines) {
    programlines = lines;
    nextline = 0;
    inmainpass = false;
    requests.clear();
    editorroad();
    EXPECT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), 6) << blanks(editormessage.request);
    return int(std::count(requests.begin(), requests.end(), 7));
  }
};

// fill's header is compiled before outer's call tells it the array's dimension
// count: one further pass, with the count fixed in its header.
TEST_F(ProceduresOnTheEditorRoad, ArrayDimensionCountLearnedLate) {
  std::vector<std::string> late = {"outer",     "SUB fill (g() AS LONG)",        "g(1, 1) = 5", "END SUB",
                                   "SUB outer", "DIM m(1 TO 2, 1 TO 3) AS LONG", "fill m()",    "END SUB"};
  int once = check({"PRINT 1"});
  EXPECT_EQ(once, 1) << "a pass without surprises";
  EXPECT_EQ(compiler.tables.passes, 0);
  // A further pass is announced with CHR$(7) and its pre-pass ends with another.
  EXPECT_EQ(check(late), once + 2);
  EXPECT_EQ(compiler.tables.passes, 1);
  ASSERT_NE(findid("FILL"), 0);
  EXPECT_EQ(compiler.tables.currentrecord.nele[0], 2);
  EXPECT_EQ(compiler.tables.currentrecord.nelereq[0], 2);
  // Called from the main module first, the count is known when the header comes.
  std::vector<std::string> early = {"DIM m(1 TO 2, 1 TO 3) AS LONG", "fill m()", "SUB fill (g() AS LONG)",
                                    "g(1, 1) = 5", "END SUB"};
  EXPECT_EQ(check(early), once);
  EXPECT_EQ(compiler.tables.passes, 0);
}

// A parameter whose address is taken must live in conventional memory; the next
// pass marks the variable passed to it, and the pass after that is accepted.
TEST_F(ProceduresOnTheEditorRoad, ParameterInConventionalMemory) {
  std::vector<std::string> lines = {"x% = 1", "show x%", "SUB show (v AS INTEGER)", "a = VARPTR(v)", "END SUB"};
  check(lines);
  EXPECT_EQ(compiler.tables.passes, 2);
  std::string main = read_file("internal/temp/maindata.txt");
  EXPECT_NE(main.find("(dblock+cmem_sp)"), std::string::npos) << main;
}

// Each line comes back laid out: keywords in upper case, names as first written,
// blanks as the reformatted line shows them.
TEST_F(ProceduresOnTheEditorRoad, LinesOfRoutinesAndCallsAreLaidOut) {
  struct Line {
    const char *written, *shown;
  } cases[] = {
      {"declare sub s(x as long,t$)", "DECLARE SUB s (x AS LONG, t$)"},
      {"declare function f%(a())", "DECLARE FUNCTION f% (a())"},
      {"dim v(3)", "DIM v(3)"},
      // Bounds keep their blanks: "1TO3" would not compile again.
      {"dim w(1 to 3,0 to n) as long", "DIM w(1 TO 3, 0 TO n) AS LONG"},
      {"redim shared w(-2 to 3,5) as long", "REDIM SHARED w(-2 TO 3, 5) AS LONG"},
      {"s (1),(\"b\")", "s (1), (\"b\")"},
      {"call s(1,\"a\")", "CALL s(1, \"a\")"},
      {"call u", "CALL u"},
      {"u", "u"},
      {"print f%(v())", "PRINT f%(v())"},
      {"sub s(x as long,t$) static", "SUB s (x AS LONG, t$) STATIC"},
      {"exit sub", "EXIT SUB"},
      {"end sub", "END SUB"},
      {"function f%(a())", "FUNCTION f% (a())"},
      {"f%=ubound(a)", "f% = UBOUND(a)"},
      {"end function", "END FUNCTION"},
      {"sub u", "SUB u"},
      {"end sub", "END SUB"},
  };
  std::vector<std::string> lines, shown;
  for (const Line &k : cases) {
    lines.push_back(k.written);
    shown.push_back(k.shown);
  }
  check(lines);
  EXPECT_EQ(mainpasslayouts, shown);
}

}  // namespace
