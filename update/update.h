// Downloader and self-update: the compressed format of update files and the file
// checksum. The public face of update/.
//
// A compressed string is a stack of layers, each opened by its type byte: 0 plain
// (the data follow), 1 run-length, 2 Huffman. Decoding a run-length or Huffman
// layer gives a string that again begins with a type byte. `compress` writes the
// published stack: a Huffman layer over a run-length layer over 0 and the data.
//
// The decoders take bytes from the network, so they trust nothing: every read is
// checked against the bytes left, the output never passes the size the layer
// states nor the caller's limit, and damaged input gives a status, never a BASIC
// error, a crash or an endless loop.
#pragma once
#include <string>
#include "runtime/core/types.h"

enum UnpackStatus : int32 {
  UNPACK_OK = 0,
  UNPACK_EMPTY,          // a layer without a type byte
  UNPACK_UNKNOWN_LAYER,  // a type byte other than 0, 1 and 2 (or not the decoder's own)
  UNPACK_TRUNCATED,      // a record, a code or the bit stream ends before the layer says
  UNPACK_DAMAGED,        // a node table, bit count or layer stack that no encoder writes
  UNPACK_TOO_LARGE       // the output would pass the limit
};

// The largest output a decoder makes unless its caller names another limit.
constexpr uint64 UNPACK_LIMIT = 256ull << 20;
// Stacks deeper than this are refused; the published stack has two layers.
constexpr int32 UNPACK_MAX_LAYERS = 64;

// The data that a compressed string holds. data is empty unless the status is UNPACK_OK.
UnpackStatus decompress(const std::string &packed, std::string &data, uint64 limit = UNPACK_LIMIT);
// The published form of data (first byte 2); "" only for data too large for the
// format (a Huffman bit stream of 2^32 bits or more).
std::string compress(const std::string &data);

// The run-length layer (first byte 1) and what it holds, which begins with a type byte.
UnpackStatus decompress_1_rle(const std::string &layer, std::string &content, uint64 limit = UNPACK_LIMIT);
std::string compress_1_rle(std::string data);
// The Huffman layer (first byte 2) and what it holds. compress_2_huff gives "" only
// for data too large for the format.
UnpackStatus decompress_2_huff(const std::string &layer, std::string &content, uint64 limit = UNPACK_LIMIT);
std::string compress_2_huff(const std::string &data);

// The checksum of the update lists over bytes in memory: the length, plus every
// byte + 1 times its weight (1, 2, 4, ... 2^47, then 1 again), wrapping at 2^64,
// read as a signed number.
int64 bytechecksum(const std::string &bytes);
// The same over a file, read whole under file number 123 (opened for binary, read
// only, shared). Returns 0 with sum set, or the number of the runtime error that
// opening or reading raised (taken back, sum 0). As OPEN does in this mode, a
// missing file in an existing folder is created empty and gives 0.
int32 filechecksum(const std::string &name, int64 &sum);

// ---------------------------------------------------------------------------
// Settings of the update server, the downloads and the publisher's key. The
// installation's file ".\internal\update\settings.txt" may name host=, port= and
// publisherkey= (one a line); readupdatesettings takes what it names over the
// values here. Without a valid publisher key no update list is accepted.
struct UpdateSettings {
  std::string host = "update.zelv.invalid";   // the update server
  int32 port = 80;
  std::string publisherkey;                   // Ed25519 public key, 64 hexadecimal digits
  double reconnectseconds = 5;                // silence before a download reconnects
  double hintseconds = 20;                    // silence before the Esc hint
  uint64 bodylimit = 256ull << 20;            // the largest body a download takes
  double setupwaitseconds = 3;                // the setup script's wait before it copies
};
extern UpdateSettings updatesettings;
void readupdatesettings();
// The address of the update list: the host, "/update2.txt".
std::string updatelistaddress();

// ---------------------------------------------------------------------------
// HTTP downloads. An address is a host, "/" and a path, without scheme or port.
// The blocking download: -1 when the body arrived whole (then downloadbody holds
// it, and so does file when it is not ""), 0 when no connection was made, the
// body was refused (larger than the limit) or Esc was pressed after the hint.
int32 downloadfile(const std::string &address, const std::string &file);
extern std::string downloadbody;

// The background download in its single slot, index 1.
struct DownloadSlot {
  int32 state = 0;    // 0 free, 1 receiving, 2 complete
  int32 handle = 0;   // the connection while receiving; 0 once it is closed
};
extern DownloadSlot downloadslots[2];
extern std::string downloadslottext[2];   // received so far; the body once complete
extern int32 downloadslotcount;
// Connects and sends the request: the slot (1), or 0 when no connection was made.
// A second download while the slot is taken ends the program with "Too many
// active downloads!".
int32 startdownload(const std::string &address);
// Takes what has arrived on every receiving slot; completes a slot once its body
// is whole. Never waits.
void polldownloads();
// A caller's time-out: closes the slot's connection, frees the slot and sets the
// caller's slot number to 0.
void giveupdownload(int32 &slot);
// The slot of the update-list download that the editor and the console road wait
// for (0 none) and the TIMER value at its start.
extern int32 updateslot;
extern float updatestarttime;

// The text before the last backslash of path; "" when it holds none.
std::string pathdirectory(const std::string &path);

// The parts of a response: true once the header has ended and holds a
// Content-Length (its name matched ignoring case, its value decimal digits);
// bodystart is the 0-based position after the empty line.
bool responseheader(const std::string &received, uint64 &contentlength, size_t &bodystart);
// The request for an address: GET path HTTP/1.1, the Host line and an empty line.
std::string requesttext(const std::string &address);
