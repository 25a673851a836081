// What the file statements need of the TCP connection table (negative file numbers).
#pragma once
#include "runtime/core/types.h"

struct vxs;

// Closes a host, client or accepted connection; other handles are ignored.
void connection_close(int32 handle);
void connection_close_all();
int32 func__openhost(vxs *text);
int32 func__openclient(vxs *text);
int32 func__openconnection(int32 host);
int32 func__connected(int32 handle);
// 1 when the connection's last input fell short, 0 when not, -1 when the handle
// names no client or accepted connection.
int32 connection_eof(int32 handle);
