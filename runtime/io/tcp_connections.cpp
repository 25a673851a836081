// TCP/IP connections on SDL_net: _OPENHOST, _OPENCLIENT, _OPENCONNECTION and
// _CONNECTED, the handle pool, receiving, sending and CLOSE of a handle. Handle h
// names connection index -1 - h. Nothing is received in the background: a read
// first drains what waits on the socket, in blocks, up to the buffer's limit.
#include "runtime/io/connections.h"
#include "runtime/io/file_print.h"
#include "runtime/io/io_strings.h"
#include "runtime/io/tcp_table.h"
#include "runtime/base/errors.h"
#include "runtime/base/val_convert.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

std::vector<uint8> connection_type_table;
std::vector<connection_record> connection_table;
static std::vector<int32> free_indices;
static bool net_started = false;

void net_init() {
  if (net_started) return;
  net_started = true;
  SDLNet_Init();  // also ignores SIGPIPE, so a send to a peer that has gone comes back short
  if (const char *limit = getenv("ZELV_TCP_MESSAGE_LIMIT")) {
    unsigned long long v = strtoull(limit, nullptr, 10);
    if (v > 0 && v <= ((uint64)1 << 30)) tcp_message_limit = v;
  }
  if (const char *limit = getenv("ZELV_TCP_PENDING_LIMIT")) {
    unsigned long long v = strtoull(limit, nullptr, 10);
    if (v > 0) tcp_pending_limit = v;
  }
}

static int32 handle_pool_new() {
  int32 index;
  if (!free_indices.empty()) {
    index = free_indices.back();
    free_indices.pop_back();
  } else {
    index = (int32)connection_type_table.size();
    connection_type_table.push_back(CONNECTION_FREE);
  }
  connection_type_table[(size_t)index] = CONNECTION_TAKEN;
  if ((size_t)index >= connection_table.size()) connection_table.resize((size_t)index + 1);
  memset(&connection_table[(size_t)index], 0, sizeof(connection_record));
  return index;
}

static void handle_pool_free(int32 index) {
  if (index < 0 || (size_t)index >= connection_type_table.size()) return;
  if (connection_type_table[(size_t)index] == CONNECTION_FREE) return;
  connection_type_table[(size_t)index] = CONNECTION_FREE;
  free_indices.push_back(index);
}

// A new live handle of the type; everything else of its record starts empty.
static int32 connection_new(uint8 type, const IPaddress *address, TCPsocket socket, SDLNet_SocketSet set, int32 port) {
  int32 index = handle_pool_new();
  connection_type_table[(size_t)index] = type;
  connection_record &c = connection_table[(size_t)index];
  if (address) c.tcp_address = *address;
  c.tcp_socket = socket;
  c.tcp_socket_set = set;
  c.tcp_port = port;
  return -1 - index;
}

int32 connection_index(int32 handle, int32 type_mask) {
  if (handle >= 0) return -1;
  int64 index = -1 - (int64)handle;
  if (index >= (int64)connection_type_table.size()) return -1;
  uint8 type = connection_type_table[(size_t)index];
  if (type == CONNECTION_FREE || type == CONNECTION_TAKEN || !(type_mask & (1 << type))) return -1;
  return (int32)index;
}

// The text after a case-blind "TCP/IP:" at the very start of an opening text, with
// the network started; false while an error is pending or without the prefix (5).
static bool opening_text(vxs *text, std::string *rest) {
  std::string t = io_take_bytes(text);
  if (new_error) return false;
  if (t.size() < 7 || strncasecmp(t.c_str(), "TCP/IP:", 7) != 0) {
    error(5);
    return false;
  }
  *rest = t.substr(7);
  net_init();
  return true;
}

// VAL of the port text, rounded halves to even; false (error 5) outside 0 to 65535.
static bool port_number(const std::string &text, int32 *port) {
  vxs *t = vxs_new_txt_len(text.data(), (uint32)text.size());
  long double v = std::nearbyint(func_val(t));
  vxs_free(t);
  if (!(v >= 0 && v <= 65535)) {
    error(5);
    return false;
  }
  *port = (int32)v;
  return true;
}

