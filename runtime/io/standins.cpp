// Stand-ins until the TCP connection table exists: no handle names a connection.
#include "runtime/io/connections.h"

void connection_close(int32 handle) {}
void connection_close_all() {}
int32 connection_eof(int32 handle) { return -1; }

// The screen's placement of printed text, until the screen's PRINT lands.
#include "runtime/core/types.h"
struct vxs;
__attribute__((weak)) void makefit(vxs *text) {}
__attribute__((weak)) int32 func_pos(int32 dummy) { return 1; }

// Flags and texts of start-up and the display refresh, until those land.
#include <atomic>
#include <string>
__attribute__((weak)) std::string command_line_text;
__attribute__((weak)) std::atomic<int32> shell_running{0};
__attribute__((weak)) std::atomic<int32> fullscreen_request{-1};
