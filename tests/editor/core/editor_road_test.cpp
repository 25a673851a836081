// The editor inside the compiler's editor road: the real driver and compiler
// check a program through the editor on a scripted host, in the order of the
// exchange, put the layouts back and report a compile error on the status rows.
#include "editor/harness/scripted_host.h"
#include "tests/app/editor_road_fixture.h"

namespace {

std::vector<int> requestcodes;

// The editor as VXMAIN calls it, with each request's code recorded.
int32 recordingeditor() {
  requestcodes.push_back(editormessage.request.empty() ? 0 : (unsigned char)editormessage.request[0]);
  return editorentry();
}

class EditorRoadThroughTheEditor : public EditorRoadFixture {
 protected:
  ScriptedHost host;
  EditorServices *services = &standardservices();  // the system editor's in run
  void SetUp() override {
    EditorRoadFixture::SetUp();
    requestcodes.clear();
  }
  // The system's editor set up with the program; the road runs until the
  // editor, idle after the check, sees the window closed.
  // With untilidle the road runs until the keys are used up and the editor has
  // waited idlelimit times.
  void run(const std::vector<std::string> &lines, bool untilidle = false) {
    Editor &ed = systemeditor();
    ed = Editor();
    ed.host = &host;
    ed.services = services;
    ed.link.ostag = compiler.mainmodule.ostag;
    editorsetup(ed);
    for (size_t i = 0; i < lines.size(); i++) {
      std::string t = lines[i];
      buffersetline(ed, (int32)i + 1, t);
    }
    installeditor();
    editormessage.editormain = recordingeditor;
    if (untilidle) EXPECT_THROW(editorroad(), WaitedTooLong);
    else EXPECT_THROW(editorroad(), ProgramEnded);
  }
  std::string statusrow() {
    vxg_screen(0, 0, 0, 0, 0, 4 | 8);
    std::string s;
    for (int32 c = 2; c <= 79; c++) s += (char)func_screen(22, c, 0, 0);
    vxg_screen(0, 0, 3, 0, 0, 4 | 8);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

TEST_F(EditorRoadThroughTheEditor, TwoStatementsChecked) {
  run({"a=1", "print   a"});
  EXPECT_EQ(requestcodes, (std::vector<int>{0, 3, 3, 7, 3, 3, 6}));
  Editor &ed = systemeditor();
  EXPECT_EQ(statusrow(), "OK");
  // The layout of the cursor's line waits; the other line takes its layout.
  EXPECT_EQ(buffergetline(ed, 1), "a=1");
  EXPECT_EQ(ed.check.pendinglayoutline, 1);
  EXPECT_EQ(ed.check.pendinglayout, "a = 1");
  EXPECT_EQ(buffergetline(ed, 2), "PRINT a");
  EXPECT_EQ(ed.program.editorunsaved, 0);
}

TEST_F(EditorRoadThroughTheEditor, CompileErrorShowsItsLine) {
  run({"a = 1", "x =", "b = 2"});
  ASSERT_GE(requestcodes.size(), 3u);
  EXPECT_EQ(requestcodes.back(), 8);
  EXPECT_EQ(statusrow(), "Expected ... = expression on line 2");
  EXPECT_EQ(systemeditor().program.shownerrorline, 2);
}

TEST_F(EditorRoadThroughTheEditor, LineWithAnErrorKeepsItsTextAfterAnEditThatUndoesItself) {
  // The check fails; End, Space, Backspace leave the text as it was, the checks
  // after them fail the same way, and leaving the line keeps what was typed.
  const std::string end("\0O", 2), down("\0P", 2);
  host.keys = {"", "", "", "", end, " ", "\b", "", "", "", "", down, "", "", "", ""};
  host.idlelimit = 50;
  run({"x = (1", ""}, true);
  Editor &ed = systemeditor();
  EXPECT_EQ(buffergetline(ed, 1), "x = (1");
  EXPECT_EQ(statusrow(), "Missing ) on line 1");
}

std::vector<std::string> boxes;
struct RecordedBoxes : EditorServices {
  void showerror(Editor &, const std::string &message) override { boxes.push_back(message); }
};

TEST_F(EditorRoadThroughTheEditor, FailureInsideTheEditorIsShownByTheNextCall) {
  boxes.clear();
  RecordedBoxes recorded;
  services = &recorded;
  host.failinkeyat = 1;  // the first pass of the call that would feed the next line
  run({"a = 1"});
  systemeditor().services = &standardservices();
  EXPECT_EQ(requestcodes, (std::vector<int>{0, 3, 255}));
  EXPECT_EQ(systemeditor().check.checkrunning, 1) << "the check stalls until the next edit";
  EXPECT_EQ(boxes, (std::vector<std::string>{"IDE module error"}));
  EXPECT_EQ(read_file("internal/temp/ideerror.txt"), " 5 \r\n 0 \r\n");
}

}  // namespace
