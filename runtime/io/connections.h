// TCP/IP connections under negative file numbers: the functions that open them,
// and what the file statements need of them.
#pragma once
#include <iosfwd>  // std::string declared only (runtime/program.h)
#include "runtime/base/types.h"

struct vxs;

int32 func__openhost(vxs *text);
int32 func__openclient(vxs *text);
int32 func__openconnection(int32 host);
int32 func__connected(int32 handle);
vxs *func__connectionaddress(int32 handle);
// The machine's public IPv4 address from the what-is-my-address service, or "".
std::string query_public_address();
// The service as host[:port]/path; empty (the default) asks nothing of the network.
// Taken from ZELV_PUBLIC_ADDRESS_SERVICE at the first query unless set before.
extern std::string public_address_service;
extern bool public_address_service_set;

// Closes a host, client or accepted connection; other handles are ignored.
void connection_close(int32 handle);
void connection_close_all();
// 1 when the connection's last input fell short, 0 when not, -1 when the handle
// names no client or accepted connection.
int32 connection_eof(int32 handle);

// The connection halves of PRINT #, INPUT #, GET and PUT; error 52 for a handle
// that names no client or accepted connection.
void connection_print(int32 handle, const uint8 *text, int64 length, int32 trailing_space, int32 comma_zone,
                      int32 newline);
// 0 when a number message was taken into number_digits, 3 when the item failed.
int32 connection_input_number(int32 handle);
// True when the destination takes the text.
bool connection_input_string(int32 handle, std::string *text);
void connection_get(int32 handle, uint8 *address, int64 length);
// Every byte received so far; false after an error.
bool connection_get_all(int32 handle, std::string *bytes);
void connection_put(int32 handle, const uint8 *address, int64 length);
