// The HTTP side of a download: the request text, the response header's
// Content-Length and body start, and the path helpers.
#include "update/update.h"
#include "update/connection.h"
#include "runtime/base/base.h"
#include "runtime/io/io.h"
#include <strings.h>

// Builds the request for an address, sends and receives through the runtime's TCP client, and
// finds in the received text where the body starts and how long it is. Only Content-Length tells a
// caller that a body is whole; the closing of the connection is not used for it. Runtime errors
// while sending or receiving are cleared here, so a caller notices a dead connection by the lack
// of new bytes.
std::string addresshost(const std::string &address) {
  size_t slash = address.find('/');
  return slash == std::string::npos ? address : address.substr(0, slash);
}

std::string requesttext(const std::string &address) {
  size_t slash = address.find('/');
  std::string host = addresshost(address);
  std::string path = slash == std::string::npos ? "/" : address.substr(slash);
  return "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
}

// False covers a header still arriving as well as one with no usable length, and then both outputs
// are left unchanged. Callers run it again on the whole text after each read, so it keeps no
// state.
bool responseheader(const std::string &received, uint64 &contentlength, size_t &bodystart) {
  size_t end = received.find("\r\n\r\n");
  if (end == std::string::npos) return false;
  static const char NAME[] = "content-length:";
  const size_t namelength = sizeof NAME - 1;
  // Header lines follow the status line, each after a CR LF.
  for (size_t line = received.find("\r\n"); line < end; line = received.find("\r\n", line + 2)) {
    size_t at = line + 2;
    if (at + namelength > end || strncasecmp(received.c_str() + at, NAME, namelength) != 0) continue;
    size_t p = at + namelength, stop = received.find("\r\n", at);
    while (p < stop && (received[p] == ' ' || received[p] == '\t')) p++;
    uint64 value = 0;
    size_t digits = 0;
    for (; p < stop && received[p] >= '0' && received[p] <= '9'; p++, digits++) {
      // Stops before value * 10 + 9 could pass 64 bits: 1844674407370955160 may still take a
      // digit, 1844674407370955161 may not.
      if (value > (UINT64_MAX - 9) / 10) return false;
      value = value * 10 + (uint64)(received[p] - '0');
    }
    while (p < stop && (received[p] == ' ' || received[p] == '\t')) p++;
    if (!digits || p != stop) return false;
    contentlength = value;
    bodystart = end + 4;
    return true;
  }
  return false;
}

std::string pathdirectory(const std::string &path) {
  size_t at = path.rfind('\\');
  return at == std::string::npos ? std::string() : path.substr(0, at);
}

int32 openserver(const std::string &host) {
  std::string text = "TCP/IP:" + std::to_string(updatesettings.port) + ":" + host;
  vxs *t = vxs_new_txt_len(text.data(), (uint32)text.size());
  int32 handle = func__openclient(t);
  vxs_free(t);
  return handle;
}

void sendrequest(int32 handle, const std::string &address) {
  std::string request = requesttext(address);
  connection_put(handle, (const uint8 *)request.data(), (int64)request.size());
  new_error = 0;  // a lost connection shows as silence
}

void takearrived(int32 handle, std::string &received) {
  std::string bytes;
  if (connection_get_all(handle, &bytes)) received += bytes;
  new_error = 0;
}

// polldownloads sets a handle to 0 once it is closed, and giveupdownload may then pass it on to
// here, so 0 must do nothing.
void closeserver(int32 handle) {
  if (handle < 0) connection_close(handle);
}
