// The editor's side of the update check: the updater's user over the editor's
// boxes and screen, the updater's caller values for the editor, and the update
// poll of each pass of the editor loop.
#include "editor/dialogs/dialogs.h"
#include "runtime/runtime.h"
#include <cmath>
#include <cstdlib>

namespace {

// An editor call that failed is the updater's failed step.
template <class F> void checked(F call) {
  try {
    call();
  } catch (const EditorRuntimeError &) {
    throw UpdateUserFailed();
  }
}

}  // namespace

void EditorUpdateUser::print(const std::string &text, bool newline) {
  checked([&] { ed.host->print(text, newline); });
}
void EditorUpdateUser::locate(int32 row, int32 column) {
  checked([&] { ed.host->locate(row, column); });
}
std::string EditorUpdateUser::inkey() {
  std::string k;
  checked([&] { k = ed.host->inkey(); });
  return k;
}
void EditorUpdateUser::limit(double fps) {
  checked([&] { ed.host->limit(fps); });
}
void EditorUpdateUser::showpage() {
  checked([&] { ed.host->pcopy(3, 0); });
}
void EditorUpdateUser::message(const std::string &title, const std::string &text) {
  checked([&] { messagebox(ed, title, text); });
}
std::string EditorUpdateUser::question(const std::string &title, const std::string &text) {
  BoxAnswer answer = ANSWER_NO;
  checked([&] { answer = yesnobox(ed, title, text); });
  return answer == ANSWER_YES ? "Y" : "N";
}
// The page back, then the mouse button and Alt released; every part is tried.
void EditorUpdateUser::afterbox() {
  bool failed = false;
  auto part = [&](auto call) {
    try {
      call();
    } catch (const EditorRuntimeError &) {
      failed = true;
    }
  };
  part([&] {
    ed.host->pcopy(3, 0);
    ed.host->pages(3, 0);
  });
  part([&] { waitmouserelease(ed); });
  part([&] { waitaltrelease(ed); });
  if (failed) throw UpdateUserFailed();
}
void EditorUpdateUser::progresspage() {
  checked([&] {
    vxg_screen(0, 0, 0, 0, 0, 1 | 4 | 8);
    new_error = 0;
    ed.host->color(7, 1);
    ed.host->cls();
  });
}
bool EditorUpdateUser::beforerestart() {
  bool emptied = false;
  checked([&] { emptied = emptyautosavewhensaved(ed); });
  return emptied;
}
void EditorUpdateUser::restartfailed() {
  try {
    if (ed.undo.autosaved) writeautosavemarker(ed);
  } catch (const EditorRuntimeError &) {
  }
}
// g++ does not carry [[noreturn]] through a virtual call: a host that came back
// would be a fault, and ends the process.
void EditorUpdateUser::endprogram() {
  ed.host->endprogram();
  std::abort();
}

UpdateCaller editorupdatecaller(const Editor &ed) {
  UpdateCaller c;
  c.instance = ed.link.instancesuffix.empty() ? 1 : 2;  // the first instance has no suffix
  c.autoapply = ed.settings.updateautoapply;
  c.executable = "zelv" + ed.link.exeextension;
  return c;
}

void editorselfupdate(Editor &ed, UpdateMode mode) {
  EditorUpdateUser user(ed);
  selfupdate(user, mode, editorupdatecaller(ed));
}

void EditorServices::selfupdate(Editor &ed, UpdateMode mode) { editorselfupdate(ed, mode); }

bool editorupdatepoll(Editor &ed) {
  if (updateslot < 1 || updateslot > 1) return false;
  polldownloads();
  if (downloadslots[updateslot].state == 2) {
    editorselfupdate(ed, UPDATE_BACKGROUND);
    updateslot = 0;
    return true;
  }
  if (std::fabs(ed.host->timer() - updatestarttime) >= 5) giveupdownload(updateslot);
  return false;
}
