// How the updater talks to the user: the editor's boxes over its screen in
// modes 0 and 1, console lines and key waits in modes 2 and 3.
#include "update/updater.h"
#include "editor/dialogs/dialogs.h"
#include "runtime/runtime.h"
#include <cctype>
#include <cstdlib>

namespace {

// A host call under the updater's trap.
template <class F> bool guarded(Updater &u, F call) {
  try {
    call();
    return true;
  } catch (const EditorRuntimeError &) {
    u.updateerror = 1;
    return false;
  }
}

}  // namespace

void Updater::print(const std::string &text) {
  guarded(*this, [&] { h.print(text, true); });
}

// INKEY$ at most 100 times a second, upper-cased; a question takes only Y or N.
std::string Updater::waitkey(bool yesno) {
  for (;;) {
    std::string k;
    if (!guarded(*this, [&] { k = h.inkey(); })) return "N";
    for (char &c : k) c = (char)std::toupper((unsigned char)c);
    if (!yesno && !k.empty()) return k;
    if (k == "Y" || k == "N") return k;
    if (!guarded(*this, [&] { h.limit(100); })) return "N";
  }
}

void Updater::afterbox() {
  guarded(*this, [&] {
    h.pcopy(3, 0);
    h.pages(3, 0);
  });
  guarded(*this, [&] { waitmouserelease(ed); });
  guarded(*this, [&] { waitaltrelease(ed); });
}

void Updater::updatepage() {
  guarded(*this, [&] {
    vxg_screen(0, 0, 0, 0, 0, 1 | 4 | 8);
    new_error = 0;
    h.color(7, 1);
    h.cls();
  });
}

void Updater::message(const std::string &title, const std::string &text) {
  guarded(*this, [&] { messagebox(ed, title, text); });
  afterbox();
}

// Anything but a "Y" counts as "N", a box that failed included.
std::string Updater::question(const std::string &title, const std::string &text) {
  std::string answer = "N";
  guarded(*this, [&] { answer = yesnobox(ed, title, text); });
  afterbox();
  return answer == "Y" ? "Y" : "N";
}

bool Updater::failuredialogue() {
  if (editormode()) {
    guarded(*this, [&] { h.pcopy(3, 0); });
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
    guarded(*this, [&] { h.pcopy(3, 0); });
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
  h.endprogram();
  std::abort();  // a host whose end returns
}
