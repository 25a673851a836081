// The menu commands: every item of the menu table under both system tags
// reaches its own command, the fallback for an unknown text, Find from the
// keyboard, the run items, About, the update check and Repeat Last Find.
#include "editor/harness/menu_host.h"
#include "update/update.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <functional>
#include <map>

namespace {

using namespace keys;

// A port on 127.0.0.1 that nothing listens on.
int32 closedport() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  bind(fd, (sockaddr *)&a, sizeof a);
  getsockname(fd, (sockaddr *)&a, &n);
  close(fd);
  return ntohs(a.sin_port);
}

std::string clipboard;
int32 finds = 0;
// A clipboard of the test's own, and Find counted when countfinds is set.
struct Services : EditorServices {
  bool countfinds = false;
  void setclipboard(const std::string &t) override { clipboard = t; }
  std::string getclipboard() override { return clipboard; }
  void openfind(Editor &ed) override {
    if (countfinds) finds++;
    else EditorServices::openfind(ed);
  }
};

class MenuCommandTest : public MenuTest {
 public:
  Services services;
  UpdateSettings savedupdate = updatesettings;
  void SetUp() override {
    MenuTest::SetUp();
    ed.services = &services;
    // The update server: a local port where no one answers.
    updatesettings.host = "127.0.0.1";
    updatesettings.port = closedport();
  }
  void TearDown() override {
    updatesettings = savedupdate;
    downloadslots[1].state = 0;
  }
  // Two recorded lines, "ab" of line 1 selected, the cursor after it.
  void fixture() {
    ed.call = EditorCall();
    setlines({"abc", "def"});
    ed.program.textchanged = 1;
    recordchange(ed);
    ed.view.selecting = 1, ed.view.selectx = 1, ed.view.selecty = 1;
    ed.view.cursorx = 3, ed.view.cursory = 1, ed.view.viewx = ed.view.viewy = 1;
    ed.search.findtext = "def";
    ed.link.editorrunmode = -1;
    ed.check.runrequested = 0;
    clipboard = "XY";
    ed.program.editorunsaved = 0;
    mhost.seen.clear();
  }
  std::string line(int32 n) { return buffergetline(ed, n); }
  std::string statusrow() { return rowtext(ed.settings.editorheight - 3, 2, 60); }
};

// Each item text: the answers its dialog gets, and what shows that its own
// command ran.
struct Expect {
  std::vector<std::string> keys;
  std::function<bool(MenuCommandTest &, Editor &)> ran;
  bool ends = false;
};

