// The shortcut keys: Select All's extent, F3 with and without a find text,
// F2, and AltGr or a bare control code not taken for a shortcut.
#include "editor/harness/scripted_host.h"

namespace {

// Shared by the tests of this file, so SetUp sets both back to zero before each one.
int32 finds, subs;
// Stands in for the editor's services: the Find and SUBs commands only raise a counter, and a test
// can tell which one a key reached.
struct Counting : EditorServices {
  void openfind(Editor &) override { finds++; }
  void opensubs(Editor &) override { subs++; }
};

class ShortcutKeysTest : public EditorTest {
 protected:
  Counting services;
  void SetUp() override {
    EditorTest::SetUp();
    ed.services = &services;
    finds = subs = 0;
  }
  // Returns whether the key was taken as a shortcut. The flags go through fixaltgr first, so that
  // Ctrl and Alt together, 4 + 8 = 12, do not count as Ctrl.
  bool press(const std::string &k, int32 flags) {
    ed.call.passkey = k;
    ed.keys.keyflags = flags;
    fixaltgr(ed.keys.keyflags);
    return shortcutkeys(ed);
  }
};

TEST_F(ShortcutKeysTest, SelectAll) {
  struct Case {
    std::vector<std::string> lines;
    int32 x, y;
  };
  const Case cases[] = {{{""}, 1, 1}, {{"one", "abc"}, 4, 2}};
  for (const Case &c : cases) {
    setlines(c.lines);
    ed.view.cursorx = 2, ed.view.cursory = 1, ed.view.selecting = 0, ed.program.textchanged = 0;
    EXPECT_TRUE(press("\x01", 4));
    EXPECT_EQ(ed.view.selecting, 1);
    EXPECT_EQ(ed.view.selectx, 1);
    EXPECT_EQ(ed.view.selecty, 1);
    EXPECT_EQ(ed.view.cursorx, c.x);
    EXPECT_EQ(ed.view.cursory, c.y);
    EXPECT_EQ(ed.program.textchanged, 0);
  }
}

TEST_F(ShortcutKeysTest, NotTakenWithoutCtrlOrWithAltGr) {
  setlines({"abc"});
  for (const char *k : {"\x01", "\x19", "\x1a"}) {
    SCOPED_TRACE((int)k[0]);
    ed.view.selecting = 0;
    EXPECT_FALSE(press(k, 0));
    EXPECT_FALSE(press(k, 12));  // AltGr: Ctrl and Alt together
    EXPECT_EQ(ed.view.selecting, 0);
  }
}

TEST_F(ShortcutKeysTest, F3AndF2) {
  setlines({"abc"});
  ed.search.findtext.clear();
  EXPECT_TRUE(press(std::string(1, '\0') + (char)61, 0));
  EXPECT_EQ(finds, 1) << "no find text yet: the Find command";
  EXPECT_TRUE(press(std::string(1, '\0') + (char)60, 0));
  EXPECT_EQ(subs, 1);
  EXPECT_FALSE(press(std::string(1, '\0') + (char)62, 0));
}

}  // namespace
