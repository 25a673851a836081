// The editor's host for unit tests: the runtime's own text pages, with keys,
// the window's close request and time scripted (a fake clock that each wait
// moves on). Page cells are read back by row and column.
#pragma once
#include <gtest/gtest.h>
#include <deque>
#include <string>
#include "editor/editor.h"

// Thrown where the program would end (SYSTEM).
struct ProgramEnded {};
// Thrown by a wait once the keys are used up and idlelimit waits passed.
struct WaitedTooLong {};

class ScriptedHost : public RuntimeHost {
 public:
  std::deque<std::string> keys;  // one INKEY$ per pass; "" is a quiet pass
  double clock = 1000.0;         // TIMER
  int32 waits = 0;               // idle waits so far
  int32 closeafterwaits = 3;     // a window close once the keys are used up and this many waits passed
  std::string lasttitle;
  int32 failinkeyat = 0;  // the INKEY$ call (counted from 1) that raises error 5; 0 none
  int32 inkeys = 0;
  int32 idlelimit = 0;  // > 0: throw WaitedTooLong after this many waits without keys
  int32 idlewaits = 0;
  double timerstep = 0;  // added to the clock on every TIMER read
  int32 flags = 0;       // the keyboard-flags byte (8: Alt held)
  // Queued mouse messages; one is handed out once INKEY$ has been called
  // `after` times. The pointer is a text cell.
  struct MouseMessage {
    float x, y;
    int32 button, wheel, after;
  };
  std::deque<MouseMessage> mouse;
  MouseMessage pointer{1, 1, 0, 0, 0};

  std::string inkey() override;
  // Per pass (each INKEY$ takes the next): the raw scan-code bytes that
  // INP(&H60) then hands out, the last one again when they are used up, and
  // the keyboard-flags byte from then on.
  std::deque<std::vector<int32>> rawpasses;
  std::deque<int32> flagpasses;
  std::vector<int32> raw;
  size_t rawread = 0;
  int32 lastraw = 0;
  int32 inp60() override;
  int32 keyboardflags() override { return flags; }
  int32 pressflags = -1;  // the flags at the keys' press when they differ from the flags now
  int32 inkeyflags() override { return pressflags >= 0 ? pressflags : flags; }
  int32 keydown(int32) override { return 0; }
  int32 mouseinput() override;
  float mousex() override { return pointer.x; }
  float mousey() override { return pointer.y; }
  int32 mousebutton(int32) override { return pointer.button; }
  int32 mousewheel() override { return pointer.wheel; }
  double timer() override { return clock += timerstep; }
  void limit(double fps) override;
  int32 exitrequests() override;
  bool nobody = false;  // unattended: no input can come any more
  bool unattended() override { return nobody; }
  void title(const std::string &text) override { lasttitle = text; }
  void mouseshow() override {}
  [[noreturn]] void endprogram() override { throw ProgramEnded(); }
  [[noreturn]] void endwithkey() override { throw ProgramEnded(); }
};

// Enters this process's scratch installation folder (with internal/temp) and
// removes the editor's files from it: keymap.txt, options.bin, undo.bin and
// autosave.bin.
void enterscratchinstallation();

// A fresh runtime text screen and an editor on the scripted host, set up as the
// first call leaves it (80 x 25, page 3 active, page 0 visible).
class EditorTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  Editor ed;
  void SetUp() override;
  // Character and attribute of a cell of the given page.
  int32 cellchar(int32 page, int32 row, int32 column);
  int32 cellattr(int32 page, int32 row, int32 column);
  // The characters of a row of page 3, columns from to to.
  std::string rowtext(int32 row, int32 from = 1, int32 to = 80);
  // The program as lines.
  void setlines(const std::vector<std::string> &lines);
  // One editor call with the request; true when it returned (with its result),
  // false when the program ended.
  bool call(const std::string &request = "", int32 *result = nullptr);
};
