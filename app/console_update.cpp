// The console road's side of the update check: the wait for the update list
// fetched at start-up, then the updater with console lines and keys.
#include "app/app.h"
#include "app/console_user.h"
#include <cmath>
#include <cstdlib>

void ConsoleUpdateUser::print(const std::string &text, bool newline) {
  checked([&] { host.print(text, newline); });
}
void ConsoleUpdateUser::locate(int32 row, int32 column) {
  checked([&] { host.locate(row, column); });
}
std::string ConsoleUpdateUser::inkey() {
  std::string k;
  checked([&] { k = host.inkey(); });
  return k;
}
void ConsoleUpdateUser::limit(double fps) {
  checked([&] { host.limit(fps); });
}
// The console has no boxes: their texts are lines.
void ConsoleUpdateUser::message(const std::string &title, const std::string &text) { print(title + ": " + text, true); }
std::string ConsoleUpdateUser::question(const std::string &title, const std::string &text) {
  print(title + ": " + text + " (Y/N)", true);
  for (;;) {
    std::string k = inkey();
    if (k == "Y" || k == "y") return "Y";
    if (k == "N" || k == "n") return "N";
    limit(100);
  }
}
// g++ does not carry [[noreturn]] through a virtual call: a host that came back
// would be a fault, and ends the process.
void ConsoleUpdateUser::endprogram() {
  host.endprogram();
  std::abort();
}

void consoleupdatewait(UpdateMode mode, const UpdateCaller &caller) {
  if (updateslot < 1 || updateslot > 1) return;
  static RuntimeHost host;
  ConsoleUpdateUser user(host);
  try {
    updatestarttime = (float)host.timer();
    for (;;) {
      polldownloads();
      if (downloadslots[updateslot].state == 2) {
        selfupdate(user, mode, caller);
        updateslot = 0;
        return;
      }
      if (std::fabs(host.timer() - updatestarttime) >= 3) break;
      host.limit(10);
    }
  } catch (const EditorRuntimeError &) {
  }
  if (updateslot) giveupdownload(updateslot);
}
