// The menus' test set-up: the scripted host that also keeps every page the
// menus and dialogs showed, hands out the keyboard flags read by read, and can
// close the window at a chosen INKEY$; a fixture on it.
#pragma once
#include "editor/harness/scripted_host.h"
#include "editor/harness/dialog_test.h"

class MenuHost : public ScriptedHost {
 public:
  std::string seen;             // every drawing page shown (page 1 onto page 0), rows joined by "\n"
  std::deque<int32> flagreads;  // the keyboard flags of the next reads, then `flags`
  int32 closeatinkey = 0;       // the INKEY$ call after which the window close is pending
  bool closepending = false;

  void pcopy(int32 source, int32 destination) override {
    if (source == 1 && destination == 0) {
      for (int32 row = 1; row <= 25; row++) {
        for (int32 column = 1; column <= 80; column++) seen += (char)screenchar(row, column);
        seen += '\n';
      }
    }
    ScriptedHost::pcopy(source, destination);
  }
  int32 keyboardflags() override {
    if (!flagreads.empty()) {
      flags = flagreads.front();
      flagreads.pop_front();
    }
    return flags;
  }
  std::string inkey() override {
    std::string k = ScriptedHost::inkey();
    if (closeatinkey && inkeys == closeatinkey) closepending = true;
    return k;
  }
  int32 exitrequests() override {
    if (closeatinkey) {
      bool c = closepending;
      closepending = false;
      return c ? 1 : 0;
    }
    return ScriptedHost::exitrequests();
  }
};

class MenuTest : public EditorTest {
 public:
  MenuHost mhost;
  void SetUp() override {
    EditorTest::SetUp();
    ed.host = &mhost;
    mhost.idlelimit = 20;
    ed.link.versiontext = "0.942";
    recordchange(ed);  // the first call's change: the program as it starts, saved
  }
  void script(const std::vector<std::string> &k) { mhost.keys.assign(k.begin(), k.end()); }
  bool sawtext(const std::string &text) const { return mhost.seen.find(text) != std::string::npos; }
  // Characters and attributes of page 0 (what the window shows).
  std::string shown(int32 row, int32 from, int32 to) {
    std::string s;
    for (int32 c = from; c <= to; c++) s += (char)cellchar(0, row, c);
    return s;
  }
  int32 shownattr(int32 row, int32 column) { return cellattr(0, row, column); }
};
