// The undo ring: the first record and the autosave marker, the merge rule of
// typing, undo and redo along the chain, the wrap at the limit, a damaged ring
// refused, the question before undoing into an earlier program, and recovery.
#include "editor/harness/scripted_host.h"
#include <filesystem>
#include <fstream>
#include "runtime/runtime.h"
#include "tests/support/file_text.h"

namespace {

int32 longat(const std::string &s, size_t position) {
  uint32 v = 0;
  for (int i = 0; i < 4; i++) v |= (uint32)(uint8)s[position - 1 + i] << (8 * i);
  return (int32)v;
}

const char *const UNDO = "internal/temp/undo.bin";
const char *const AUTOSAVE = "internal/temp/autosave.bin";

BoxAnswer answer;
std::vector<std::string> asked;

// The boxes recorded and answered with `answer`.
struct ScriptedBoxes : EditorServices {
  BoxAnswer askrecover(Editor &) override {
    asked.push_back("recover");
    return answer;
  }
  BoxAnswer askyesno(Editor &, const std::string &title, const std::string &text) override {
    asked.push_back(title + ": " + text);
    return answer;
  }
  void showerror(Editor &, const std::string &message) override { asked.push_back("box: " + message); }
};

class UndoTest : public EditorTest {
 protected:
  ScriptedBoxes boxes;
  void SetUp() override {
    EditorTest::SetUp();
    ed.services = &boxes;
    asked.clear();
    answer = ANSWER_YES;
  }
  // One pass with a typed key as the editing keys will handle it: the pass
  // lowers the run counter, the key goes in at the cursor, the merge rule and
  // the change handler follow.
  void type(char k) {
    if (ed.undo.undorun > 0) ed.undo.undorun--;
    std::string line = buffergetline(ed, ed.view.cursory);
    if (k == 8) {
      line.erase((size_t)ed.view.cursorx - 2, 1);
      ed.view.cursorx--;
    } else {
      if (line.size() < (size_t)ed.view.cursorx - 1) line.resize((size_t)ed.view.cursorx - 1, ' ');
      line.insert((size_t)ed.view.cursorx - 1, 1, k);
      ed.view.cursorx++;
    }
    buffersetline(ed, ed.view.cursory, line);
    undomergekey(ed, (uint8)k);
    ed.program.textchanged = 1;
    EXPECT_EQ(recordchange(ed), RESULT_NEWCHECK);
  }
  // A cursor key: input that is no typed key.
  void otherinput() {
    if (ed.undo.undorun > 0) ed.undo.undorun--;
  }
  // Undo or redo as the key does it, with the change handler of the same call.
  std::string step(bool undo) {
    if (undo) editorundo(ed);
    else editorredo(ed);
    if (ed.program.textchanged) recordchange(ed);
    return buffergetline(ed, 1);
  }
  // The records of the linear chain, from oldest to newest.
  int32 records() {
    std::string s = read_file(UNDO);
    int32 n = 0;
    for (int32 p = longat(s, 1); p <= longat(s, 5) && p > 0; p += longat(s, (size_t)p) + 8) n++;
    return n;
  }
};

TEST_F(UndoTest, FirstRecordStartsTheRingAndWritesTheMarker) {
  ASSERT_EQ(recordchange(ed), RESULT_NEWCHECK);
  std::string s = read_file(UNDO);
  EXPECT_EQ(longat(s, 1), 13);
  EXPECT_EQ(longat(s, 5), 13);
  EXPECT_EQ(longat(s, 9), 0);
  // One record of the empty program: n = 8 + 44, the fields, L = 8, the text, n.
  ASSERT_EQ(s.size(), 12u + 8 + 52);
  EXPECT_EQ(longat(s, 13), 52);
  EXPECT_EQ(longat(s, 13 + 44), 8);
  EXPECT_EQ(longat(s, 13 + 56), 52);
  EXPECT_EQ(ed.undo.undocurrent, 13);
  EXPECT_EQ(ed.undo.undofirst, 13);
  EXPECT_EQ(ed.program.editorunsaved, 0);
  EXPECT_EQ(read_file(AUTOSAVE), "\x01");
  EXPECT_EQ(ed.check.checkrunning, 1);
}

TEST_F(UndoTest, TypingMergesWordsAndUndoRedoWalkTheChain) {
  recordchange(ed);
  for (char k : std::string("abc de")) type(k);
  EXPECT_EQ(records(), 4) << "the start, a(bc), the space, d(e)";
  EXPECT_EQ(step(true), "abc");
  EXPECT_EQ(ed.view.cursorx, 5) << "the cursor comes back with the text";
  EXPECT_EQ(step(true), "abc");
  EXPECT_EQ(ed.view.cursorx, 4);
  EXPECT_EQ(step(true), "");
  EXPECT_EQ(step(true), "") << "nothing older";
  EXPECT_EQ(records(), 4) << "undo and redo record nothing";
  EXPECT_EQ(ed.program.editorunsaved, 1);
  EXPECT_EQ(step(false), "abc");
  EXPECT_EQ(step(false), "abc");
  EXPECT_EQ(step(false), "abc de");
  EXPECT_EQ(step(false), "abc de") << "nothing newer";
  EXPECT_TRUE(asked.empty());
}

TEST_F(UndoTest, MergeRuleCases) {
  struct Case {
    std::string keys;  // '\b' Backspace, '>' a cursor key
    int32 records;     // after the first record
  };
  const Case cases[] = {
      {"x==", 3},         // a letter, then two equals signs: a record each
      {"x===", 3},        // the third equals sign replaces the second
      {"abc\b\b", 2},     // the first Backspace gets a record, the second folds into it
      {"abc\b>\b\b", 4},  // Backspace, a cursor key, Backspace, Backspace: three records
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    std::filesystem::remove(UNDO);
    ed.undo.undocurrent = ed.undo.undofirst = 0;
    ed.undo.undorun = ed.undo.undolastkey = 0;
    ed.view.cursorx = 1;
    std::string empty;
    buffersetline(ed, 1, empty);
    recordchange(ed);
    for (char k : c.keys) {
      if (k == '>') otherinput();
      else type(k);
    }
    EXPECT_EQ(records() - 1, c.records);
  }
}

TEST_F(UndoTest, AChangeAfterUndoFollowsTheNewestRecord) {
  recordchange(ed);
  type('a');
  type('-');
  type('-');
  step(true);
  step(true);
  EXPECT_EQ(buffergetline(ed, 1), "a");
  ed.view.cursorx = 2;
  type('!');
  EXPECT_EQ(step(false), "a!") << "redo has nothing after the newest record";
  EXPECT_EQ(step(true), "a--") << "the state before the undo steps";
}

TEST_F(UndoTest, RingWrapsAtTheLimit) {
  ed.settings.undolimit = 10;
  std::string big(3000000, 'x');
  buffersetline(ed, 1, big);
  for (int i = 0; i < 6; i++) {
    ed.program.textchanged = 1;
    recordchange(ed);
  }
  std::string s = read_file(UNDO);
  int32 S = 3000008 + 52;
  EXPECT_EQ(longat(s, 5), 13);
  EXPECT_EQ(longat(s, 9), 13 + 4 * S) << "the first record that starts beyond the limit";
  EXPECT_EQ(longat(s, 1), 13 + S) << "the record at 13 was dropped";
  EXPECT_EQ(ed.undo.undofirst, -1);
  // Undo from 13 goes to the record before the wrap, redo back.
  editorundo(ed);
  EXPECT_EQ(ed.undo.undocurrent, 13 + 4 * S);
  recordchange(ed);
  editorredo(ed);
  EXPECT_EQ(ed.undo.undocurrent, 13);
}

TEST_F(UndoTest, DamagedRingStartsFresh) {
  // A sound ring of two records to damage.
  recordchange(ed);
  type('a');
  const std::string sound = read_file(UNDO);
  std::string wronglength = sound;
  wronglength[12 + 60] = 0x7f;  // the second record's n
  std::string loop = sound;
  loop.replace(4, 4, std::string("\x0d\x00\x00\x00", 4));
  loop.replace(0, 4, std::string("\x44\x00\x00\x00", 4));  // oldest after newest, no wrap end
  const std::string cases[] = {sound.substr(0, sound.size() - 10), wronglength, loop, sound.substr(0, 7),
                               std::string("\x0d\0\0\0\x0d\0\0\0\0\0\0\0\x08\0\0\0", 16)};
  for (const std::string &damaged : cases) {
    Editor fresh;
    fresh.host = &host;
    fresh.services = &boxes;
    fresh.link.tempfolder = "./internal/temp/";
    write_file(UNDO, damaged);
    editorsetup(fresh);
    ASSERT_EQ(recordchange(fresh), RESULT_NEWCHECK);
    std::string s = read_file(UNDO);
    EXPECT_EQ(longat(s, 1), 13);
    EXPECT_EQ(longat(s, 5), 13);
    EXPECT_EQ(s.size(), 12u + 60);
    editorundo(fresh);
    EXPECT_EQ(fresh.program.textchanged, 0) << "nothing older in a fresh ring";
    EXPECT_NE(file_number_used(150), 1);
  }
}

TEST_F(UndoTest, UndoIntoAnEarlierProgramAsksFirst) {
  std::string t = "old";
  buffersetline(ed, 1, t);
  recordchange(ed);
  // File Open of another program.
  t = "new";
  buffersetline(ed, 1, t);
  ed.program.programname = "new.bas";
  ed.program.editorunsaved = -1;
  ed.undo.undofirst = 0;
  ed.program.textchanged = 1;
  recordchange(ed);
  answer = ANSWER_NO;
  EXPECT_EQ(step(true), "new");
  EXPECT_EQ(asked, (std::vector<std::string>{"Undo: Undo through previous program content?"}));
  EXPECT_EQ(ed.program.programname, "new.bas");
  answer = ANSWER_YES;
  EXPECT_EQ(step(true), "old");
  EXPECT_EQ(ed.program.programname, "");
  EXPECT_EQ(host.lasttitle, "ZELV");
  EXPECT_EQ(ed.program.editorunsaved, 1);
  EXPECT_EQ(ed.undo.undofirst, -1);
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(UndoTest, RecoveryOfferedByAOneByteMarker) {
  recordchange(ed);
  std::string t = "saved work";
  buffersetline(ed, 1, t);
  ed.program.textchanged = 1;
  recordchange(ed);
  ASSERT_EQ(step(true), "");  // the earlier run undid past its newest record
  const std::string ring = read_file(UNDO);
  std::string wrongtext = ring;
  wrongtext[ring.size() - 20] = (char)0x7f;  // a line length inside the newest record
  struct Case {
    std::string marker, ring;
    BoxAnswer answer;
    std::vector<std::string> asked;
    std::string line;
    int32 unsaved;
  };
  const std::string unread = "box: The auto-saved backup could not be read";
  const Case cases[] = {
      {"\x01", ring, ANSWER_YES, {"recover"}, "saved work", 1},
      {"\x01", ring, ANSWER_NO, {"recover"}, "", -1},
      {"", ring, ANSWER_YES, {}, "", -1},
      // Nothing to recover, or a backup that cannot be read: said, and nothing restored.
      {"\x01", "", ANSWER_YES, {"recover", unread}, "", -1},
      {"\x01", ring.substr(0, ring.size() - 10), ANSWER_YES, {"recover", unread}, "", -1},
      {"\x01", wrongtext, ANSWER_YES, {"recover", unread}, "", -1},
      {"\x01", "garbage of a ring", ANSWER_YES, {"recover", unread}, "", -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.answer) + " " + std::to_string(c.marker.size()));
    write_file(AUTOSAVE, c.marker);
    write_file(UNDO, c.ring);
    Editor fresh;
    fresh.host = &host;
    fresh.services = &boxes;
    fresh.link.tempfolder = "./internal/temp/";
    editorsetup(fresh);
    asked.clear();
    answer = c.answer;
    recoverautosave(fresh);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(read_file(UNDO), c.ring) << "the ring as it was, damaged or not";
    EXPECT_EQ(buffergetline(fresh, 1), c.line);
    EXPECT_EQ(fresh.program.editorunsaved, c.unsaved);
    EXPECT_EQ(fresh.undo.undocurrent, 0);
    EXPECT_NE(file_number_used(150), 1);
  }
}

}  // namespace

namespace {

// The recovery question is the dialogs' box, answered by its letter.
TEST_F(EditorTest, RecoveryAsksThroughTheRecoverBox) {
  std::string t = "from the box";
  buffersetline(ed, 1, t);
  recordchange(ed);
  Editor fresh;
  fresh.host = &host;
  fresh.link.tempfolder = "./internal/temp/";
  editorsetup(fresh);
  host.keys = {"y"};
  recoverautosave(fresh);
  EXPECT_EQ(buffergetline(fresh, 1), "from the box");
  EXPECT_EQ(fresh.program.editorunsaved, 1);
}

}  // namespace
