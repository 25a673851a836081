// The system's main module; runs on the runtime's program thread: the start-up,
// then the road that the command line chose.
#include "compiler/main/main.h"
#include "editor/core/editor.h"

void *VXMAIN(void *arg) {
  startmainprogram();
  if (mainmodule.road == ROAD_CONSOLE) consoleroad();
  else {
    installeditor();
    editorroad();
  }
  consoleend();
}