int32 func__openhost(vxs *text) {
  std::string rest;
  if (!opening_text(text, &rest)) return 0;
  int32 port;
  if (!port_number(rest, &port)) return 0;
  IPaddress address;
  if (SDLNet_ResolveHost(&address, nullptr, (Uint16)port) != 0) return 0;
  TCPsocket socket = SDLNet_TCP_Open(&address);
  if (!socket) return 0;
  return connection_new(CONNECTION_HOST, &address, socket, nullptr, port);
}

// Whether the socket made next can be polled: SDL_net polls with select(), which
// holds descriptors below FD_SETSIZE only. A new socket takes the lowest free one.
static bool socket_room() {
  int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return fd < FD_SETSIZE;
}

// A set that holds the socket alone; on failure the socket is closed.
static SDLNet_SocketSet one_socket_set(TCPsocket socket) {
  SDLNet_SocketSet set = SDLNet_AllocSocketSet(1);
  if (!set) {
    SDLNet_TCP_Close(socket);
    return nullptr;
  }
  if (SDLNet_TCP_AddSocket(set, socket) != 1) {
    SDLNet_FreeSocketSet(set);
    SDLNet_TCP_Close(socket);
    return nullptr;
  }
  return set;
}

int32 func__openclient(vxs *text) {
  std::string rest;
  if (!opening_text(text, &rest)) return 0;
  size_t colon = rest.find(':');
  if (colon == std::string::npos || colon + 1 == rest.size()) {
    error(5);
    return 0;
  }
  int32 port;
  if (!port_number(rest.substr(0, colon), &port)) return 0;
  std::string host = rest.substr(colon + 1);
  IPaddress address;
  if (SDLNet_ResolveHost(&address, host.c_str(), (Uint16)port) != 0) return 0;
  if (!socket_room()) return 0;
  TCPsocket socket = SDLNet_TCP_Open(&address);
  if (!socket) return 0;
  SDLNet_SocketSet set = one_socket_set(socket);
  if (!set) return 0;
  return connection_new(CONNECTION_CLIENT, &address, socket, set, port);
}

int32 func__openconnection(int32 host) {
  int32 host_index = connection_index(host, 1 << CONNECTION_HOST);
  if (host_index < 0) {
    error(258);
    return 0;
  }
  if (!socket_room()) return 0;  // the client waits until there is room
  TCPsocket socket = SDLNet_TCP_Accept(connection_table[(size_t)host_index].tcp_socket);
  if (!socket) return 0;
  SDLNet_SocketSet set = one_socket_set(socket);
  if (!set) return 0;
  return connection_new(CONNECTION_ACCEPTED, nullptr, socket, set, connection_table[(size_t)host_index].tcp_port);
}

int32 func__connected(int32 handle) {
  if (new_error) return 0;
  int32 index = connection_index(handle, CONNECTION_ANY);
  if (index < 0) {
    error(52);
    return 0;
  }
  if (connection_table[(size_t)index].connection_lost) return 0;
  if (connection_type_table[(size_t)index] == CONNECTION_HOST) return -1;
  tcp_receive(index);
  return connection_table[(size_t)index].connection_lost ? 0 : -1;
}

int32 connection_eof(int32 handle) {
  int32 index = connection_index(handle, CONNECTION_STREAMS);
  if (index < 0) return -1;
  return connection_table[(size_t)index].input_state ? 1 : 0;
}

uint64 tcp_receive_limit() {
  // Any message within the limit fits with its frame headers.
  uint64 limit = tcp_message_limit * 2 + 64;
  return limit > 0x7FFFFFFFu ? 0x7FFFFFFFu : limit;
}

// Every buffer may hold 64 KiB of its own; what the buffers hold beyond that is
// bounded all together, so that many peers each sending most of a large message
// cannot take all the memory.
uint64 tcp_pending_limit = (uint64)256 << 20;
static const uint64 OWN_ALLOWANCE = 65536;
static uint64 pending_total = 0;
static uint64 beyond_allowance(uint64 capacity) { return capacity > OWN_ALLOWANCE ? capacity - OWN_ALLOWANCE : 0; }
uint64 tcp_pending_total() { return pending_total; }

