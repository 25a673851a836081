// Pasting 10,000 lines into the middle of a 10,000-line program: the paste's
// one splice beside inserting the same lines one at a time.
#include <chrono>
#include <cstdio>
#include <string>
#include "editor/editor.h"

namespace {

std::string board;
// Serves the paste from a string in memory, so the system's clipboard plays no part in the time;
// board must be filled before pasteclipboard runs.
struct Board : EditorServices {
  std::string getclipboard() override { return board; }
};

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void program(Editor &ed, int32 lines) {
  bufferreset(ed);
  for (int32 n = 1; n <= lines; n++) {
    std::string t = "PRINT \"program line " + std::to_string(n) + "\"";
    buffersetline(ed, n, t);
  }
  bufferseekline(ed, 1);
}

}  // namespace

int main() {
  const int32 lines = 10000;
  board.clear();
  for (int32 i = 1; i <= lines; i++) board += "x = x + " + std::to_string(i) + "\r\n";
  Board services;

  Editor ed;
  ed.services = &services;
  program(ed, lines);
  ed.view.cursorx = 1, ed.view.cursory = lines / 2;
  auto t0 = std::chrono::steady_clock::now();
  pasteclipboard(ed);
  double paste = seconds_since(t0);

  Editor one;
  program(one, lines);
  t0 = std::chrono::steady_clock::now();
  for (int32 i = 1; i <= lines; i++) {
    std::string t = "x = x + " + std::to_string(i);
    int32 n = lines / 2 + i - 1;
    bufferinsertline(one, n, t);
  }
  double linebyline = seconds_since(t0);

  std::printf("%-44s %9.3f s  (%d lines after)\n", "paste of 10,000 lines, one splice", paste, ed.text.linecount);
  std::printf("%-44s %9.3f s  (%d lines after)\n", "the same lines inserted one at a time", linebyline,
              one.text.linecount);
  // The two times compare only if both ways gave the same text, so a difference makes the exit
  // code 1.
  return ed.text.lines == one.text.lines ? 0 : 1;
}
