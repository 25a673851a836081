// What the file statements need of the TCP connection table (negative file numbers).
#pragma once
#include "runtime/core/types.h"

// Closes a host, client or accepted connection; other handles are ignored.
void connection_close(int32 handle);
void connection_close_all();
// 1 when the connection's last input fell short, 0 when not, -1 when the handle
// names no client or accepted connection.
int32 connection_eof(int32 handle);
