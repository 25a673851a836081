// The update switches of the shared settings file, the start-up's update check and
// the console road's hand-over of its list.
// "options.bin" belongs to the editor (its layout: editor/core/options_layout.h);
// the start-up reads four fields of it and writes only the day of the last
// check, and only into a complete file.
#include <cstdlib>
#include "app/app.h"
#include "editor/core/options_layout.h"
#include "compiler/main/main.h"
#include "runtime/runtime.h"
#include "update/update.h"

namespace {

int32 readint(int32 f, int64 position, int32 bytes) {
  uint8 b[4] = {};
  if (!compilerfileget(f, position, b, bytes)) return 0;
  uint32 v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = (v << 8) | b[i];
  return bytes == 2 ? (int32)(int16)v : (int32)v;
}

}  // namespace

UpdateSwitches updateswitches;

void readupdateswitches() {
  UpdateSwitches &m = updateswitches;
  m.updatecheck = m.updateoncedaily = 1;
  m.updateautoapply = 0;  // updates are applied only when the user asks
  m.updatelastday = 0;
  // A settings file that cannot be opened (its folder is missing) is an internal error.
  if (!compilerfileopen(SCRATCHFILENO, OPTIONSFILE, COMPILERFILE_BINARY)) internalerror(76, PLACE_SETTINGS);
  if (compilerfilelength(SCRATCHFILENO) >= OPTIONS_COMPLETESIZE) {
    m.updatecheck = readint(150, OPTION_UPDATECHECK, 2) ? 1 : 0;
    m.updateoncedaily = readint(150, OPTION_UPDATEONCEDAILY, 2) ? 1 : 0;
    m.updateautoapply = readint(150, OPTION_UPDATEAUTOAPPLY, 2) ? 1 : 0;
    m.updatelastday = readint(150, OPTION_UPDATELASTDAY, 4);
  }
  compilerfileclose(SCRATCHFILENO);
}

int32 daynumber(const std::string &datetext) {
  auto value = [&](size_t at, size_t n) {
    return at + n <= datetext.size() ? std::atoi(datetext.substr(at, n).c_str()) : 0;
  };
  return value(3, 2) + value(0, 2) * 32 + value(6, 4) * 416;
}

// Stores the day of this check into a complete settings file.
static void storeupdateday(int32 day) {
  if (!compilerfileopen(SCRATCHFILENO, OPTIONSFILE, COMPILERFILE_BINARY)) internalerror(76, PLACE_SETTINGS);
  if (compilerfilelength(SCRATCHFILENO) >= OPTIONS_COMPLETESIZE) {
    uint8 b[4] = {(uint8)day, (uint8)(day >> 8), (uint8)(day >> 16), (uint8)(day >> 24)};
    compilerfileputat(SCRATCHFILENO, OPTION_UPDATELASTDAY, b, 4);
  }
  compilerfileclose(SCRATCHFILENO);
}

void runupdatecheck() {
  UpdateSwitches &m = updateswitches;
  if (!m.updatecheck || !updatesavailable(compiler.mainmodule.ostag)) return;
  int32 today = daynumber(datetext());
  if (m.updateoncedaily && today == m.updatelastday) return;
  m.updatelastday = today;
  storeupdateday(today);
  readupdatesettings();
  updateslot = startdownload(updatelistaddress());
  updatestarttime = (float)timernow();
}

void startupupdatecheck() {
  try {
    readupdateswitches();
    runupdatecheck();
  } catch (const InternalCompilerError &) {
    consolecompileerror("UNEXPECTED INTERNAL COMPILER ERROR!");
  }
}

void consoleupdate(UpdateMode mode) {
  if (!updateslot) return;
  UpdateCaller caller;
  caller.instance = compiler.mainmodule.tempfolderindex;
  caller.autoapply = updateswitches.updateautoapply;
  if (mode == UPDATE_AFTERBUILD) caller.buildfailed = &compiler.build.buildfailed;
  consoleupdatewait(mode, caller);
  new_error = 0;
}