// Room for at least `total` bytes: the capacity doubles from 1,024. A buffer that
// the bound keeps from growing marks its connection pool_starved.
static bool reserve(connection_record &c, uint64 total) {
  if (total <= c.recv_capacity) return true;
  if (total > 0xFFFFFFFFu) return false;
  uint64 capacity = c.recv_capacity ? c.recv_capacity : 1024;
  while (capacity < total) capacity *= 2;
  if (capacity > 0xFFFFFFFFu) capacity = total;
  uint64 more = beyond_allowance(capacity) - beyond_allowance(c.recv_capacity);
  if (more > tcp_pending_limit - (pending_total < tcp_pending_limit ? pending_total : tcp_pending_limit)) {
    c.pool_starved = 1;
    return false;
  }
  uint8 *grown = (uint8 *)realloc(c.recv_buffer, (size_t)capacity);
  if (!grown) return false;
  c.recv_buffer = grown;
  c.recv_capacity = (uint32)capacity;
  pending_total += more;
  return true;
}

void tcp_drop_received(int32 index) {
  connection_record &c = connection_table[(size_t)index];
  pending_total -= beyond_allowance(c.recv_capacity);
  free(c.recv_buffer);
  c.recv_buffer = nullptr;
  c.recv_count = c.recv_capacity = 0;
}

void tcp_receive(int32 index, uint64 need) {
  connection_record &c = connection_table[(size_t)index];
  if (c.connection_lost) return;
  uint64 limit = tcp_receive_limit();
  if (need > limit) limit = need > 0xFFFFFFFFu ? 0xFFFFFFFFu : need;
  c.pool_starved = 0;
  while (c.recv_count < limit) {
    int ready = SDLNet_CheckSockets(c.tcp_socket_set, 0);
    if (ready < 0) {
      c.connection_lost = 1;
      return;
    }
    if (ready == 0) return;
    uint64 want = limit - c.recv_count;
    if (want > 65536) want = 65536;
    if (!reserve(c, c.recv_count + want)) return;
    int got = SDLNet_TCP_Recv(c.tcp_socket, c.recv_buffer + c.recv_count, (int)want);
    if (got < 1) {
      c.connection_lost = 1;
      return;
    }
    c.recv_count += (uint32)got;
  }
}

void tcp_send(int32 index, const void *bytes, uint64 length) {
  connection_record &c = connection_table[(size_t)index];
  if (c.connection_lost || length == 0) return;
  if (length > 0x7FFFFFFF || SDLNet_TCP_Send(c.tcp_socket, bytes, (int)length) < (int)length) c.connection_lost = 1;
}

void tcp_consume(int32 index, uint64 count) {
  connection_record &c = connection_table[(size_t)index];
  if (count >= c.recv_count) {
    c.recv_count = 0;
    // A large buffer left empty goes back to the pool.
    if (c.recv_capacity > OWN_ALLOWANCE) tcp_drop_received(index);
    return;
  }
  memmove(c.recv_buffer, c.recv_buffer + count, (size_t)(c.recv_count - count));
  c.recv_count -= (uint32)count;
}

bool tcp_unread(int32 index, const uint8 *bytes, uint64 length) {
  connection_record &c = connection_table[(size_t)index];
  if (!length) return true;
  if (!reserve(c, c.recv_count + length)) return false;
  memmove(c.recv_buffer + length, c.recv_buffer, c.recv_count);
  memcpy(c.recv_buffer, bytes, (size_t)length);
  c.recv_count += (uint32)length;
  return true;
}

void connection_close(int32 handle) {
  int32 index = connection_index(handle, CONNECTION_ANY);
  if (index < 0) return;
  connection_record &c = connection_table[(size_t)index];
  if (c.tcp_socket_set) {
    SDLNet_TCP_DelSocket(c.tcp_socket_set, c.tcp_socket);
    SDLNet_FreeSocketSet(c.tcp_socket_set);
  }
  SDLNet_TCP_Close(c.tcp_socket);
  tcp_drop_received(index);
  memset(&c, 0, sizeof c);
  handle_pool_free(index);
}

void connection_close_all() {
  for (size_t i = 0; i < connection_type_table.size(); i++) connection_close(-1 - (int32)i);
}
