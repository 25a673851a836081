// The editor loop's input: key map rules from raw scan codes, the Alt tap that
// opens the menu bar, and the run keys with their status texts.
#include "editor/harness/scripted_host.h"
#include "runtime/runtime.h"

namespace {

std::vector<std::string> handled;
bool recordkey(Editor &ed) {
  handled.push_back(ed.call.passkey);
  return true;
}
int32 menubars = 0;

// The pass keys recorded instead of handled, the menu bar counted.
struct RecordingServices : EditorServices {
  void handlekeys(Editor &ed) override { recordkey(ed); }
  void openmenubar(Editor &) override { menubars++; }
};

class EditorLoopTest : public EditorTest {
 protected:
  RecordingServices services;
  void SetUp() override {
    EditorTest::SetUp();
    ed.services = &services;
    handled.clear();
    menubars = 0;
    ed.program.textchanged = 0;
  }
  std::string statusrow() {
    std::string s = rowtext(22, 2, 79);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  void rule(const std::string &keys, uint8 code) {
    ed.keys.keymapkeys.push_back(keys);
    ed.keys.keymapcode.push_back(code);
    ed.keys.keymapfired.push_back(0);
    ed.keys.keymapcount++;
  }
};

TEST_F(EditorLoopTest, KeyMapRuleFiresOncePerPress) {
  rule("\x1d\x1e", 'q');
  host.rawpasses = {{}, {29}, {30}, {}, {30 | 128}, {30}, {}};
  EXPECT_FALSE(call(""));
  EXPECT_EQ(handled, (std::vector<std::string>{"q", "q"}));
}

TEST_F(EditorLoopTest, FirstHeldRuleMasksLaterOnes) {
  rule("\x1d", 'q');
  rule("\x1d\x1e", 'w');
  host.rawpasses = {{}, {30}, {29}, {}, {}};
  EXPECT_FALSE(call(""));
  EXPECT_EQ(handled, (std::vector<std::string>{"q"}));
}

TEST_F(EditorLoopTest, MoreThanTenRawBytesWaitForTheNextPass) {
  rule("\x05", 'e');
  std::vector<int32> bytes(10, 2 | 128);
  bytes.push_back(5);
  // The eleventh byte is not read in the pass that brought it.
  host.rawpasses = {bytes, {}};
  host.raw.clear();
  EXPECT_FALSE(call(""));
  EXPECT_TRUE(handled.empty()) << "ten bytes are read in a pass, no more";
  EXPECT_EQ(ed.keys.keystate[5], 0);
}

TEST_F(EditorLoopTest, AltTapOpensTheMenuBar) {
  struct Case {
    std::deque<int32> flags;
    std::deque<std::string> keys;
    int32 menubars;
  };
  const Case cases[] = {
      {{8, 0}, {"", ""}, 1},          // Alt alone
      {{8, 8, 0}, {"", "x", ""}, 0},  // Alt with a key
      {{12, 0}, {"", ""}, 0},         // AltGr
  };
  for (const Case &c : cases) {
    menubars = 0;
    host.waits = 0;
    ed.keys.altlettersshown = ed.keys.altalone = 0;
    host.flagpasses = c.flags;
    host.keys = c.keys;
    EXPECT_FALSE(call(""));
    EXPECT_EQ(menubars, c.menubars);
    EXPECT_EQ(ed.keys.altlettersshown, 0);
  }
}

TEST_F(EditorLoopTest, AltShowsTheMenuLettersBright) {
  host.flagpasses = {8};
  host.idlelimit = 2;
  EXPECT_THROW(call(""), WaitedTooLong);
  EXPECT_EQ(cellchar(3, 1, 4), 'F');
  EXPECT_EQ(cellattr(3, 1, 4), 15 + 7 * 16);
  EXPECT_EQ(cellattr(3, 1, 5), 0 + 7 * 16);
  EXPECT_EQ(ed.keys.altalone, 1);
}

const std::string F5("\0\x3f", 2), SHIFTF5("\0\x58", 2), CTRLF5("\0\x62", 2), F11("\0\x85", 2);

TEST_F(EditorLoopTest, RunKeysAfterAPassedCheck) {
  struct Case {
    std::string key;
    int32 built, mode;
    bool returns;
    const char *status;
  };
  const Case cases[] = {
      {F5, 0, 0, true, "Creating executable file..."},        {SHIFTF5, 1, 0, true, "Starting program..."},
      {CTRLF5, 0, 1, true, "Creating executable file..."},    {F11, 0, 2, true, "Creating executable file..."},
      {F11, 1, 2, false, "Already created executable file!"},
  };
  ed.program.programname = "prog.bas";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    host.keys = {c.key};
    host.waits = 0;
    ed.link.editorbuilt = c.built;
    int32 result = 0;
    EXPECT_EQ(call("\x06", &result), c.returns);
    if (c.returns) {
      EXPECT_EQ(result, RESULT_BUILD);
      EXPECT_EQ(ed.link.editorreply, "prog");
    }
    EXPECT_EQ(ed.link.editorrunmode, c.mode);
    EXPECT_EQ(statusrow(), c.status);
  }
  ed.link.ostag = "WIN";
  host.keys = {F11};
  ed.link.editorbuilt = 1;
  EXPECT_FALSE(call("\x06"));
  EXPECT_EQ(statusrow(), "Already created .EXE file!");
}

TEST_F(EditorLoopTest, RunKeyWhileCheckingWaitsForTheCheck) {
  ed.check.checkrunning = 1;
  ed.check.checkline = 1;
  host.keys = {F5};
  int32 result = 0;
  ASSERT_TRUE(call("\x03", &result));
  EXPECT_EQ(result, RESULT_ALLSENT);
  EXPECT_EQ(ed.check.runrequested, 1);
  EXPECT_EQ(statusrow(), "Checking program... (editing program will cancel request)");
  ASSERT_TRUE(call("\x06", &result));
  EXPECT_EQ(result, RESULT_BUILD);
  EXPECT_EQ(ed.link.editorreply, "untitled");
  // After a compile error the run keys do nothing.
  host.keys = {F5};
  host.waits = 0;
  EXPECT_FALSE(call(std::string("\x08", 1) + "Bad" + std::string("\0\0\0\0", 4)));
  EXPECT_EQ(ed.check.runrequested, 0);
  EXPECT_EQ(statusrow(), "Bad");
}

// The call after an error box (a file not found) knows the check only from its
// outcome: F5 builds after a passed check and does nothing after a failed one,
// and a failed check's line is drawn in the error colours again.
TEST_F(EditorLoopTest, RunKeysAfterAnErrorBoxFollowTheLastCheck) {
  struct Case {
    const char *what;
    std::string check;
    bool builds;
    const char *status;
    int32 errorline;  // the program line drawn 7 on 4, 0 none
  };
  const Case cases[] = {
      {"passed", "\x06", true, "Creating executable file...", 0},
      {"failed", std::string("\x08", 1) + "Bad" + std::string("\0\0\0\0", 4), false, "Bad", 0},
      {"failed on a line", std::string("\x08", 1) + "Bad" + std::string("\2\0\0\0", 4), false, "Bad on line 2", 2},
  };
  setlines({"PRINT 1", "PRINT 2"});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ed.view.cursory = 1;
    host.keys.clear();
    host.waits = 0;
    EXPECT_FALSE(call(c.check)) << "the check's call ends at the window close";
    ed.link.editorerrorcode = PHASE_FINDFILE;
    ed.link.editorrequest = std::string(1, (char)REQUEST_EDITORERROR);
    host.keys = {"\r", F5};  // the box's OK, then the run key
    host.waits = 0;
    int32 result = 0;
    bool returned = true;
    try {
      result = editormain(ed);
    } catch (const ProgramEnded &) {
      returned = false;
    }
    EXPECT_EQ(returned, c.builds);
    EXPECT_EQ(result, c.builds ? RESULT_BUILD : 0);
    EXPECT_EQ(ed.check.runrequested, 0) << "no wait for a check that has ended";
    EXPECT_EQ(statusrow(), c.status);
    for (int32 line = 1; line <= 2; line++)
      EXPECT_EQ(cellattr(3, line + 2, 2), line == c.errorline ? 4 * 16 + 7 : 1 * 16 + 7) << "line " << line;
    ed.link.editorerrorcode = PHASE_EDITOR;
  }
}

TEST_F(EditorLoopTest, CtrlZAndCtrlYStepThroughTheRing) {
  struct Services : EditorServices {
    // Without the editing keys, which would type the code when Ctrl is not held.
    void handlekeys(Editor &ed) override {
      if (!mousestep(ed)) shortcutkeys(ed);
    }
    // A window close only ends a call here; the save question it asks about
    // unsaved work is the File menu's, tested there.
    void exitcommand(Editor &) override { throw ProgramEnded(); }
  } services;
  ed.services = &services;
  recordchange(ed);
  std::string t = "changed";
  buffersetline(ed, 1, t);
  ed.program.textchanged = 1;
  recordchange(ed);
  struct Case {
    int32 flags;
    std::string key, line;
  };
  const Case cases[] = {{4, "\x1a", ""}, {0, "\x19", ""}, {4, "\x19", "changed"}, {12, "\x1a", "changed"}};
  for (const Case &c : cases) {
    host.flagpasses = {c.flags};
    host.keys = {c.key};
    host.waits = 0;
    call("");
    EXPECT_EQ(buffergetline(ed, 1), c.line);
  }
}

}  // namespace
