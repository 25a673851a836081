// _CONNECTIONADDRESS: "TCP/IP:", the port and the address of a handle. A host's
// address is the machine's public one only when a what-is-my-address service is
// set (ZELV_PUBLIC_ADDRESS_SERVICE, or ENVIRON in the program); otherwise, and
// whenever the service fails, it is the address of "localhost".
#include "runtime/io/connections.h"
#include "runtime/io/io_strings.h"
#include "runtime/io/tcp_table.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/val_convert.h"
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <strings.h>

std::string public_address_service;
bool public_address_service_set = false;

static std::string dotted(const IPaddress &address) {
  const uint8 *b = (const uint8 *)&address.host;
  return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
}

// Four groups of 1 to 3 digits, each at most 255, joined by single dots.
static bool is_dotted_address(const std::string &text) {
  size_t at = 0;
  for (int group = 0; group < 4; group++) {
    if (group > 0) {
      if (at >= text.size() || text[at] != '.') return false;
      at++;
    }
    size_t start = at;
    int value = 0;
    while (at < text.size() && at - start < 3 && text[at] >= '0' && text[at] <= '9')
      value = value * 10 + (text[at++] - '0');
    if (at == start || value > 255) return false;
  }
  return at == text.size();
}

static size_t find_blind(const std::string &text, const char *word) {
  size_t n = strlen(word);
  for (size_t i = 0; i + n <= text.size(); i++)
    if (strncasecmp(text.c_str() + i, word, n) == 0) return i;
  return std::string::npos;
}

// The body of a complete reply (its Content-Length bytes exactly after the blank
// line); false while the reply is not complete.
static bool reply_body(const std::string &reply, std::string *body) {
  size_t header = find_blind(reply, "Content-Length:");
  if (header == std::string::npos) return false;
  size_t line_end = reply.find("\r\n", header);
  if (line_end == std::string::npos) return false;
  size_t start = header + strlen("Content-Length:");
  std::string number = reply.substr(start, line_end - start);
  vxs *t = vxs_new_txt_len(number.data(), (uint32)number.size());
  long double length = std::nearbyint(func_val(t));
  vxs_free(t);
  size_t blank = reply.find("\r\n\r\n", line_end);
  if (blank == std::string::npos) return false;
  size_t body_start = blank + 4;
  if (!(length >= 0) || (long double)(reply.size() - body_start) != length) return false;
  *body = reply.substr(body_start);
  return true;
}

// A reply holds a few header lines and an address; one longer than this is not
// an answer, and nothing more of it is kept.
static const size_t reply_limit = 65536;

std::string query_public_address() {
  std::string service = public_address_service;
  if (!public_address_service_set) {
    const char *v = getenv("ZELV_PUBLIC_ADDRESS_SERVICE");
    service = v ? v : "";
  }
  if (service.empty()) return "";
  size_t slash = service.find('/');
  std::string authority = service.substr(0, slash), path = slash == std::string::npos ? "/" : service.substr(slash);
  std::string host = authority, port = "80";
  size_t colon = authority.rfind(':');
  if (colon != std::string::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  // A setting that names no usable port is a service that cannot be reached.
  if (host.empty() || port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(port) > 65535)
    return "";
  int32 handle = func__openclient(io_temp_string("TCP/IP:" + port + ":" + host));
  if (handle == 0) return "";
  std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
  connection_put(handle, (const uint8 *)request.data(), (int64)request.size());
  auto sent = std::chrono::steady_clock::now();
  std::string reply, body, result;
  for (;;) {
    runtime_sleep(50);
    std::string more;
    if (!connection_get_all(handle, &more)) break;
    reply += more;
    if (reply.size() > reply_limit) break;
    if (reply_body(reply, &body)) {
      if (is_dotted_address(body)) result = body;
      break;
    }
    if (stop_program || std::chrono::steady_clock::now() - sent >= std::chrono::seconds(5)) break;
  }
  connection_close(handle);
  return result;
}

vxs *func__connectionaddress(int32 handle) {
  if (new_error) return io_temp_string("");
  int32 index = connection_index(handle, CONNECTION_ANY);
  if (index < 0) {
    error(52);
    return io_temp_string("");
  }
  // The query opens a client, which may move the table's records.
  uint16 port = (uint16)connection_table[(size_t)index].tcp_port;
  TCPsocket socket = connection_table[(size_t)index].tcp_socket;
  std::string address;
  if (connection_type_table[(size_t)index] == CONNECTION_HOST) {
    address = query_public_address();
    if (address.empty()) {
      IPaddress local;
      if (SDLNet_ResolveHost(&local, "localhost", 0) != 0) return io_temp_string("");
      address = dotted(local);
    }
  } else {
    IPaddress *peer = SDLNet_TCP_GetPeerAddress(socket);
    if (!peer) return io_temp_string("");
    address = dotted(*peer);
  }
  return io_temp_string("TCP/IP:" + std::to_string(port) + ":" + address);
}
