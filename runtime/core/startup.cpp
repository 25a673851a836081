// Runtime start-up: builds the global state and runs the program thread.
#include "runtime/core/startup.h"

int32 runtime_main(int32 argc, char **argv) {
  VXMAIN(nullptr);
  return 0;
}
