// Bytes of media files for the loaders' tests: little- and big-endian fields, the
// CRC-32 and stored (uncompressed) zlib data of PNG chunks, and damaged copies of
// a good file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Copies of good cut short at each length through its header and at random
// lengths after, with each header byte set to 0, 1, 0x7F, 0x80 and 0xFF in turn,
// and with a few random bytes changed. The same seed gives the same copies.
std::vector<std::string> damaged_copies(const std::string &good, size_t header_bytes, int random_copies, uint32_t seed);

// Little- and big-endian fields written into a file's bytes at an offset.
void put_le(std::string &bytes, size_t at, uint32_t value, int count);
void put_be(std::string &bytes, size_t at, uint32_t value, int count);
std::string le_bytes(uint32_t value, int count);
std::string be_bytes(uint32_t value, int count);

// The processor time the calling thread has used, in seconds: a loader decodes
// on the caller's thread, and unlike the clock it counts no wait for a core.
double thread_seconds();

uint32_t crc32_of(const std::string &bytes);
// A zlib stream of stored deflate blocks holding the bytes.
std::string zlib_stored(const std::string &bytes);