TEST_F(MenuCommandTest, EveryMenuItemReachesItsCommand) {
  using T = MenuCommandTest;
  auto saw = [](const std::string &text) { return [text](T &t, Editor &) { return t.sawtext(text); }; };
  int32 undobefore = 0;
  const std::map<std::string, Expect> expected = {
      {"#New",
       {{}, [](T &t, Editor &e) { return e.text.linecount == 1 && t.line(1).empty() && t.mhost.lasttitle == "ZELV"; }}},
      {"#Open...", {{ESC}, saw(" Open ")}},
      {"#Save", {{ESC}, saw(" Save As ")}},
      {"Save #As...", {{ESC}, saw(" Save As ")}},
      {"#Update", {{ENTER}, saw("Could not connect to server.")}},
      {"E#xit", {{}, [](T &, Editor &) { return true; }, true}},
      {"Cu#t  Shift+Del or CTRL+X",
       {{}, [](T &t, Editor &e) { return t.line(1) == "c" && clipboard == "ab" && e.program.textchanged; }}},
      {"#Copy  Ctrl+Ins or CTRL+C",
       {{}, [](T &t, Editor &e) { return t.line(1) == "abc" && clipboard == "ab" && !e.program.textchanged; }}},
      {"#Paste  Shift+Ins or CTRL+V",
       {{}, [](T &t, Editor &e) { return t.line(1) == "XYc" && e.program.textchanged; }}},
      {"Cl#ear  Del",
       {{}, [](T &t, Editor &e) { return t.line(1) == "c" && clipboard == "XY" && e.program.textchanged; }}},
      {"Select #All  CTRL+A",
       {{}, [](T &, Editor &e) { return e.view.selecting && e.view.cursory == 2 && e.view.cursorx == 4; }}},
      {"#Undo  CTRL+Z", {{}, [&](T &, Editor &e) { return e.undo.undocurrent != undobefore; }}},
      {"#Redo  CTRL+Y", {{}, [&](T &, Editor &e) { return e.undo.undocurrent == undobefore; }}},
      {"New #SUB...",
       {{ENTER}, [](T &t, Editor &e) { return t.line(e.text.linecount - 2) == "SUB ab" && !e.view.selecting; }}},
      {"New #FUNCTION...", {{ENTER}, [](T &t, Editor &e) { return t.line(e.text.linecount - 2) == "FUNCTION ab"; }}},
      {"#SUBs...  F2", {{ESC}, saw(" SUBs ")}},
      {"#Find...", {{ESC}, saw(" Find ")}},
      {"#Repeat Last Find  F3",
       {{}, [](T &, Editor &e) { return e.view.cursory == 2 && e.view.cursorx == 1 && e.view.selectx == 4; }}},
      {"#Change...", {{ESC}, saw(" Change ")}},
      {"#Go to line...", {{ESC}, saw(" Go To Line ")}},
      {"#Start  F5",
       {{},
        [](T &t, Editor &e) {
          return e.link.editorrunmode == 0 && e.check.runrequested && t.statusrow().find("Checking program...") == 0;
        }}},
      {"Start (#Detached)  Ctrl+F5",
       {{}, [](T &, Editor &e) { return e.link.editorrunmode == 1 && e.check.runrequested; }}},
      {"Make E#xecutable Only  F11",
       {{}, [](T &, Editor &e) { return e.link.editorrunmode == 2 && e.check.runrequested; }}},
      {"Make E#XE Only  F11", {{}, [](T &, Editor &e) { return e.link.editorrunmode == 2 && e.check.runrequested; }}},
      {"#Display...", {{ESC}, saw(" Display ")}},
      {"#Language...", {{ESC}, saw(" Language ")}},
      {"#Code layout...", {{ESC}, saw(" Code Layout ")}},
      {"#Update...", {{ESC}, saw(" Update ")}},
      {"#Backup/Undo...", {{ESC}, saw(" Backup/Undo ")}},
      {"#About...", {{ENTER}, saw("ZELV Version 0.942")}},
  };
  int32 items = 0;
  for (const char *tag : {"LNX", "WIN"}) {
    ed.link.ostag = tag;
    buildmenutable(ed);
    for (int32 m = 1; m <= ed.menus.menucount; m++) {
      for (int32 i = 1; i <= ed.menus.menuitemcount[m]; i++) {
        const std::string text = ed.menus.menutable[m][i];
        if (text == "-") continue;
        auto found = expected.find(text);
        ASSERT_NE(found, expected.end()) << "no command known for " << text;
        fixture();
        undobefore = ed.undo.undocurrent;
        if (text == "#Redo  CTRL+Y") editorundo(ed);
        script(found->second.keys);
        // As the menu leaves it: the list on pages 1 and 0, page 2 without it.
        ed.host->pages(1, 0);
        bool ended = false;
        try {
          dispatchmenucommand(ed, text);
        } catch (const ProgramEnded &) {
          ended = true;
        }
        EXPECT_EQ(ended, found->second.ends) << text;
        EXPECT_EQ(shown(1, 1, 10), rowtext(1, 1, 10)) << text << ": page 3 is shown again";
        EXPECT_EQ(shown(1, 1, 80).find("NOT IMPLEMENTED"), std::string::npos) << text;
        EXPECT_TRUE(found->second.ran(*this, ed)) << text;
        EXPECT_TRUE(mhost.keys.empty()) << text << ": its dialog took the answers";
        items++;
      }
    }
  }
  EXPECT_EQ(items, 27 + 29);
}

TEST_F(MenuCommandTest, UnknownItemTextNamesItselfAndEnds) {
  EXPECT_THROW(dispatchmenucommand(ed, "#Nothing"), ProgramEnded);
  EXPECT_EQ(shown(1, 1, 37), "MENU ITEM [#Nothing] NOT IMPLEMENTED!");
  EXPECT_EQ(shown(2, 1, 10), std::string(10, ' '));
}

TEST_F(MenuCommandTest, AltSThenEnterOpensFindOnce) {
  services.countfinds = true;
  finds = 0;
  mhost.flagpasses = {8, 0};
  script({alt('S'), ENTER});
  EXPECT_FALSE(call());  // the window closes once the keys are used up
  EXPECT_EQ(finds, 1);
}

TEST_F(MenuCommandTest, RunItemEndsTheCallLikeF5) {
  // A passed check: the run item builds at once, and the call returns 9.
  script({alt('R'), "s"});
  int32 result = 0;
  ed.link.editorbuilt = 0;
  EXPECT_TRUE(call(std::string(1, (char)REQUEST_CHECKPASSED), &result));
  EXPECT_EQ(result, RESULT_BUILD);
  EXPECT_EQ(ed.link.editorrunmode, 0);
  EXPECT_EQ(ed.link.editorreply, "untitled");
  EXPECT_EQ(statusrow().find("Creating executable file..."), 0u) << statusrow();
  script({alt('R'), "x"});
  EXPECT_TRUE(call(std::string(1, (char)REQUEST_CHECKPASSED), &result));
  EXPECT_EQ(result, RESULT_BUILD);
  EXPECT_EQ(ed.link.editorrunmode, 2);
}

