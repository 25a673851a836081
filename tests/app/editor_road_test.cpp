// The editor road against a scripted editor: the requests that the driver sends
// for each result, in order, for a clean check, a compile error, included lines,
// the executable's name and a failure inside the editor.
#include "compiler/compile.h"
#include "tests/app/editor_road_fixture.h"

namespace {

struct Step {
  int32 result;
  std::string reply;
};

std::vector<Step> script;
size_t scriptat = 0;
std::vector<std::string> requests;
std::vector<int32> phases;  // the failure phase in the message at each call

// The editor: records each request and answers with the next step; ends with an
// unknown result, which ends the driver's loop. A step -1 fails inside the
// editor, a step -7 answers and leaves a failure phase set.
int32 scriptededitor() {
  requests.push_back(editormessage.request);
  phases.push_back(editormessage.errorcode);
  if (scriptat >= script.size()) return 99;
  const Step &s = script[scriptat++];
  if (s.result == -1) throw InternalCompilerError(9, 1234);
  if (s.result == -7) editormessage.errorcode = 7;
  editormessage.reply = s.reply;
  return s.result;
}

std::string shown(const std::string &request) {
  if (request.empty()) return "(none)";
  int code = (unsigned char)request[0];
  std::string t = "#" + std::to_string(code);
  if (code == 8 && request.size() >= 5) {
    int32 line = 0;
    for (int i = 0; i < 4; i++) line |= (int32)(unsigned char)request[request.size() - 4 + i] << (8 * i);
    return t + ":" + request.substr(1, request.size() - 5) + "@" + std::to_string(line);
  }
  return request.size() > 1 ? t + ":" + request.substr(1) : t;
}

}  // namespace

class EditorRoadTest : public EditorRoadFixture {
 protected:
  void SetUp() override {
    EditorRoadFixture::SetUp();
    editormessage.editormain = scriptededitor;
    script.clear();
    scriptat = 0;
    requests.clear();
    phases.clear();
  }
  std::vector<std::string> run(const std::vector<Step> &steps) {
    script = steps;
    editorroad();
    std::vector<std::string> out;
    for (const std::string &r : requests) out.push_back(shown(r));
    return out;
  }
};

TEST_F(EditorRoadTest, ThreeLinesChecked) {
  compiler.mainmodule.commandlinefile = "prog.bas";
  std::vector<std::string> got =
      run({{2, "a = 1"}, {4, "PRINT a"}, {4, "b = 2"}, {5, ""}, {4, "a = 1"}, {4, "PRINT a"}, {4, "b = 2"}, {5, ""}});
  std::vector<std::string> want = {"#1:prog.bas", "#3", "#3", "#3", "#7", "#3", "#3", "#3", "#6"};
  EXPECT_EQ(got, want);
  EXPECT_EQ(compiler.editorexchange.editorbuilt, 0);
  EXPECT_NE(read_file("internal/temp/main.txt").find("evnt(3);}}"), std::string::npos);
  // The main pass handed back each line's layout, which the editor takes as text.
  EXPECT_EQ(compiler.line.layout.text(), "b\r=\r2");
  EXPECT_EQ(compilelinelayout(), "b = 2");
}

TEST_F(EditorRoadTest, ErrorReplyWithMessageAndLine) {
  std::vector<std::string> got =
      run({{2, "a = 1"}, {4, "x ="}, {4, "b = 2"}, {5, ""}, {4, "a = 1"}, {4, "x ="}, {2, "a = 1"}});
  std::vector<std::string> want = {"(none)", "#3", "#3", "#3", "#7", "#3", "#8:Expected ... = expression@2", "#3"};
  EXPECT_EQ(got, want);
  EXPECT_EQ(compiler.compileerrorflag, 0);
  EXPECT_EQ(compiler.editorexchange.editorpass, 1) << "a new check starts after the error";
}

TEST_F(EditorRoadTest, LabelErrorAtTheEndOfThePass) {
  std::vector<std::string> got =
      run({{2, "PRINT 1"}, {4, "GOTO 20"}, {5, ""}, {4, "PRINT 1"}, {4, "GOTO 20"}, {5, ""}});
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got.back(), "#8:Label not defined@2");
}

TEST_F(EditorRoadTest, IncludedLinesComeBackThroughTheEditor) {
  write_file("inc.bi", "i = 1\r\ni = 2\r\n");
  std::vector<std::string> got = run({{2, "'$INCLUDE:'inc.bi'"},
                                      {4, "i = 1"},
                                      {4, "i = 2"},
                                      {4, "c = 3"},
                                      {5, ""},
                                      {4, "'$INCLUDE:'inc.bi'"},
                                      {4, "i = 1"},
                                      {4, "i = 2"},
                                      {4, "c = 3"},
                                      {5, ""}});
  std::vector<std::string> want = {"(none)",    "#10:i = 1", "#10:i = 2", "#3", "#3", "#7",
                                   "#10:i = 1", "#10:i = 2", "#3",        "#3", "#6"};
  EXPECT_EQ(got, want);
  // The included lines are compiled as parts of line 1.
  std::string main = read_file("internal/temp/main.txt");
  size_t first = main.find("evnt(1);}}");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(main.find("evnt(1);}}", first + 1), std::string::npos);
  EXPECT_NE(main.find("evnt(2);}}"), std::string::npos);
}

