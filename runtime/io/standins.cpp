// Stand-ins under the real names of neighbours that are not built yet. The weak
// ones give way to the real definitions when those land.
#include <atomic>
#include <string>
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

// The screen's placement of printed text (FILES), until the screen's PRINT lands.
WEAK void makefit(vxs *text) {}
WEAK int32 func_pos(int32 dummy) { return 1; }

// Flags and texts of start-up and the display refresh.
WEAK std::string command_line_text;
WEAK std::atomic<int32> shell_running{0};
WEAK std::atomic<int32> fullscreen_request{-1};