TEST_F(MenuCommandTest, AboutShowsTheVersion) {
  script({alt('O'), "a", ENTER});
  EXPECT_FALSE(call());
  EXPECT_TRUE(sawtext(" About ")) << mhost.seen;
  EXPECT_TRUE(sawtext(" ZELV Version 0.942 "));
}

// The update check while the background check's download still holds the
// slot shows a box, and the editor goes on.
TEST_F(MenuCommandTest, UpdateCheckWithABusySlotShowsABox) {
  downloadslots[1].state = 1;
  script({ENTER});
  ed.host->pages(1, 0);
  dispatchmenucommand(ed, "#Update");
  EXPECT_TRUE(sawtext("Too many active downloads!"));
  EXPECT_TRUE(sawtext(" Update "));
  EXPECT_TRUE(mhost.keys.empty());
  EXPECT_EQ(downloadslots[1].state, 1) << "the background check's download is left alone";
  EXPECT_EQ(updateslot, 0);
}

// Repeat Last Find with no match shows its box; the editor then goes on as before.
TEST_F(MenuCommandTest, RepeatFindWithoutAMatchGivesTheEditorItsPageBack) {
  setlines({"abc"});
  ed.search.findtext = "zz";
  script({alt('S'), "r", ENTER, "q"});
  int32 result = 0;
  EXPECT_TRUE(call("", &result));
  EXPECT_EQ(result, RESULT_NEWCHECK);
  EXPECT_TRUE(sawtext("Match not found"));
  EXPECT_EQ(line(1), "qabc");
  EXPECT_EQ(shown(3, 2, 5), "qabc") << "the typed key is on the screen";
}

TEST_F(MenuCommandTest, CodeLayoutChangeRestartsTheCheckWithTheCursorLine) {
  script({alt('O'), "c", " ", ENTER});
  int32 result = 0;
  EXPECT_TRUE(call("", &result));
  EXPECT_EQ(result, RESULT_NEWCHECK);
  EXPECT_TRUE(sawtext(" Code Layout "));
  EXPECT_EQ(ed.settings.autospacing, 0);
  // Confirmed without a change: nothing restarts.
  ed.program.editorunsaved = 0;
  script({alt('O'), "c", ENTER});
  EXPECT_FALSE(call());
}

TEST_F(MenuCommandTest, DisplayWithANewSizeRebuildsTheScreenAndEndsThePass) {
  setlines({"a", "b", "c", "d", "e", "f", "g", "h"});
  ed.view.cursorx = 2, ed.view.cursory = 3;
  ed.program.editorunsaved = 1;
  ed.program.textchanged = 0;
  const std::vector<std::string> widthto100 = {alt('O'), "d", BACKSPACE, BACKSPACE, "1", "0", "0", ENTER};
  // The given line of an included file, as the check sends it: its line
  // number is lowered once for this request, whatever the command does.
  auto given = [&](const std::vector<std::string> &k) {
    ed.check.checkrunning = 1;
    ed.check.checkline = 5;
    script(k);
    int32 result = 0;
    EXPECT_TRUE(call(std::string(1, (char)REQUEST_GIVENLINE) + "X = 1", &result));
    EXPECT_EQ(result, RESULT_NEXTLINE);
    return ed.check.checkline;
  };
  int32 unchanged = given({});
  EXPECT_EQ(given(widthto100), unchanged);
  EXPECT_TRUE(sawtext(" Display "));
  EXPECT_EQ(ed.settings.editorwidth, 100);
  EXPECT_EQ(ed.menus.menubarline.size(), 100u);
  EXPECT_EQ(ed.view.cursorx, 1);
  EXPECT_EQ(ed.view.cursory, 1);
  EXPECT_EQ(ed.text.linecount, 8) << "the program stays";
  EXPECT_EQ(ed.program.editorunsaved, 1);
  EXPECT_EQ(rowtext(1, 1, 100), ed.menus.menubarline);
  EXPECT_EQ(cellchar(0, 2, 100), 191) << "the frame's corner in the new last column";
  // Cancelled, nothing changes.
  ed.view.cursorx = 2;
  ed.program.editorunsaved = 0;
  script({alt('O'), "d", ESC});
  EXPECT_FALSE(call());
  EXPECT_EQ(ed.settings.editorwidth, 100);
  EXPECT_EQ(ed.view.cursorx, 2);
}

}  // namespace
