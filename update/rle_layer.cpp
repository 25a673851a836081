// The run-length layer: run records (gap number, value byte, length code), an end
// marker, then the literal bytes that belong to no run, in their order.
#include <algorithm>
#include <cstring>
#include "update/update.h"

namespace {

// Gap numbers hold 7 bits per byte, lowest group first, at most four bytes.
constexpr uint32 GAP_MAX = (1u << 28) - 1;
// Run lengths are code + 4, kept within a signed 32-bit number.
constexpr uint64 RUN_MAX = 0x7FFFFFFF;

struct RunRecord {
  uint32 gap;  // 1 + the literal bytes before the run; 0 is the end marker
  uint8 value;
  uint64 length;
};

// Reads one record at pos (0-based, advanced). -1 when the layer ends inside it.
int32 readrecord(const std::string &layer, size_t &pos, RunRecord &rec) {
  const uint8 *p = (const uint8 *)layer.data();
  size_t size = layer.size();
  auto next = [&](uint8 &b) {
    if (pos >= size) return false;
    b = p[pos++];
    return true;
  };
  uint8 b;
  if (!next(b)) return -1;
  rec.gap = b & 127;
  for (int32 k = 1; (b & 128) && k < 4; k++) {
    if (!next(b)) return -1;
    rec.gap |= (uint32)(b & 127) << (7 * k);
  }
  if (rec.gap == 0) return 0;
  uint8 x, lo, hi;
  if (!next(rec.value) || !next(x)) return -1;
  uint64 code = x;
  if (x == 255) {
    if (!next(lo) || !next(hi)) return -1;
    code = lo + 256u * hi;
    if (lo == 255 && hi == 255) {
      uint8 c[4];
      for (uint8 &byte : c)
        if (!next(byte)) return -1;
      code = c[0] | (uint32)c[1] << 8 | (uint32)c[2] << 16 | (uint32)c[3] << 24;
    }
  }
  rec.length = code + 4;
  return 1;
}

void putgap(std::string &out, size_t &w, uint32 gap) {
  for (int32 k = 0; k < 3 && gap > 127; k++) {
    out[w++] = (char)(128 | (gap & 127));
    gap >>= 7;
  }
  out[w++] = (char)gap;
}

void putcode(std::string &out, size_t &w, uint64 code) {
  if (code <= 254) {
    out[w++] = (char)code;
    return;
  }
  out[w++] = (char)255;
  if (code <= 65534) {
    out[w++] = (char)(code & 255);
    out[w++] = (char)(code >> 8);
    return;
  }
  out[w++] = (char)255;
  out[w++] = (char)255;
  for (int32 k = 0; k < 4; k++) out[w++] = (char)((code >> (8 * k)) & 255);
}

// A record must be shorter than the stretch it replaces, and longer gap numbers
// take more bytes.
uint64 shortestrun(uint64 gap) { return gap <= 127 ? 4 : gap <= 16383 ? 5 : gap <= 2097151 ? 6 : 7; }

}  // namespace

UnpackStatus decompress_1_rle(const std::string &layer, std::string &content, uint64 limit) {
  content.clear();
  if (layer.empty()) return UNPACK_EMPTY;
  if ((uint8)layer[0] != 1) return UNPACK_UNKNOWN_LAYER;
  limit = std::min(limit, (uint64)(content.max_size() / 2));

  // Length pass: the output's size, before anything is allocated.
  uint64 total = 0;
  size_t pos = 1;
  RunRecord rec;
  for (;;) {
    int32 got = readrecord(layer, pos, rec);
    if (got < 0) return UNPACK_TRUNCATED;
    if (got == 0) break;
    total += rec.length;
    if (total > limit) return UNPACK_TOO_LARGE;
  }
  size_t literal = pos;
  total += layer.size() - literal;
  if (total > limit) return UNPACK_TOO_LARGE;

  // Fill pass: the same records again, with the literal bytes between the runs.
  std::string out((size_t)total, ' ');
  size_t w = 0;
  pos = 1;
  while (readrecord(layer, pos, rec) > 0) {
    size_t copy = std::min((size_t)rec.gap - 1, layer.size() - literal);
    memcpy(&out[w], layer.data() + literal, copy);
    literal += copy;
    w += copy;
    memset(&out[w], rec.value, (size_t)rec.length);
    w += (size_t)rec.length;
  }
  memcpy(&out[w], layer.data() + literal, layer.size() - literal);
  content.swap(out);
  return UNPACK_OK;
}

// One scan in maximal stretches of equal bytes; a stretch is coded whole or kept
// whole. The literal bytes are gathered at the front of data itself.
std::string compress_1_rle(std::string data) {
  size_t n = data.size();
  std::string out(n + 2, '\0');  // every record is shorter than its stretch
  out[0] = 1;
  size_t o = 1, i = 0, w = 0, lastw = 0;
  while (i < n) {
    char c = data[i];
    size_t j = i + 1;
    while (j < n && data[j] == c) j++;
    uint64 r = j - i, gap = w - lastw + 1;
    // Gaps past the gap number's range and runs past the length's stay literal.
    if (r >= shortestrun(gap) && gap <= GAP_MAX && r <= RUN_MAX) {
      putgap(out, o, (uint32)gap);
      lastw = w;
      out[o++] = c;
      putcode(out, o, r - 4);
    } else {
      if (i != w) memmove(&data[w], &data[i], (size_t)r);
      w += (size_t)r;
    }
    i = j;
  }
  out[o++] = 0;
  out.resize(o);
  out.append(data, 0, w);
  return out;
}
