// The menu table under both operating-system tags: entries, counts, the texts
// that are also command identities, distinct access letters, and the menu bar.
#include <gtest/gtest.h>
#include <cctype>
#include <set>
#include "editor/editor.h"
#include "update/update.h"

namespace {

// Builds the menu table for one system tag on a bare Editor, with no host or screen, and compares
// the result as plain data. Tests get their Editor from built and read a menu's items back through
// entries; slot 0 of a menu holds its title and the items count from 1. The table also depends on
// the global updatesettings at the moment it is built, so a test that changes them must do so
// before calling built and put them back afterwards.
Editor built(const std::string &ostag) {
  Editor ed;
  ed.link.ostag = ostag;
  ed.settings.editorwidth = 80;
  buildmenutable(ed);
  return ed;
}

std::vector<std::string> entries(const Editor &ed, int32 m) {
  std::vector<std::string> v;
  for (int32 i = 1; i <= ed.menus.menuitemcount[m]; i++) v.push_back(ed.menus.menutable[m][i]);
  return v;
}

using Texts = std::vector<std::string>;

TEST(MenuTable, WindowsAndLinux) {
  Editor win = built("WIN"), lnx = built("LNX");
  EXPECT_EQ(win.menus.menucount, 6);
  EXPECT_EQ(lnx.menus.menucount, 6);
  EXPECT_EQ(entries(win, 1), (Texts{"#New", "#Open...", "#Save", "Save #As...", "-", "#Update", "-", "E#xit"}));
  EXPECT_EQ(entries(lnx, 1), (Texts{"#New", "#Open...", "#Save", "Save #As...", "-", "E#xit"}));
  EXPECT_EQ(entries(win, 2), (Texts{"Cu#t  Shift+Del or CTRL+X", "#Copy  Ctrl+Ins or CTRL+C",
                                    "#Paste  Shift+Ins or CTRL+V", "Cl#ear  Del", "Select #All  CTRL+A", "-",
                                    "#Undo  CTRL+Z", "#Redo  CTRL+Y", "-", "New #SUB...", "New #FUNCTION..."}));
  EXPECT_EQ(entries(lnx, 3), (Texts{"#SUBs...  F2"}));
  EXPECT_EQ(entries(lnx, 4), (Texts{"#Find...", "#Repeat Last Find  F3", "#Change...", "#Go to line..."}));
  EXPECT_EQ(entries(win, 5), (Texts{"#Start  F5", "-", "Start (#Detached)  Ctrl+F5", "Make E#XE Only  F11"}));
  EXPECT_EQ(entries(lnx, 5), (Texts{"#Start  F5", "-", "Start (#Detached)  Ctrl+F5", "Make E#xecutable Only  F11"}));
  EXPECT_EQ(win.menus.menuitemcount[6], 7);
  EXPECT_EQ(win.menus.menutable[6][4], "#Update...");
  EXPECT_EQ(entries(lnx, 6),
            (Texts{"#Display...", "#Language...", "#Code layout...", "#Backup/Undo...", "-", "#About..."}));
  for (const Editor *ed : {&win, &lnx}) {
    for (int32 m = 1; m <= ed->menus.menucount; m++)
      EXPECT_EQ(ed->menus.menutable[m][ed->menus.menuitemcount[m] + 1], "");
    // The title slot after the sixth menu is empty too, just like the slot after each menu's last
    // item.
    EXPECT_EQ(ed->menus.menutable[7][0], "");
  }
}

// A valid publisher key in the update settings brings the Update items into the
// Linux menus as under Windows; a malformed one leaves the menus as they are.
TEST(MenuTable, UpdateItemsOnceConfigured) {
  const UpdateSettings saved = updatesettings;
  Editor win = built("WIN");
  struct Case {
    std::string key;
    // A key counts when it is exactly 64 hex digits, in either case; 63, 66 or a "g" among 64 do
    // not. File then grows from 6 to 8 entries, the item plus a separator, while Options gains the
    // item alone, 6 to 7.
    int32 file, options;
  } cases[] = {
      {std::string(64, 'a'), 8, 7}, {std::string(32, '0') + std::string(32, 'F'), 8, 7},
      {std::string(63, 'a'), 6, 6}, {std::string(63, 'a') + "g", 6, 6},
      {std::string(66, 'a'), 6, 6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    updatesettings.publisherkey = c.key;
    Editor lnx = built("LNX");
    EXPECT_EQ(lnx.menus.menuitemcount[1], c.file);
    EXPECT_EQ(lnx.menus.menuitemcount[6], c.options);
    if (c.file == 8) {
      EXPECT_EQ(entries(lnx, 1), entries(win, 1));
      EXPECT_EQ(lnx.menus.menutable[6][4], "#Update...");
    }
    // The key adds items only; the text that depends on the system tag stays the Linux one.
    EXPECT_EQ(entries(lnx, 5).back(), "Make E#xecutable Only  F11");
  }
  updatesettings = saved;
}

TEST(MenuTable, LettersDiffer) {
  for (const char *tag : {"WIN", "LNX"}) {
    Editor ed = built(tag);
    std::set<char> titles;
    for (int32 m = 1; m <= ed.menus.menucount; m++) {
      titles.insert((char)std::toupper((unsigned char)ed.menus.menutable[m][0][0]));
      std::set<char> letters;
      int32 choosable = 0;
      for (const std::string &e : entries(ed, m)) {
        if (e == "-") continue;
        choosable++;
        size_t hash = e.find('#');
        // Must stop here on failure: npos + 1 wraps to 0, and the first character would pass for
        // the access letter.
        ASSERT_NE(hash, std::string::npos) << e;
        EXPECT_EQ(e.find('#', hash + 1), std::string::npos) << e;
        letters.insert((char)std::toupper((unsigned char)e[hash + 1]));
      }
      // The set drops repeats, so the sizes match only when no two items share a letter. Edit has
      // 11 entries, 2 of them separators, and needs 9 different letters.
      EXPECT_EQ((int32)letters.size(), choosable) << ed.menus.menutable[m][0] << " under " << tag;
    }
    EXPECT_EQ(titles, (std::set<char>{'F', 'E', 'V', 'S', 'R', 'O'}));
  }
}

TEST(MenuTable, MenuBarLine) {
  Editor ed = built("LNX");
  buildmenubarline(ed);
  // The titles take 41 columns, so 39 blanks fill the line to the width of 80 set in built.
  EXPECT_EQ(ed.menus.menubarline, "   File  Edit  View  Search  Run  Options" + std::string(39, ' '));
}

}  // namespace
