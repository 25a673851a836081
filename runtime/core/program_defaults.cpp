// Minimal stand-ins under the real names of parts that are not built yet. Weak,
// so the real definitions take their place.
#include "runtime/core/standins.h"
#include "runtime/core/io_ports.h"
#include "runtime/screen/screen.h"
#include "runtime/core/string_store.h"
#include "runtime/core/errors.h"
#include "runtime/core/program_run.h"

#define WEAK __attribute__((weak))

// The system's own main program has no variables, handlers or COMMON records.
WEAK void sub_clear(int32 value, int32 passed) {}
WEAK void chain_common_save(int32 file_number) {}
WEAK void chain_common_restore(int32 file_number) {}
