// The scripted host and the editor test set-up.
#include "scripted_host.h"
#include "runtime/runtime.h"
#include "tests/support/fresh_screen.h"
#include "tests/support/scratch_folder.h"
#include "compiler/main/main.h"
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// One scratch installation folder per test process, removed at its end.
std::string scratchfolder;
void removescratch() { remove_folder(scratchfolder); }

}  // namespace

void enterscratchinstallation() {
  // The folder is made and its removal registered once per process; later calls only enter it
  // again and clear the files.
  if (scratchfolder.empty()) {
    scratchfolder = make_scratch_folder("editor");
    ASSERT_FALSE(scratchfolder.empty());
    std::filesystem::create_directories(scratchfolder + "/internal/temp");
    std::atexit(removescratch);
  }
  // The names below are relative, so the removal may run only once this folder is the current one.
  // A file that does not exist is no error there.
  ASSERT_EQ(chdir(scratchfolder.c_str()), 0);
  for (const char *f :
       {"keymap.txt", "internal/temp/options.bin", "internal/temp/undo.bin", "internal/temp/autosave.bin"})
    std::filesystem::remove(f);
}

int32 ScriptedHost::inp60() {
  if (rawread < raw.size()) lastraw = raw[rawread++];
  return lastraw;
}

std::string ScriptedHost::inkey() {
  // Each call counts, quiet ones too. The count is at least 1 here, so a failinkeyat of 0 never
  // matches.
  if (++inkeys == failinkeyat) editorerror(5);
  if (!rawpasses.empty()) {
    raw = rawpasses.front();
    rawpasses.pop_front();
    rawread = 0;
  }
  if (!flagpasses.empty()) {
    flags = flagpasses.front();
    flagpasses.pop_front();
  }
  if (keys.empty()) return "";
  std::string k = keys.front();
  keys.pop_front();
  // A queued "" also gets here and restarts the idle count, while an empty queue returns above and
  // lets it grow.
  idlewaits = 0;
  return k;
}

void ScriptedHost::limit(double fps) {
  waits++;
  // With an idlelimit of 20, the 21st wait in a row without keys throws, which ends a dialog that
  // would wait for ever.
  if (keys.empty() && idlelimit > 0 && ++idlewaits > idlelimit) throw WaitedTooLong();
  // One wait lasts one frame of the fake clock: at 10 per second it adds 0.1 seconds.
  clock += 1.0 / fps;
}

int32 ScriptedHost::mouseinput() {
  // Messages keep their order: one that is not yet due holds back those behind it.
  if (mouse.empty() || inkeys < mouse.front().after) return 0;
  pointer = mouse.front();
  mouse.pop_front();
  return -1;
}

int32 ScriptedHost::exitrequests() {
  // Counts all waits, also those made while keys were left, and keeps answering 1 for as long as
  // the condition holds.
  return keys.empty() && rawpasses.empty() && flagpasses.empty() && waits >= closeafterwaits ? 1 : 0;
}

void EditorTest::SetUp() {
  fresh_text_screen();
  // The relative temp folder set below is found only from inside the scratch installation.
  enterscratchinstallation();
  ed.host = &host;
  ed.link.ostag = "LNX";
  ed.link.tempfolder = "./internal/temp/";
  // The start-up tables as the compiler's main module makes them.
  for (int c : {10, 13, 26}) ed.link.strippedchar[c] = 1;
  for (int c : {7, 9, 10, 11, 12, 13, 26, 28, 29, 30, 31}) ed.link.unprintablechar[c] = 1;
  // Runs last, when the host, the link values and the character tables are in place.
  editorsetup(ed);
}

int32 EditorTest::cellchar(int32 page, int32 row, int32 column) {
  // The host reads cells from the active page, so the wanted page is made active for one read.
  // Page 3 must come back, since rowtext() reads whichever page is active.
  host.pages(page, 0);
  int32 c = host.screenchar(row, column);
  host.pages(3, 0);
  return c;
}

int32 EditorTest::cellattr(int32 page, int32 row, int32 column) {
  host.pages(page, 0);
  int32 a = host.screenattr(row, column);
  host.pages(3, 0);
  return a;
}

std::string EditorTest::rowtext(int32 row, int32 from, int32 to) {
  std::string s;
  for (int32 c = from; c <= to; c++) s += (char)host.screenchar(row, c);
  return s;
}

void EditorTest::setlines(const std::vector<std::string> &lines) {
  bufferreset(ed);
  for (size_t i = 0; i < lines.size(); i++) {
    std::string t = lines[i];
    buffersetline(ed, (int32)i + 1, t);
  }
  bufferseekline(ed, 1);
}

// Only the program's end is caught; WaitedTooLong goes on to the test. When the program ends,
// result keeps its old value.
bool EditorTest::call(const std::string &request, int32 *result) {
  ed.link.editorrequest = request;
  ed.link.editorerrorcode = 0;
  try {
    int32 r = editormain(ed);
    if (result) *result = r;
    return true;
  } catch (const ProgramEnded &) {
    return false;
  }
}
