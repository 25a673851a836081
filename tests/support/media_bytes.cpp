// Bytes of media files for the loaders' tests (see media_bytes.h).
#include "tests/support/media_bytes.h"
#include <time.h>
#include <algorithm>
#include <random>

// Builds and damages file bytes in memory. le_bytes and be_bytes size a string and fill it through
// put_le and put_be, which overwrite existing bytes, so at + count must not pass the string's end.
// zlib_stored takes its length fields and checksum from these. damaged_copies draws from one
// seeded generator, so the order of its draws is part of the result.
std::vector<std::string> damaged_copies(const std::string &good, size_t header_bytes, int random_copies,
                                        uint32_t seed) {
  std::vector<std::string> out;
  std::mt19937 random(seed);
  size_t header = std::min(header_bytes, good.size());
  for (size_t n = 0; n < header; n++) out.push_back(good.substr(0, n));
  // Needs a byte past the header, or the modulus would be 0. Lengths run from header to
  // good.size() - 1, so a cut copy is shorter than good.
  for (int i = 0; i < 16 && good.size() > header; i++)
    out.push_back(good.substr(0, header + random() % (good.size() - header)));
  for (size_t at = 0; at < header; at++)
    for (unsigned char v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      if ((unsigned char)good[at] == v) continue;
      std::string b = good;
      b[at] = (char)v;
      out.push_back(b);
    }
  for (int i = 0; i < random_copies && !good.empty(); i++) {
    std::string b = good;
    for (int k = 1 + random() % 5; k > 0; k--) b[random() % b.size()] = (char)(random() & 255);
    out.push_back(b);
  }
  return out;
}

void put_le(std::string &bytes, size_t at, uint32_t value, int count) {
  for (int i = 0; i < count; i++) bytes[at + i] = (char)(value >> (8 * i) & 255);
}

void put_be(std::string &bytes, size_t at, uint32_t value, int count) {
  for (int i = 0; i < count; i++) bytes[at + i] = (char)(value >> (8 * (count - 1 - i)) & 255);
}

std::string le_bytes(uint32_t value, int count) {
  std::string s(count, '\0');
  put_le(s, 0, value, count);
  return s;
}

std::string be_bytes(uint32_t value, int count) {
  std::string s(count, '\0');
  put_be(s, 0, value, count);
  return s;
}

uint32_t crc32_of(const std::string &bytes) {
  uint32_t c = 0xFFFFFFFF;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

std::string zlib_stored(const std::string &bytes) {
  std::string z = "\x78\x01";
  size_t at = 0;
  // Runs once even for empty input, which needs a final block of length 0; 65,536 bytes give
  // blocks of 65,535 and 1, with only the last flagged 1.
  do {
    size_t n = std::min<size_t>(bytes.size() - at, 65535);
    z += (char)(at + n == bytes.size() ? 1 : 0);
    z += le_bytes((uint32_t)n, 2) + le_bytes((uint32_t)~n & 0xFFFF, 2) + bytes.substr(at, n);
    at += n;
  } while (at < bytes.size());
  uint32_t a = 1, b = 0;
  // b adds the a just updated: for the single byte 1 both become 2, and the checksum is
  // 0x00020002.
  for (unsigned char c : bytes) a = (a + c) % 65521, b = (b + a) % 65521;
  return z + be_bytes(b << 16 | a, 4);
}

double thread_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}
