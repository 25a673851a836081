// Minimal stand-ins under the real names for entry points of subsystems that are
// not built yet. Weak, so the real definitions take their place; each goes when
// its subsystem lands.
#include "compiler/main/neighbours.h"

#define WEAK __attribute__((weak))

// Downloader.
WEAK int32 startdownload(const std::string &address) { return 0; }
