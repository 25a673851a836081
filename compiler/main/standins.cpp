// Minimal stand-ins under the real names for entry points of subsystems that are
// not built yet. Weak, so the real definitions take their place; each goes when
// its subsystem lands.
#include "compiler/main/console.h"
#include "compiler/main/neighbours.h"
#include "compiler/main/prepass.h"
#include "compiler/source/source.h"
#include "runtime/core/string_store.h"

#define WEAK __attribute__((weak))

// Runtime core.
WEAK void sub__title(vxs *title) {}

// Downloader.
WEAK int32 startdownload(const std::string &address) { return 0; }
