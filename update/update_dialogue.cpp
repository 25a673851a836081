// How the updater talks to the user: boxes in the editor's modes, console lines
// and key waits in the console's, all through the caller's UpdateUser.
#include "update/updater.h"
#include "update/screen_io.h"
#include "runtime/base/thread_flags.h"
#include "runtime/platform/platform.h"
#include <cctype>
#include <cstdlib>

void Updater::print(const std::string &text) {
  guarded([&] { user.print(text, true); });
}

// INKEY$ at most 100 times a second, upper-cased; a question takes only Y or N.
// The wait is one for a key as INPUT's is (a headless run, or one whose script
// is used up, gets a window close), and it ends with "N" at that close or after
// updatesettings.answerseconds.
std::string Updater::waitkey(bool yesno) {
  key_wait_begin();
  double start = clockseconds();
  std::string answer = "N";
  for (;;) {
    std::string k;
    if (!guarded([&] { k = user.inkey(); })) break;
    for (char &c : k) c = (char)std::toupper((unsigned char)c);
    if ((!yesno && !k.empty()) || k == "Y" || k == "N") {
      answer = k;
      break;
    }
    if ((exit_requests & 1) || stop_program || secondssince(start) > updatesettings.answerseconds) break;
    if (!guarded([&] { user.limit(100); })) break;
  }
  key_wait_end();
  return answer;
}

void Updater::afterbox() {
  guarded([&] { user.afterbox(); });
}

void Updater::updatepage() {
  guarded([&] { user.progresspage(); });
}

void Updater::message(const std::string &title, const std::string &text) {
  guarded([&] { user.message(title, text); });
  afterbox();
}

// Anything but a "Y" counts as "N", a box that failed included.
std::string Updater::question(const std::string &title, const std::string &text) {
  std::string answer = "N";
  guarded([&] { answer = user.question(title, text); });
  afterbox();
  return answer == "Y" ? "Y" : "N";
}

bool Updater::failuredialogue() {
  if (editormode()) {
    guarded([&] { user.showpage(); });
    if (question("Download Failed", "Retry?") == "Y") {
      updatepage();
      return true;
    }
    return false;
  }
  print("Download Failed!");
  print("Retry? (Y/N)");
  if (waitkey(true) == "Y") return true;
  compilationfailed();
  return false;
}

void Updater::modifiedwarning(const std::string &name) {
  if (editormode()) {
    guarded([&] { user.showpage(); });
    message("This file has been modified by you but will be overwritten!", name);
    updatepage();
    return;
  }
  print("This file has been modified by you but will be overwritten: \"" + name + "\"");
  print("Press any key to continue");
  waitkey(false);
}

void Updater::compilationfailed() {
  if (caller.buildfailed && *caller.buildfailed) print("C++ COMPILATION FAILED!");
}

void Updater::endprogram() {
  user.endprogram();
  std::abort();  // a user whose end returns
}
