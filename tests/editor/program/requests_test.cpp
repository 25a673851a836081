// The editor's side of the exchange: reformatted lines put back into the text
// (the separators, the indentation, the held-back line and the guard), the feed
// with included and continued lines, the status texts, a new executable name
// and the box of a run-time error inside the editor.
#include "editor/harness/scripted_host.h"
#include <unistd.h>
#include "runtime/runtime.h"

namespace {

// A request is one code byte, then its data if it has any. Requests that give a result go through
// call(); those after which the editor waits for the user go through callendsprogram().
class RequestsTest : public EditorTest {
 protected:
  // One call with the given request; a call that waits for the user ends when the
  // scripted window is closed.
  int32 call(const std::string &request) {
    ed.link.editorrequest = request;
    int32 result = editormain(ed);
    // Cleared as the caller does between calls, because a code still set at the next call can
    // bring up the error box. If editormain throws, this line is not reached and the code stays.
    ed.link.editorerrorcode = 0;
    return result;
  }
  // True only when the call ended by ProgramEnded. A normal return gives false, and any other
  // exception goes on to the test.
  bool callendsprogram(const std::string &request) {
    ed.link.editorrequest = request;
    // The count lives in the host, so waits of earlier calls would otherwise be added to this
    // one's.
    host.waits = 0;
    try {
      editormain(ed);
    } catch (const ProgramEnded &) {
      ed.link.editorerrorcode = 0;
      return true;
    }
    return false;
  }
  // k is 0 to 2 for screen rows 22 to 24, 78 columns each. Trailing blanks are cut; on a blank row
  // the search gives npos, which plus 1 is 0, so the result is "".
  std::string statusrow(int32 k) {
    host.pages(0, 0);
    std::string s;
    for (int32 c = 2; c <= 79; c++) s += (char)host.screenchar(22 + k, c);
    host.pages(3, 0);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  static std::string chr(int c) { return std::string(1, (char)c); }
  // Four bytes, lowest first: 2 becomes 02 00 00 00. A compile error request carries its line
  // number this way after the message.
  static std::string mkl(int32 n) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; i++) b[i] = (char)(((uint32)n >> (8 * i)) & 255);
    return b;
  }
};

