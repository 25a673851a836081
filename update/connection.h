// The downloader's use of the runtime's TCP client: connect to a host on the
// configured port, send, take what has arrived, close. Private to update/.
#pragma once
#include <string>
#include "runtime/base/types.h"

// The host of an address: the text before its first "/", or all of it.
std::string addresshost(const std::string &address);
// The connection handle (negative), or 0 when no connection was made. A runtime
// error of the open (an empty host) stays raised.
int32 openserver(const std::string &host);
void sendrequest(int32 handle, const std::string &address);
// Appends every byte that has arrived; never waits.
void takearrived(int32 handle, std::string &received);
void closeserver(int32 handle);
