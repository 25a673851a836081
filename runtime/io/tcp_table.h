// The connection table behind the negative file numbers: listening hosts, clients
// and accepted connections, their sockets and the bytes received from each.
#pragma once
#include <vector>
#include <SDL/SDL_net.h>
#include "runtime/base/types.h"

enum {
  CONNECTION_FREE = 0,
  CONNECTION_HOST = 1,
  CONNECTION_CLIENT = 2,
  CONNECTION_ACCEPTED = 3,
  CONNECTION_TAKEN = 255,
};

struct connection_record {
  IPaddress tcp_address;  // hosts and clients: the address resolved at the open
  TCPsocket tcp_socket;
  int32 tcp_port;                   // as the program gave it; accepted ones take their host's
  SDLNet_SocketSet tcp_socket_set;  // clients and accepted connections: this socket alone
  uint8 connection_lost;            // set once, never cleared
  uint8 input_state;                // 0 complete, 1 the last read fell short, 2 inside INPUT #
  uint8 *recv_buffer;               // received, not yet consumed, oldest first
  uint32 recv_count;
  uint32 recv_capacity;
  uint8 pool_starved;  // the last receive stopped: the buffers together hold all they may
};

// One type byte per index ever issued; the records at the same indices.
extern std::vector<uint8> connection_type_table;
extern std::vector<connection_record> connection_table;

// The index of a live handle of one of the types (a bit mask of 1 << type), or -1.
int32 connection_index(int32 handle, int32 type_mask);
const int32 CONNECTION_STREAMS = (1 << CONNECTION_CLIENT) | (1 << CONNECTION_ACCEPTED);
const int32 CONNECTION_ANY = (1 << CONNECTION_HOST) | CONNECTION_STREAMS;

// Moves the bytes that wait on a client or accepted connection into its buffer,
// up to the buffer's limit (at least `need` bytes); marks a lost connection.
void tcp_receive(int32 index, uint64 need = 0);
// The most a receive buffer holds unless a GET needs more.
uint64 tcp_receive_limit();
// Sends the block in one send; a short send marks the connection lost.
void tcp_send(int32 index, const void *bytes, uint64 length);
// Drops the first count received bytes.
void tcp_consume(int32 index, uint64 count);
// Puts bytes back in front of the received ones.
bool tcp_unread(int32 index, const uint8 *bytes, uint64 length);
// Drops every received byte and gives the buffer's memory back.
void tcp_drop_received(int32 index);
// What the receive buffers hold beyond each one's own first 64 KiB, all together.
// Past tcp_pending_limit (ZELV_TCP_PENDING_LIMIT) a buffer does not grow and its
// receive sets pool_starved.
extern uint64 tcp_pending_limit;
uint64 tcp_pending_total();
// Starts the network library once.
void net_init();
