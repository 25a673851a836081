// The input-method backend on Linux. The Windows backend hooks the window's
// procedure for the input method manager's messages; SDL 1.2 gives no such
// messages here, so this backend is never available, installs nothing and posts
// no events. The layer and the overlay work all the same for events posted to it.
#include "runtime/input/input_method.h"

namespace {

int32 backend_available() { return 0; }

int32 backend_init() {
  ime_enabled = 1;
  return 0;
}

void backend_quit() {}

int32 backend_reset() { return 0; }

int32 backend_validate() {
  ime_enabled = 1;
  return 0;
}

int32 backend_invalidate() {
  ime_enabled = 0;
  return 0;
}

const uint16 *backend_name() { return nullptr; }

}  // namespace

const input_method_backend platform_input_method = {backend_available, backend_init,       backend_quit, backend_reset,
                                                    backend_validate,  backend_invalidate, backend_name, {}};
