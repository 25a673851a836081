// Packed arrays of _BIT * n elements: element i occupies bits i*n to i*n+n-1 of the
// data, counted from bit 0 of byte 0, so an element may straddle byte boundaries.
#include "runtime/base/arithmetic.h"

static uint64 low_mask(uint32 bits) { return bits >= 64 ? ~0ull : (1ull << bits) - 1; }

uint64 getubits(uint32 bits, uint8 *base, ptrszint index) {
  if (bits < 1 || bits > 64) return 0;
  uint64 first = static_cast<uint64>(index) * bits;
  uint8 *p = base + first / 8;
  uint32 shift = first % 8;
  unsigned __int128 v = 0;
  uint32 bytes = (shift + bits + 7) / 8;
  for (uint32 i = 0; i < bytes; i++) v |= static_cast<unsigned __int128>(p[i]) << (8 * i);
  return static_cast<uint64>(v >> shift) & low_mask(bits);
}

int64 getbits(uint32 bits, uint8 *base, ptrszint index) {
  uint64 v = getubits(bits, base, index);
  if (bits && bits < 64 && (v >> (bits - 1)) & 1) v |= ~low_mask(bits);
  return static_cast<int64>(v);
}

void setbits(uint32 bits, uint8 *base, ptrszint index, int64 value) {
  if (bits < 1 || bits > 64) return;
  uint64 first = static_cast<uint64>(index) * bits;
  uint8 *p = base + first / 8;
  uint32 shift = first % 8;
  uint32 bytes = (shift + bits + 7) / 8;
  unsigned __int128 mask = static_cast<unsigned __int128>(low_mask(bits)) << shift;
  unsigned __int128 v = static_cast<unsigned __int128>(static_cast<uint64>(value) & low_mask(bits)) << shift;
  for (uint32 i = 0; i < bytes; i++) {
    uint8 m = static_cast<uint8>(mask >> (8 * i));
    p[i] = static_cast<uint8>((p[i] & ~m) | (static_cast<uint8>(v >> (8 * i)) & m));
  }
}
