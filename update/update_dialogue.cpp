// How the updater talks to the user: boxes in the editor's modes, console lines
// and key waits in the console's, all through the caller's UpdateUser.
#include "update/updater.h"
#include <cctype>
#include <cstdlib>

void Updater::print(const std::string &text) {
  guarded([&] { user.print(text, true); });
}

// INKEY$ at most 100 times a second, upper-cased; a question takes only Y or N.
std::string Updater::waitkey(bool yesno) {
  for (;;) {
    std::string k;
    if (!guarded([&] { k = user.inkey(); })) return "N";
    for (char &c : k) c = (char)std::toupper((unsigned char)c);
    if (!yesno && !k.empty()) return k;
    if (k == "Y" || k == "N") return k;
    if (!guarded([&] { user.limit(100); })) return "N";
  }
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
