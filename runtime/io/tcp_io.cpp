// PRINT #, INPUT #, GET and PUT on connection handles. PRINT # sends framed
// messages and INPUT # takes one whole message per item; a statement that cannot
// be completed takes nothing, since revert_input_check puts back what its earlier
// items consumed. GET and PUT move raw bytes.
#include "runtime/io/connections.h"
#include "runtime/io/file_print.h"
#include "runtime/io/number_parse.h"
#include "runtime/io/tcp_table.h"
#include "runtime/base/errors.h"
#include <cstring>
#include <string>

// The message that the current number item reads, and where it is.
static std::string tcp_input_message;
static size_t tcp_input_position = 0;
// The frames that the INPUT # statement in progress has consumed, oldest first.
static std::string tcp_revert_buffer;
static int32 tcp_revert_connection = -1;

static int32 stream_index_or_error(int32 handle) {
  int32 index = connection_index(handle, CONNECTION_STREAMS);
  if (index < 0) error(52);
  return index;
}

void connection_print(int32 handle, const uint8 *text, int64 length, int32 trailing_space, int32 comma_zone,
                      int32 newline) {
  int32 index = stream_index_or_error(handle);
  if (index < 0) return;
  if (connection_table[(size_t)index].connection_lost) return;
  // One PRINT # statement is one message: every item's text is a frame that more
  // frames follow, and the statement's end is an empty last frame of its own, also
  // when it comes in one call with the last item. A comma sends nothing: no zone
  // padding, no message end.
  std::string payload(length > 0 ? (const char *)text : "", length > 0 ? (size_t)length : 0);
  if (trailing_space) payload.push_back(' ');
  std::string frames;
  if (!payload.empty()) tcp_frame_append(frames, (const uint8 *)payload.data(), payload.size(), true);
  if (newline) tcp_frame_append(frames, (const uint8 *)"", 0, false);
  if (!frames.empty()) tcp_send(index, frames.data(), frames.size());
}

// A peer whose data cannot be a message within the limit is refused: what it sent
// is dropped, nothing more is taken from it, and the read raises an error.
static void refuse_peer(int32 index, int32 code) {
  connection_record &c = connection_table[(size_t)index];
  tcp_drop_received(index);
  c.connection_lost = 1;
  error(code == TCP_MESSAGE_TOO_LARGE ? 6 : 75);
}

enum { TAKEN = 0, FAILED_KEEP = 1, FAILED_EMPTY = 2 };

// The first message of the connection into message; consumed gets its frame bytes.
// A failure sets input_state to 2; FAILED_KEEP means that nothing was looked at.
static int32 take_message(int32 handle, int32 *index_out, std::string *message, uint64 *consumed) {
  int32 index = stream_index_or_error(handle);
  if (index < 0) return FAILED_KEEP;
  *index_out = index;
  tcp_revert_connection = index;
  connection_record &c = connection_table[(size_t)index];
  if (c.input_state == 2) return FAILED_KEEP;
  // A lost connection still gives the messages that arrived before the loss.
  if (c.connection_lost && c.recv_count == 0) {
    c.input_state = 2;
    return FAILED_KEEP;
  }
  tcp_receive(index);
  if (c.recv_count == 0) {
    c.input_state = 2;
    return FAILED_EMPTY;
  }
  int32 result = tcp_message_take(c.recv_buffer, c.recv_count, message, consumed);
  // A message that cannot grow any more is refused as one too large: it passes the
  // buffer's limit, or the buffers of all connections together hold all they may.
  if (result == TCP_MESSAGE_INCOMPLETE && (c.recv_count >= tcp_receive_limit() || c.pool_starved))
    result = TCP_MESSAGE_TOO_LARGE;
  if (result == TCP_MESSAGE_INVALID || result == TCP_MESSAGE_TOO_LARGE) refuse_peer(index, result);
  if (result != TCP_MESSAGE_COMPLETE) {
    message->clear();
    c.input_state = 2;
    return FAILED_EMPTY;
  }
  return TAKEN;
}

static void commit_item(int32 index, uint64 consumed) {
  connection_record &c = connection_table[(size_t)index];
  tcp_revert_buffer.append((const char *)c.recv_buffer, (size_t)consumed);
  tcp_consume(index, consumed);
  c.input_state = 0;
}

static int32 message_source(void *context) {
  if (tcp_input_position >= tcp_input_message.size()) return -1;
  return (uint8)tcp_input_message[tcp_input_position++];
}

int32 connection_input_number(int32 handle) {
  int32 index = -1;
  uint64 consumed = 0;
  if (take_message(handle, &index, &tcp_input_message, &consumed) != TAKEN) return 3;
  tcp_input_position = 0;
  int32 ended_by;
  int32 result = number_grammar(message_source, nullptr, true, &ended_by);
  tcp_input_message.clear();
  if (result != 0) {
    connection_table[(size_t)index].input_state = 2;
    return 3;
  }
  commit_item(index, consumed);
  return 0;
}

bool connection_input_string(int32 handle, std::string *text) {
  int32 index = -1;
  uint64 consumed = 0;
  int32 taken = take_message(handle, &index, text, &consumed);
  if (taken == FAILED_KEEP) return false;
  if (taken == FAILED_EMPTY) {
    text->clear();
    return true;
  }
  commit_item(index, consumed);
  return true;
}

void revert_input_check() {
  if (tcp_revert_connection == -1) return;
  int32 index = tcp_revert_connection;
  tcp_revert_connection = -1;
  if ((size_t)index < connection_type_table.size() && connection_index(-1 - index, CONNECTION_STREAMS) == index) {
    connection_record &c = connection_table[(size_t)index];
    if (c.input_state == 2) {
      c.input_state = 1;
      tcp_unread(index, (const uint8 *)tcp_revert_buffer.data(), tcp_revert_buffer.size());
    }
  }
  tcp_revert_buffer.clear();
}

void connection_get(int32 handle, uint8 *address, int64 length) {
  int32 index = stream_index_or_error(handle);
  if (index < 0) return;
  uint64 need = length > 0 ? (uint64)length : 0;
  tcp_receive(index, need);
  connection_record &c = connection_table[(size_t)index];
  if (c.recv_count < need) {
    c.input_state = 1;
    return;
  }
  c.input_state = 0;
  if (need) memcpy(address, c.recv_buffer, (size_t)need);
  tcp_consume(index, need);
}

bool connection_get_all(int32 handle, std::string *bytes) {
  int32 index = stream_index_or_error(handle);
  if (index < 0) return false;
  tcp_receive(index);
  connection_record &c = connection_table[(size_t)index];
  bytes->assign((const char *)c.recv_buffer, c.recv_count);
  tcp_consume(index, c.recv_count);
  c.input_state = 0;
  return true;
}

void connection_put(int32 handle, const uint8 *address, int64 length) {
  int32 index = stream_index_or_error(handle);
  if (index < 0) return;
  if (length > 0) tcp_send(index, address, (uint64)length);
}
