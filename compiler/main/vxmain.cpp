// The system's main module; runs on the runtime's program thread.
#include "compiler/main/main.h"

void *VXMAIN(void *arg) { return nullptr; }
