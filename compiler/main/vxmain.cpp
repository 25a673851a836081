// The system's main module; runs on the runtime's program thread. Until the
// compiler is built it only shows that the runtime started, and ends like SYSTEM.
#include <cstdio>
#include "compiler/main/main.h"

void *VXMAIN(void *arg) {
  std::printf("ZELV 0.942: the runtime started its window, program and timer threads.\n");
  std::printf("The compiler and the editor are not built yet.\n");
  close_program = 1;
  end();
}