// A line that ends in "_": the road asks the editor for the next line with #100,
// in both passes, and a failure phase left on the way does not reach the next call.
TEST_F(EditorRoadTest, ContinuationLinesAskedOfTheEditor) {
  std::vector<std::string> got = run({{2, "PRINT 1, _"}, {-7, "2"}, {5, ""}, {4, "PRINT 1, _"}, {-7, "2"}, {5, ""}});
  std::vector<std::string> want = {"(none)", "#100", "#3", "#7", "#100", "#3", "#6"};
  EXPECT_EQ(got, want);
  EXPECT_EQ(phases, std::vector<int32>(want.size(), 0));
}

TEST_F(EditorRoadTest, BuildRequestAndTheExecutableName) {
  // The build is not available in this test: the failure is reported as an error.
  std::vector<std::string> got = run({{2, "a = 1"}, {5, ""}, {4, "a = 1"}, {5, ""}, {9, "prog"}});
  ASSERT_EQ(got.size(), 6u);
  // The report names the build log of the temporary folder.
  EXPECT_EQ(got.back().rfind("#8:C++ Compilation failed (see /", 0), 0u) << got.back();
  EXPECT_NE(got.back().find("/internal/temp/build.log)@0"), std::string::npos) << got.back();
  // A folder that does not exist: the name cannot be created, no numbered retry.
  EXPECT_EQ(freeoutputname("nofolder/prog", ""), "");
  EXPECT_EQ(freeoutputname("prog", ".exe"), "prog");
  EXPECT_EQ(new_error, 0);
}

TEST_F(EditorRoadTest, FailureInsideTheEditorGoesBackToIt) {
  std::vector<std::string> got = run({{-1, ""}});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], "#255");
  EXPECT_EQ(read_file("internal/temp/ideerror.txt"), " 9 \r\n 1234 \r\n");
}

TEST_F(EditorRoadTest, BuiltProgramRunsWithoutAnotherBuild) {
  // As after a build of prog.
  compiler.editorexchange.editorbuilt = 1;
  compiler.mainmodule.outputname = "prog";
  compiler.editorexchange.editorrunmode = 2;
  EXPECT_EQ(run({{9, "prog"}}), (std::vector<std::string>{"(none)", "#11"}));
  write_file("prog", "#!/bin/sh\necho ran > ran.txt\n");
  ASSERT_EQ(chmod("prog", 0755), 0);
  compiler.editorexchange.editorrunmode = 0;
  scriptat = 0;
  requests.clear();
  EXPECT_EQ(run({{9, "prog"}}), (std::vector<std::string>{"(none)", "#6"}));
  EXPECT_EQ(read_file("ran.txt"), "ran\n");
  EXPECT_EQ(compiler.editorexchange.editorbuilt, 1);
}

TEST_F(EditorRoadTest, InternalErrorReachesTheEditorWithItsReference) {
  compiler.linefed = 1;
  compiler.pass.sourceline = 6;
  internalcompilererror(9, 42);
  EXPECT_EQ(shown(compiler.editorexchange.pendingrequest),
            "#8:Compiler error (check for syntax errors) (Reference:9-42)@6");
  compiler.pass.includelevel = 1;
  compiler.pass.includecontext = " in line 2 of a.bi included";
  internalcompilererror(9, 42);
  EXPECT_EQ(shown(compiler.editorexchange.pendingrequest),
            "#8:Compiler error (check for syntax errors) (Reference:9-42) in line 2 of a.bi included@6");
  compiler.pass.includelevel = 0;
  // The further-pass limit ends the check the same way.
  compiler.tables.passes = MAXPASSES;
  try {
    countfurtherpass();
    ADD_FAILURE() << "no internal error";
  } catch (const InternalCompilerError &e) {
    internalcompilererror(e.err, e.place);
  }
  EXPECT_EQ(shown(compiler.editorexchange.pendingrequest),
            "#8:Compiler error (check for syntax errors) (Reference:5-101)@6");
}

TEST_F(EditorRoadTest, ContinuedLineIsAnsweredWithAnEmptyLayout) {
  std::vector<std::string> got = run({{2, "a = 1 + _"}, {0, "2"}, {5, ""}, {4, "a = 1 + _"}, {0, "2"}, {5, ""}});
  std::vector<std::string> want = {"(none)", "#100", "#3", "#7", "#100", "#3", "#6"};
  EXPECT_EQ(got, want);
  EXPECT_EQ(compiler.line.layout.text(), "");
}

