// Signed releases with libsodium: SHA-256 of unpacked entries, the release
// statement that lists them, and its Ed25519 signature over the version's name,
// the statement's lines and the packed checksum list.
#include "update/update.h"
#include <sodium.h>
#include <cstdlib>

namespace {

// Makes and checks the signed statement of a release. signrelease and verifyrelease both build the
// signed bytes through signedmessage, so after a change there statements signed earlier no longer
// verify. Checking runs in a fixed order: decode the key, split off the signature line, verify,
// and only then read the lines. Keys, hashes and signatures are handled as raw bytes and become
// hex only in text.
const char *const FIRSTLINE = "ZELV release 1\n";

// The static runs sodium_init once, at the first call. It gives 1 when the library was already set
// up, so only a negative result counts as failure.
bool sodiumready() {
  static int state = sodium_init() < 0 ? -1 : 1;
  return state == 1;
}

// What the signature covers: a fixed prefix and the hashes of the three parts,
// so that no part can run into the next.
std::string signedmessage(const std::string &version, const std::string &lines, const std::string &packedlist) {
  return "ZELV update list\n" + sha256bytes(version) + sha256bytes(lines) + sha256bytes(packedlist);
}

bool decimal(const std::string &text, uint64 &value) {
  // 19 digits fit in 64 bits, so the loop needs no overflow test. Leading zeros are refused to
  // leave one spelling for each number: 0 passes, 07 does not.
  if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (uint64)(c - '0');
  }
  return true;
}

}  // namespace

// The pointer leads into entries and holds only while the statement is unchanged. Null means that
// the statement has no such entry, as for the number of an ignored file.
const std::string *ReleaseStatement::hash(int32 entry) const {
  for (const auto &e : entries)
    if (e.first == entry) return &e.second;
  return nullptr;
}

std::string sha256bytes(const std::string &data) {
  unsigned char out[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(out, (const unsigned char *)data.data(), data.size());
  return std::string((const char *)out, sizeof out);
}

std::string hextext(const std::string &bytes) {
  static const char DIGITS[] = "0123456789abcdef";
  std::string t;
  for (unsigned char b : bytes) {
    t += DIGITS[b >> 4];
    t += DIGITS[b & 15];
  }
  return t;
}

// On a bad digit bytes keeps the pairs decoded before it, so its content counts only after true.
bool hexbytes(const std::string &hex, std::string &bytes) {
  bytes.clear();
  if (hex.size() % 2) return false;
  auto digit = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes += (char)(hi * 16 + lo);
  }
  return true;
}

bool releasekeypair(std::string &secretkey, std::string &publickey) {
  if (!sodiumready()) return false;
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  if (crypto_sign_keypair(pk, sk) != 0) return false;
  secretkey.assign((const char *)sk, sizeof sk);
  publickey.assign((const char *)pk, sizeof pk);
  sodium_memzero(sk, sizeof sk);
  return true;
}

std::string signrelease(const std::string &secretkey, const std::string &version, const std::string &lines,
                        const std::string &packedlist) {
  if (!sodiumready() || secretkey.size() != crypto_sign_SECRETKEYBYTES) return "";
  std::string message = signedmessage(version, lines, packedlist);
  unsigned char sig[crypto_sign_BYTES];
  if (crypto_sign_detached(sig, nullptr, (const unsigned char *)message.data(), message.size(),
                           (const unsigned char *)secretkey.data()) != 0)
    return "";
  return lines + "signature " + hextext(std::string((const char *)sig, sizeof sig)) + "\n";
}

bool verifyrelease(const std::string &publickeyhex, const std::string &version, const std::string &text,
                   const std::string &packedlist, ReleaseStatement &statement) {
  statement = ReleaseStatement();
  std::string key, sig;
  if (!sodiumready() || !hexbytes(publickeyhex, key) || key.size() != crypto_sign_PUBLICKEYBYTES) return false;
  // The signature line is the last, and the text ends with it.
  size_t at = text.rfind("\nsignature ");
  if (at == std::string::npos || text.empty() || text.back() != '\n') return false;
  std::string lines = text.substr(0, at + 1);
  // 11 is the length of the line feed, the word signature and the blank; 12 also drops the final
  // line feed. That line feed was tested above, so the count cannot fall below zero.
  if (!hexbytes(text.substr(at + 11, text.size() - at - 12), sig) || sig.size() != crypto_sign_BYTES) return false;
  std::string message = signedmessage(version, lines, packedlist);
  if (crypto_sign_verify_detached((const unsigned char *)sig.data(), (const unsigned char *)message.data(),
                                  message.size(), (const unsigned char *)key.data()) != 0)
    return false;

  // Signed, so written by the publisher's tool; it is still read strictly.
  ReleaseStatement s;
  if (lines.compare(0, 15, FIRSTLINE) != 0) return false;
  bool gotrelease = false;
  int32 last = 0;
  for (size_t p = 15; p < lines.size();) {
    size_t end = lines.find('\n', p);
    std::string line = lines.substr(p, end - p);
    p = end + 1;
    uint64 value = 0;
    if (!gotrelease) {
      if (line.compare(0, 8, "release ") != 0 || !decimal(line.substr(8), value)) return false;
      s.release = value;
      gotrelease = true;
      continue;
    }
    size_t blank = line.find(' ', 6);
    std::string hash;
    // Numbers must rise, which rules out duplicates and also 0, as last starts at 0. Gaps are
    // allowed because ignored entries have no line: 1 then 3 passes, 3 then 1 does not.
    if (line.compare(0, 6, "entry ") != 0 || blank == std::string::npos || !decimal(line.substr(6, blank - 6), value) ||
        value <= (uint64)last || value > 0x7FFFFFFF || !hexbytes(line.substr(blank + 1), hash) ||
        hash.size() != crypto_hash_sha256_BYTES)
      return false;
    last = (int32)value;
    s.entries.emplace_back(last, hash);
  }
  if (!gotrelease) return false;
  // Filled only here, after the last test, so that a false result leaves the caller with the empty
  // statement set at the start.
  statement = s;
  return true;
}
