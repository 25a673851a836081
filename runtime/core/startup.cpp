// Runtime start-up: builds the global state and runs the program thread.
#include "runtime/core/startup.h"
#include "runtime/core/core.h"

int32 runtime_main(int32 argc, char **argv) {
  strings_init();  // emulated memory, the string store and the permanent strings
  VXMAIN(nullptr);
  return 0;
}
