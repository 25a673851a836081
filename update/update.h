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
#include <exception>
#include <sys/types.h>
#include <utility>
#include <vector>
#include "runtime/base/types.h"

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
  std::string host = "update.zelv.invalid";  // the update server
  int32 port = 80;
  std::string publisherkey;         // Ed25519 public key, 64 hexadecimal digits
  double reconnectseconds = 5;      // silence before a download reconnects
  double hintseconds = 20;          // silence before the Esc hint
  double giveupseconds = 80;        // silence after which a download gives up as Esc would
  double downloadseconds = 600;     // the longest a download may take, however it trickles
  double answerseconds = 120;       // the longest wait for a key; then the answer is N
  uint64 bodylimit = 256ull << 20;  // the largest body a download takes
  double setupwaitseconds = 3;      // the setup script's wait before it copies
};
extern UpdateSettings updatesettings;
void readupdatesettings();
// Whether the update check and the Update commands exist under the tag: always
// under "WIN"; elsewhere once the updater is configured, i.e. the settings (read
// again here) hold a valid publisher key, without which nothing could be accepted.
bool updatesavailable(const std::string &ostag);
// The address of the update list: the host, "/update2.txt".
std::string updatelistaddress();
// A version name that may go into a request path: 1 to 64 letters, digits, ".",
// "-" and "_" (the list that names it is not signed).
bool plainversionname(const std::string &name);

// ---------------------------------------------------------------------------
// HTTP downloads. An address is a host, "/" and a path, without scheme or port.
// The blocking download: -1 when the body arrived whole (then downloadbody holds
// it, and so does file when it is not ""), 0 when no connection was made, the
// body was refused (larger than the limit) or Esc was pressed after the hint.
int32 downloadfile(const std::string &address, const std::string &file);
extern std::string downloadbody;

// The background download in its single slot, index 1.
struct DownloadSlot {
  int32 state = 0;   // 0 free, 1 receiving, 2 complete
  int32 handle = 0;  // the connection while receiving; 0 once it is closed
};
extern DownloadSlot downloadslots[2];
extern std::string downloadslottext[2];  // received so far; the body once complete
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

// ---------------------------------------------------------------------------
// Signed releases. A release's checksum list ("chksums.z") comes with a signed
// statement ("chksums.sig"), text lines ended by LF:
//   ZELV release 1
//   release N                 the publisher's release number, rising
//   entry n HEX               SHA-256 of entry n's unpacked bytes, per entry not "0"
//   signature HEX             Ed25519 over the version, the lines above and chksums.z
// The signature binds the version's name, so a list cannot be served under
// another version; a release number below the one last accepted is refused.
struct ReleaseStatement {
  uint64 release = 0;
  std::vector<std::pair<int32, std::string>> entries;  // entry number, 32-byte hash
  const std::string *hash(int32 entry) const;          // nullptr when not listed
};
std::string sha256bytes(const std::string &data);  // 32 bytes
std::string hextext(const std::string &bytes);     // lower-case digits
bool hexbytes(const std::string &hex, std::string &bytes);
// A new key pair: 64-byte secret and 32-byte public key; false when the library fails.
bool releasekeypair(std::string &secretkey, std::string &publickey);
// The statement text for the lines above its signature (the "ZELV release 1"
// line, the release and entry lines), signed with the secret key.
std::string signrelease(const std::string &secretkey, const std::string &version, const std::string &lines,
                        const std::string &packedlist);
// True only when the statement parses strictly and its signature verifies for
// the version and the packed list against the public key (64 hex digits); then
// statement holds what it says. Any failure, also of the library, gives false.
bool verifyrelease(const std::string &publickeyhex, const std::string &version, const std::string &text,
                   const std::string &packedlist, ReleaseStatement &statement);

// ---------------------------------------------------------------------------
// Checksum lists: lines ended by CR, LF or CR LF, empty ones skipped, each split
// at its first comma into name and checksum (a line without one is both).
struct ChecksumLine {
  std::string name, sum;
};
std::vector<ChecksumLine> checksumlines(const std::string &text);
// A name that may be used in a file operation or a script line: a relative path
// with "\" between its parts that stays inside the installation folder.
bool updatenameok(const std::string &name);

// ---------------------------------------------------------------------------
// The self-updater. Its modes: the editor's background check, the editor's
// Update command, the console road after a build and after a compile error.
// The editor's modes talk through boxes over the editor's screen, the console's
// through lines and keys.
enum UpdateMode : int32 { UPDATE_BACKGROUND = 0, UPDATE_COMMAND = 1, UPDATE_AFTERBUILD = 2, UPDATE_AFTERERROR = 3 };
struct UpdateCaller {
  int32 instance = 1;               // tempfolderindex
  int32 autoapply = 0;              // updateautoapply
  int32 *buildfailed = nullptr;     // the console's modes
  std::string executable = "zelv";  // what the setup script starts again (the editor's modes)
};

// How the updater talks to its user: the editor and the console road each give
// one. A call that fails (the screen or the keys are gone) throws
// UpdateUserFailed, which the updater takes as a failed step and goes on.
struct UpdateUserFailed : std::exception {
  const char *what() const noexcept override { return "update user failed"; }
};
struct UpdateUser {
  virtual ~UpdateUser() = default;
  // Lines and keys: PRINT text[;], LOCATE, INKEY$, _LIMIT.
  virtual void print(const std::string &text, bool newline) = 0;
  virtual void locate(int32 row, int32 column) = 0;
  virtual std::string inkey() = 0;
  virtual void limit(double fps) = 0;
  // The editor's modes: the editor's page back on screen before a box, a box
  // with OK and one with Yes and No ("Y" or "N"), what follows every box, and the
  // cleared page that the progress lines go to.
  virtual void showpage() = 0;
  virtual void message(const std::string &title, const std::string &text) = 0;
  virtual std::string question(const std::string &title, const std::string &text) = 0;
  virtual void afterbox() = 0;
  virtual void progresspage() = 0;
  // Before the setup script starts the system again: true when the user's work
  // was all saved, so that the new start offers no recovery; restartfailed puts
  // back what that step emptied when the script could not be started.
  virtual bool beforerestart() = 0;
  virtual void restartfailed() = 0;
  [[noreturn]] virtual void endprogram() = 0;
};

// Evaluates the completed update list in slot updateslot and frees the slot;
// ends the program when it starts the setup script.
void selfupdate(UpdateUser &user, UpdateMode mode, const UpdateCaller &caller);

// The setup script: checked whole (every line one of the forms the updater
// writes, every path inside the installation folder), then applied with file
// operations, no shell. runsetupscript applies it here and now;
// startsetupscript hands it to a process of its own that outlives this one.
// Both give 0, or 53 when the script cannot be read or is refused; runsetupscript
// gives 75 when a file could not be written (nothing was replaced then).
int32 runsetupscript(const std::string &script);
int32 startsetupscript(const std::string &script);
// How the updater starts the script (startsetupscript); tests may replace it.
extern int32 (*updatestartsetup)(const std::string &script);
// The setup's writes of the files it installs; tests may replace it (a full disk).
extern ssize_t (*setupwrite)(int fd, const void *bytes, size_t count);