TEST_F(RequestsTest, LayoutApplication) {
  struct Case {
    const char *name;
    int32 autospacing, autoindent, indentsize, guard, cursory;
    std::string own, layout;
    std::string stored;  // line 2 afterwards
    std::string held;    // pendinglayout ("" none)
    int32 guardafter;
  };
  const std::string E = "\r", J = "\n";
  // Each leading blank of a layout is one indentation level: two blanks with indent size 4 give 8.
  // Without auto spacing only the level is taken, so " x = 1" with size 2 puts 2 blanks before the
  // line's own "x=1". Without auto indent the line keeps its own 2 blanks and takes the rest of
  // the layout. A guard lets the layout in although the cursor is on the line, and is 0 afterwards
  // in every case.
  const Case cases[] = {
      {"both options off", 0, 0, 4, 2, 1, "a=1", "a = 1", "a=1", "", 0},
      {"level 2 with indent size 4", 1, 1, 4, 0, 1, "x=1", "  x = 1", "        x = 1", "", 0},
      {"control characters in a string kept", 1, 1, 4, 0, 1, "a$", "a$ = \"p" + J + "q" + E + "r\"",
       "a$ = \"p" + J + "q" + E + "r\"", "", 0},
      {"no auto spacing: own text re-indented", 0, 1, 2, 0, 1, "   x=1", " x = 1", "  x=1", "", 0},
      {"no auto indent: own blanks kept", 1, 0, 4, 0, 1, "  x=1", "    x = 1", "  x = 1", "", 0},
      {"empty layout", 1, 1, 4, 0, 1, "x=1", "", "x=1", "", 0},
      {"cursor on the line: held back", 1, 1, 4, 0, 2, "x=1", "x = 1", "x=1", "x = 1", 0},
      {"cursor on the line with the guard", 1, 1, 4, 2, 2, "x=1", "x = 1", "x = 1", "", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    setlines({"first", c.own});
    ed.settings.autospacing = c.autospacing, ed.settings.autoindent = c.autoindent,
    ed.settings.indentsize = c.indentsize;
    ed.program.pendingguard = c.guard;
    // 0 means no line is held. The held-back case leaves one behind, which must not carry over
    // into the guard case after it.
    ed.check.pendinglayoutline = 0;
    ed.view.cursory = c.cursory;
    ed.check.checkline = 2;
    // Both copies equal the line in the text, as when it has not been edited since it was sent.
    ed.check.checktext = ed.check.checklinetext = c.own;
    ed.link.linelayout = c.layout;
    applylinelayout(ed);
    EXPECT_EQ(buffergetline(ed, 2), c.stored);
    // The held text counts only while a line number is set with it, so it is not read otherwise.
    EXPECT_EQ(ed.check.pendinglayoutline ? ed.check.pendinglayout : "", c.held);
    EXPECT_EQ(ed.program.pendingguard, c.guardafter);
  }
}

TEST_F(RequestsTest, HeldBackLineWaitsForTheCursorToLeave) {
  setlines({"x=1", "y=2"});
  ed.settings.autospacing = ed.settings.autoindent = 1;
  ed.view.cursory = 1;
  ed.check.checkline = 1;
  ed.check.checktext = ed.check.checklinetext = "x=1";
  ed.link.linelayout = "x = 1";
  applylinelayout(ed);
  EXPECT_FALSE(applypendinglayout(ed));
  EXPECT_EQ(buffergetline(ed, 1), "x=1");
  ed.view.cursory = 2;
  EXPECT_TRUE(applypendinglayout(ed));
  EXPECT_EQ(buffergetline(ed, 1), "x = 1");
  EXPECT_EQ(ed.check.pendinglayoutline, 0);
  // Storing a layout is not an edit.
  EXPECT_EQ(ed.program.textchanged, 1) << "as the set-up left it";
}

TEST_F(RequestsTest, VisibleLayoutIsRedrawnAtOnce) {
  setlines(std::vector<std::string>(40, "x=1"));
  ed.settings.autospacing = ed.settings.autoindent = 1;
  ed.view.cursory = 1;
  for (auto [height, line, redraw] : {std::tuple<int32, int32, bool>{25, 17, true}, {25, 18, false}, {40, 32, true}}) {
    ed.settings.editorheight = height;
    ed.check.checkline = line;
    ed.check.checktext = ed.check.checklinetext = "x=1";
    ed.link.linelayout = "x = 1";
    // Set beforehand, so a 0 afterwards can only come from storing a visible line.
    ed.call.skipredraw = 1;
    applylinelayout(ed);
    EXPECT_EQ(ed.call.skipredraw == 0, redraw) << height << " " << line;
  }
}

TEST_F(RequestsTest, FeedWithIncludedAndContinuedLines) {
  setlines({"'$INCLUDE:'a.bi'", "b = 2 + _", "3"});
  ed.program.textchanged = 1;
  ed.settings.autospacing = 0, ed.settings.autoindent = 1;
  ed.view.cursory = 3;
  EXPECT_EQ(call(""), RESULT_NEWCHECK);
  EXPECT_EQ(ed.link.editorreply, "'$INCLUDE:'a.bi'");
  // Included lines pass through in the place of line 1.
  EXPECT_EQ(call(chr(10) + "i = 1"), RESULT_NEXTLINE);
  EXPECT_EQ(ed.link.editorreply, "i = 1");
  EXPECT_EQ(call(chr(10) + "i = 2"), RESULT_NEXTLINE);
  EXPECT_EQ(ed.link.editorreply, "i = 2");
  EXPECT_EQ(ed.check.checkline, 1);
  // The layout that follows them leaves the including line its own text.
  ed.link.linelayout = "i = 2";
  EXPECT_EQ(call(chr(3)), RESULT_NEXTLINE);
  EXPECT_EQ(buffergetline(ed, 1), "'$INCLUDE:'a.bi'");
  EXPECT_EQ(ed.link.editorreply, "b = 2 + _");
  // The continuation comes at once, without a pass.
  EXPECT_EQ(call(chr(100)), RESULT_CONTINUATION);
  EXPECT_EQ(ed.link.editorreply, "3");
  ed.link.linelayout = "";
  EXPECT_EQ(call(chr(3)), RESULT_ALLSENT);
  // A continuation on the last line: an empty reply, then the end.
  EXPECT_EQ(call(chr(7)), RESULT_NEXTLINE);
  ed.check.checkline = 3;
  EXPECT_EQ(call(chr(100)), RESULT_CONTINUATION);
  EXPECT_EQ(ed.link.editorreply, "");
  EXPECT_EQ(ed.check.checkline, 4);
  EXPECT_EQ(call(chr(3)), RESULT_ALLSENT);
}

TEST_F(RequestsTest, CompileErrorOnTheStatusRows) {
  setlines({"a = 1", "x =", "b"});
  ed.check.checkrunning = 1;
  ed.program.textchanged = 0;
  ed.view.cursory = 1;
  ASSERT_TRUE(callendsprogram(chr(8) + "Expected ... = expression" + mkl(2)));
  EXPECT_EQ(statusrow(0), "Expected ... = expression on line 2");
  EXPECT_EQ(ed.program.shownerrorline, 2);
  EXPECT_EQ(ed.check.checkrunning, 0);
  EXPECT_EQ(cellattr(0, 4, 2), 7 + 16 * 4) << "the error line in the error colours";
  ed.view.cursory = 2;
  ASSERT_TRUE(callendsprogram(chr(8) + "Syntax error" + mkl(2)));
  EXPECT_EQ(statusrow(0), "Syntax error on current line");
  ASSERT_TRUE(callendsprogram(chr(8) + "No line" + mkl(0)));
  EXPECT_EQ(statusrow(0), "No line");
  EXPECT_EQ(ed.program.shownerrorline, 0);
  // Spread over the three rows and cut after the third.
  std::string longtext;
  // 300 characters are more than the 234 that three rows of 78 can hold.
  for (int i = 0; i < 300; i++) longtext += (char)('a' + i % 26);
  ASSERT_TRUE(callendsprogram(chr(8) + longtext + mkl(0)));
  EXPECT_EQ(statusrow(0), longtext.substr(0, 78));
  EXPECT_EQ(statusrow(1), longtext.substr(78, 78));
  EXPECT_EQ(statusrow(2), longtext.substr(156, 78));
}

TEST_F(RequestsTest, CheckEndsAndExecutableTexts) {
  setlines({"a = 1"});
  ed.program.textchanged = 0;
  struct Case {
    std::string ostag;
    int request;
    std::string shown;
  };
  const Case cases[] = {
      {"LNX", 6, "OK"},
      {"LNX", 11, "Executable file created"},
      {"WIN", 11, ".EXE file created"},
  };
  for (const Case &c : cases) {
    ed.link.ostag = c.ostag;
    // Set again for each case, since each of these requests ends the check.
    ed.check.checkrunning = 1;
    ASSERT_TRUE(callendsprogram(chr(c.request)));
    EXPECT_EQ(statusrow(0), c.shown);
    EXPECT_EQ(ed.check.checkrunning, 0);
  }
  // A new executable name, before any set-up or loop.
  ed.link.ostag = "WIN";
  ed.link.exeextension = ".exe";
  // Returns without waiting for the user. The reply is the bare name; the extension is added only
  // in the status text.
  EXPECT_EQ(call(chr(12) + "prog(2)"), RESULT_BUILD);
  EXPECT_EQ(ed.link.editorreply, "prog(2)");
  EXPECT_EQ(statusrow(0), "Creating .EXE file named \"prog(2).exe\"...");
}

TEST_F(RequestsTest, RunRequestedDuringTheCheckIsHonouredAtItsEnd) {
  setlines({"a = 1"});
  ed.program.textchanged = 0;
  // Stands for a run asked for while the check was still going: request 6 then returns a build
  // instead of showing "OK" and waiting.
  ed.check.runrequested = 1;
  ed.link.instancesuffix = "(3)";
  EXPECT_EQ(call(chr(6)), RESULT_BUILD);
  // A program without a name is built as "untitled" with the instance suffix.
  EXPECT_EQ(ed.link.editorreply, "untitled(3)");
  EXPECT_EQ(statusrow(0), "Creating executable file...");
  EXPECT_EQ(ed.check.runrequested, 0);
  // Already built in run mode 2: only the text, and the editor goes on.
  ed.check.runrequested = 1;
  ed.link.editorbuilt = 1;
  ed.link.editorrunmode = 2;
  ASSERT_TRUE(callendsprogram(chr(6)));
  EXPECT_EQ(statusrow(0), "Already created executable file!");
  ed.link.editorbuilt = 0;
  ed.link.editorrunmode = 0;
  // A compile error drops it.
  ed.check.runrequested = 1;
  ASSERT_TRUE(callendsprogram(chr(8) + "x" + mkl(0)));
  EXPECT_EQ(ed.check.runrequested, 0);
}

// Outside the class, so the test can read it after the calls; each test that uses it must empty it
// first.
std::vector<std::string> boxes;
struct RecordedBoxes : EditorServices {
  void showerror(Editor &, const std::string &message) override { boxes.push_back(message); }
};

TEST_F(RequestsTest, ErrorInsideTheEditorShowsItsBoxOnce) {
  setlines({"a = 1"});
  ed.program.textchanged = 0;
  boxes.clear();
  RecordedBoxes services;
  ed.services = &services;
  for (auto [code, text] : {std::pair<int32, std::string>{1, "IDE module error"},
                            {2, "File not found"},
                            {3, "File access error"},
                            {4, "Path not found"}}) {
    ed.link.editorerrorcode = code;
    ed.link.editorrequest = chr(255);
    // The failed operation left the editor's own file open.
    std::string name = "/tmp/zelv_editor_box_" + std::to_string(getpid()) + ".bin";
    file_open_bytes((const uint8 *)name.data(), (int64)name.size(), OPEN_BINARY, 0, 0, 150, 0, 0);
    ASSERT_EQ(new_error, 0);
    ASSERT_EQ(file_number_used(150), 1);
    host.waits = 0;
    EXPECT_THROW(editormain(ed), ProgramEnded);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), text);
    // The box has used up the code of the failure; what remains is 1, whichever code came in.
    EXPECT_EQ(ed.link.editorerrorcode, 1);
    EXPECT_NE(file_number_used(150), 1) << "file 150 is closed after every box";
    unlink(name.c_str());
  }
  ed.link.editorerrorcode = 0;
  boxes.clear();
  // With the code at 0 an ordinary request must bring up no box.
  ASSERT_TRUE(callendsprogram(chr(6)));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(RequestsTest, BufferErrorAbandonsTheCall) {
  setlines({"a"});
  ed.check.checkline = 0;
  ed.check.checkrunning = 1;
  ed.program.textchanged = 0;
  ed.check.pendinglayoutline = 0;
  // A failure inside the call unwinds it with the error number.
  ed.link.editorrequest = chr(3);
  // No line has this number, so storing the layout sent with request 3 fails. The layout and both
  // options are set because an empty layout or switched-off options would store nothing.
  ed.check.checkline = -5;
  ed.link.linelayout = "b";
  ed.settings.autospacing = ed.settings.autoindent = 1;
  ed.view.cursory = 1;
  try {
    editormain(ed);
    // Without this a call that returned normally would pass, as the check of the number sits in
    // the handler.
    ADD_FAILURE() << "no error";
  } catch (const EditorRuntimeError &e) {
    EXPECT_EQ(e.err, 5);
  }
  EXPECT_EQ(ed.link.editorerrorcode, 1) << "kept for the next call's box";
}

}  // namespace
