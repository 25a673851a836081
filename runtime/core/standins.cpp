// Minimal stand-ins under the real names of parts that are not built yet. Weak,
// so the real definitions take their place.
#include "runtime/core/standins.h"
#include "runtime/core/io_ports.h"
#include "runtime/screen/screen.h"
#include "runtime/core/string_store.h"
#include "runtime/core/errors.h"
#include "runtime/core/program_run.h"

#define WEAK __attribute__((weak))

// CLEAR, RUN and CHAIN: a program without a CHAIN hand-over, RUN of a file and
// CHAIN not yet available (error 53), RUN's reset limited to the key traps.
WEAK void read_chain_state() {}
WEAK void sub_run(vxs *name) {
  if (new_error) return;
  error(53);
}
WEAK void sub_chain(vxs *name) {
  if (new_error) return;
  error(53);
}
WEAK void sub_run_init() {
  for (key_trap_record &k : key_traps) {
    k.handler = 0;
    k.state = TRAP_OFF;
    k.pending = 0;
  }
  key_trap_busy = 0;
}
// The system's own main program has no variables, handlers or COMMON records.
WEAK void sub_clear(int32 value, int32 passed) {}
WEAK void chain_common_save(int32 file_number) {}
WEAK void chain_common_restore(int32 file_number) {}
