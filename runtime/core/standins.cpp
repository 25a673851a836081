// Minimal stand-ins under the real names of parts that are not built yet. Weak,
// so the real definitions take their place.
#include "runtime/core/standins.h"
#include "runtime/core/io_ports.h"
#include "runtime/screen/screen.h"
#include "runtime/core/string_store.h"

#define WEAK __attribute__((weak))