TEST_F(EditorRoadTest, SameErroneousLineCheckedTwiceGivesTheSameError) {
  // Each line is checked, then checked again as the editor does after an edit
  // that leaves the text as it was: the second check must fail the same way.
  const char *lines[] = {"x = (1",        "x = (1 +",     "x = 1)",   "x = 1 +",         "x = * 2",
                         "x = SIN(1, 2)", "x = LEFT$(1)", "PRINT (1", "IF (1 THEN x = 1"};
  std::vector<Step> steps;
  for (const char *line : lines)
    for (int check = 0; check < 2; check++) steps.insert(steps.end(), {{2, line}, {5, ""}, {4, line}});
  std::vector<std::string> got = run(steps);
  ASSERT_EQ(got.size(), steps.size() + 1);
  for (size_t n = 0; n < sizeof lines / sizeof *lines; n++) {
    const std::string &first = got[6 * n + 3], &second = got[6 * n + 6];
    EXPECT_EQ(first.rfind("#8:", 0), 0u) << lines[n] << ": " << first;
    EXPECT_EQ(second, first) << lines[n];
  }
}

TEST_F(EditorRoadTest, ACheckAfterAFailedParameterDeclarationStartsClean) {
  // The first check fails while a SUB header's parameter is declared; the next
  // check's main-level DIM is an ordinary declaration again, with its code.
  std::vector<std::string> got = run({{2, "SUB s (a AS INTEGER, a AS INTEGER)"},
                                      {4, "END SUB"},
                                      {5, ""},
                                      {4, "SUB s (a AS INTEGER, a AS INTEGER)"},
                                      {2, "DIM x AS INTEGER"},
                                      {4, "x = 1"},
                                      {5, ""},
                                      {4, "DIM x AS INTEGER"},
                                      {4, "x = 1"},
                                      {5, ""}});
  std::vector<std::string> want = {"(none)", "#3", "#3", "#7", "#8:Name already in use@1", "#3", "#3",
                                   "#7",     "#3", "#3", "#6"};
  EXPECT_EQ(got, want);
  EXPECT_NE(read_file("internal/temp/maindata.txt").find("__INTEGER_X=(int16*)mem_static_malloc(2);"),
            std::string::npos);
}

// A block left open at the end of the program is reported at its opening line on
// the main pass, which starts outside it (the pre-pass ended inside it).
TEST_F(EditorRoadTest, AnOpenTypeBlockIsReportedAtItsLine) {
  std::vector<std::string> got =
      run({{2, "TYPE t"}, {4, "a AS INTEGER"}, {5, ""}, {4, "TYPE t"}, {4, "a AS INTEGER"}, {5, ""}});
  std::vector<std::string> want = {"(none)", "#3", "#3", "#7", "#3", "#3", "#8:TYPE without END TYPE@1"};
  EXPECT_EQ(got, want);
}

// As on the console road, a DECLARE LIBRARY block left open is reported at its
// opening line, which is not read as a line inside it.
TEST_F(EditorRoadTest, AnOpenLibraryBlockIsReportedAtItsLine) {
  std::vector<std::string> got =
      run({{2, "DECLARE LIBRARY"}, {4, "SUB foo"}, {5, ""}, {4, "DECLARE LIBRARY"}, {4, "SUB foo"}, {5, ""}});
  std::vector<std::string> want = {"(none)", "#3", "#3", "#7", "#3", "#3", "#8:DECLARE LIBRARY without END DECLARE@1"};
  EXPECT_EQ(got, want);
}

// A second program checked in the same process sees nothing of the first: its
// default types, constants, user types, labels and SUBs are gone with it.
TEST_F(EditorRoadTest, ASecondProgramSeesNothingOfTheFirst) {
  const std::vector<std::string> first = {"DEFSTR A-Z", "CONST k = 1",          "TYPE t", "e AS INTEGER", "END TYPE",
                                          "here:",      "SUB s (v AS INTEGER)", "END SUB"},
                                 second = {"k = 2.5", "a = 1", "TYPE t", "f AS LONG", "END TYPE", "here:", "s = 3"};
  std::vector<Step> steps;
  std::vector<std::string> want = {"(none)"};
  for (const std::vector<std::string> *program : {&first, &second}) {
    for (int pass = 0; pass < 2; pass++) {
      for (size_t i = 0; i < program->size(); i++) {
        steps.push_back({pass == 0 && i == 0 ? 2 : 4, (*program)[i]});
        want.push_back("#3");
      }
      steps.push_back({5, ""});
      want.push_back(pass == 0 ? "#7" : "#6");
    }
  }
  EXPECT_EQ(run(steps), want);
  EXPECT_NE(read_file("internal/temp/maindata.txt").find("__SINGLE_K"), std::string::npos);
  EXPECT_EQ(read_file("internal/temp/main.txt").find("SUB_S"), std::string::npos);
}
