// The checksum of the update lists over bytes in memory.
#include "update/update.h"

int64 bytechecksum(const std::string &bytes) {
  // Unsigned arithmetic: the sum wraps at 2^64 and is then read as signed.
  uint64 sum = bytes.size(), weight = 1;
  for (char b : bytes) {
    sum += weight * ((uint64)(uint8)b + 1);
    weight <<= 1;
    if (weight == (1ull << 48)) weight = 1;
  }
  return (int64)sum;
}
