// The system's main module; runs on the runtime's program thread: the compiler's
// start-up, the update check of the start-up, then the road that the command
// line chose.
#include "app/app.h"
#include "compiler/main/main.h"

void *VXMAIN(void *arg) {
  compiler.hooks.consolebeforeend = [](ConsoleEnding ending) {
    consoleupdate(ending == ConsoleEnding::AfterBuild ? UPDATE_AFTERBUILD : UPDATE_AFTERERROR);
  };
  startmainprogram();
  startupupdatecheck();
  if (compiler.mainmodule.road == ROAD_CONSOLE) consoleroad();
  else {
    installeditor();
    editorroad();
  }
  consoleend();
}
