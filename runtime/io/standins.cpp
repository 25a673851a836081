// Stand-ins until the TCP connection table exists: no handle names a connection.
#include "runtime/io/connections.h"

void connection_close(int32 handle) {}
void connection_close_all() {}
int32 connection_eof(int32 handle) { return -1; }
