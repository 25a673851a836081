// Stand-ins under the real names of neighbours that are not built yet. The weak
// ones give way to the real definitions when those land.
#include "runtime/io/connections.h"
#include "runtime/core/errors.h"
#include "runtime/core/string_store.h"

#define WEAK __attribute__((weak))

// TCP connections come later: no handle names a connection, and the network is a
// device that is not there.
void connection_close(int32 handle) {}
void connection_close_all() {}
int32 connection_eof(int32 handle) { return -1; }

static int32 no_network() {
  if (!new_error) error(68);
  return 0;
}
int32 func__openhost(vxs *text) {
  if (text->tmp) vxs_free(text);
  return no_network();
}
int32 func__openclient(vxs *text) {
  if (text->tmp) vxs_free(text);
  return no_network();
}
int32 func__openconnection(int32 host) { return no_network(); }
int32 func__connected(int32 handle) { return no_network(); }

// Sound and devices, until they exist. File writes go straight to the system, so
// there is nothing to flush yet.
#include "runtime/core/neighbours.h"
WEAK void tone_queue_serve() {}
WEAK void sound_play_limit_check() {}
WEAK void device_event(const SDL_Event *event) {}
WEAK int32 device_count() { return 0; }
WEAK int32 func__devices() { return 0; }
WEAK void files_flush_all() {}

// Tones of PRINT's CHR$(7) and the printing of the LPRINT page.
WEAK void tone_queue_add(double frequency, double duration, uint8 wait) {}
WEAK void sub__printimage(int32 image) {}
