// The framed message format of PRINT # and INPUT # over TCP connections. A writer
// uses the smallest length class; a reader accepts any class, up to a size limit.
#include "runtime/io/file_print.h"
#include <string>

// A frame is a header byte, up to four size bytes with the lowest first, and the payload; bit 7 of
// the header says that more frames of the message follow. Appending writes one frame; taking joins
// frames up to one without that bit and reports consumed bytes only for a whole message.
uint64 tcp_message_limit = (uint64)16 << 20;

void tcp_frame_append(std::string &out, const uint8 *payload, uint64 length, bool more) {
  uint8 header = more ? 0x80 : 0;
  if (length <= 4) {
    out.push_back((char)(header | length));
  } else if (length <= 255) {
    out.push_back((char)(header | 5));
    out.push_back((char)length);
  } else if (length <= 65535) {
    // 300 bytes give header 6, then 44 and 1, since 300 = 44 + 1 * 256.
    out.push_back((char)(header | 6));
    out.push_back((char)(length & 255));
    out.push_back((char)(length >> 8));
  } else {
    out.push_back((char)(header | 7));
    for (int i = 0; i < 4; i++) out.push_back((char)((length >> (8 * i)) & 255));
  }
  out.append((const char *)payload, (size_t)length);
}

int32 tcp_message_take(const uint8 *bytes, uint64 count, std::string *message, uint64 *consumed) {
  message->clear();
  *consumed = 0;
  uint64 at = 0;
  for (;;) {
    if (at >= count) break;
    uint8 header = bytes[at++];
    // The writer leaves bits 3 to 6 clear.
    if (header & 0x78) {
      message->clear();
      return TCP_MESSAGE_INVALID;
    }
    uint64 length = header & 7, size_bytes = length == 5 ? 1 : length == 6 ? 2 : length == 7 ? 4 : 0;
    if (size_bytes) {
      if (count - at < size_bytes) break;
      length = 0;
      for (uint64 i = 0; i < size_bytes; i++) length |= (uint64)bytes[at + i] << (8 * i);
      at += size_bytes;
    }
    // The joined text never exceeds the limit, so the subtraction cannot wrap.
    if (length > tcp_message_limit - message->size()) {
      message->clear();
      return TCP_MESSAGE_TOO_LARGE;
    }
    if (count - at < length) break;
    message->append((const char *)bytes + at, (size_t)length);
    at += length;
    if (!(header & 0x80)) {
      *consumed = at;
      return TCP_MESSAGE_COMPLETE;
    }
  }
  message->clear();
  return TCP_MESSAGE_INCOMPLETE;
}
