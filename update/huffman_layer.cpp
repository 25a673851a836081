// The Huffman layer: a static code over byte values whose tree travels in the
// layer. Type byte 2, the bit count (32 bits, lowest byte first), the node table
// (three bytes a node: first child in the low 12 bits, second child in the high
// 12; a first child of 0 marks a leaf, whose second child is its byte value) and
// the bit stream, each byte filled from its lowest bit up.
#include <algorithm>
#include <memory>
#include "update/update.h"

namespace {

constexpr int32 NODE_LIMIT = 1001;  // nodes a layer may hold
constexpr int32 ROW_BYTES = 32;     // one huffcode row: codes of up to 249 bits
constexpr int32 CODE_BITS_MAX = 249;
constexpr uint64 STREAM_BITS_MAX = 0xFFFFFFFF;

// The encoder's work tables, made for each call so that calls never share them.
// Nodes 1 to L are the leaves in byte order, then the inner nodes as they are
// made; node 0 is a copy of the root.
struct HuffmanTables {
  uint64 huffcount[256];
  int32 huffleaf[256];
  int32 hufflength[256];
  uint64 huffweight[NODE_LIMIT];
  bool merged[NODE_LIMIT];
  int32 huffparent[NODE_LIMIT];
  int32 huffbit[NODE_LIMIT];
  int32 huffchild0[NODE_LIMIT];
  int32 huffchild1[NODE_LIMIT];
  // Each byte value's code at all eight bit offsets, row k at c * 256 + k * 32,
  // so that the output loop ORs whole bytes.
  uint8 huffcode[256 * 256];
};

// Merges the two lightest unmerged nodes until one is left; returns the last node.
// Ties go to the lower node number, which becomes the first child (bit 0).
int32 buildtree(HuffmanTables &t, int32 n) {
  for (;;) {
    int32 m1 = -1, m2 = -1;
    for (int32 k = 1; k <= n; k++) {
      if (t.merged[k]) continue;
      if (m1 < 0 || t.huffweight[k] < t.huffweight[m1]) {
        m2 = m1;
        m1 = k;
      } else if (m2 < 0 || t.huffweight[k] < t.huffweight[m2]) {
        m2 = k;
      }
    }
    if (m2 < 0) return n;
    n++;
    t.huffweight[n] = t.huffweight[m1] + t.huffweight[m2];
    t.merged[n] = false;
    t.huffparent[n] = -1;
    t.huffchild0[n] = m1;
    t.huffchild1[n] = m2;
    t.merged[m1] = t.merged[m2] = true;
    t.huffparent[m1] = t.huffparent[m2] = n;
    t.huffbit[m1] = 0;
    t.huffbit[m2] = 1;
  }
}

// Writes c's code into its eight rows: code bit p of row k lands on row bit p + k.
void makecoderows(HuffmanTables &t, int32 c, int32 length) {
  uint8 *rows = &t.huffcode[c * 256];
  for (int32 k = 0; k < 8; k++) std::fill_n(rows + k * ROW_BYTES, (length + 14) / 8, 0);
  int32 p = length - 1;
  for (int32 node = t.huffleaf[c]; t.huffparent[node] != -1; node = t.huffparent[node], p--) {
    if (!t.huffbit[node]) continue;
    for (int32 k = 0; k < 8; k++) rows[k * ROW_BYTES + (p + k) / 8] |= (uint8)(1 << ((p + k) & 7));
  }
}

}  // namespace

UnpackStatus decompress_2_huff(const std::string &layer, std::string &content, uint64 limit) {
  content.clear();
  if (layer.empty()) return UNPACK_EMPTY;
  if ((uint8)layer[0] != 2) return UNPACK_UNKNOWN_LAYER;
  const uint8 *p = (const uint8 *)layer.data();
  uint64 size = layer.size();
  if (size < 5) return UNPACK_TRUNCATED;
  uint64 bits = p[1] | (uint32)p[2] << 8 | (uint32)p[3] << 16 | (uint32)p[4] << 24;
  uint64 streambytes = (bits + 7) / 8;
  // No bits means no code to end on: the stream's first read passes the layer's end.
  if (bits == 0 || streambytes > size - 5) return UNPACK_TRUNCATED;
  uint64 nodes = (size - streambytes - 5) / 3;
  if (nodes == 0 || nodes > NODE_LIMIT) return UNPACK_DAMAGED;

  int32 decodechild0[NODE_LIMIT], decodechild1[NODE_LIMIT];
  for (uint64 k = 0; k < nodes; k++) {
    const uint8 *r = p + 5 + 3 * k;
    uint32 v = r[0] | (uint32)r[1] << 8 | (uint32)r[2] << 16;
    decodechild0[k] = (int32)(v & 4095);
    decodechild1[k] = (int32)(v >> 12);
  }

  // Every code takes at least one bit, so the output is never longer than the count.
  std::string out;
  out.reserve((size_t)std::min({bits, limit, (uint64)out.max_size()}));
  const uint8 *stream = p + (size - streambytes);
  uint64 node = 0;
  for (uint64 b = 0; b < bits; b++) {
    int32 bit = (stream[b >> 3] >> (b & 7)) & 1;
    node = (uint64)(bit ? decodechild1[node] : decodechild0[node]);
    if (node >= nodes) return UNPACK_DAMAGED;
    if (decodechild0[node] != 0) continue;
    if (decodechild1[node] > 255) return UNPACK_DAMAGED;
    if (out.size() >= limit) return UNPACK_TOO_LARGE;
    out.push_back((char)decodechild1[node]);
    if (b + 1 == bits) {
      content.swap(out);
      return UNPACK_OK;
    }
    node = 0;
  }
  return UNPACK_DAMAGED;  // the bit count does not end on a leaf
}

std::string compress_2_huff(const std::string &data) {
  auto tables = std::make_unique<HuffmanTables>();
  HuffmanTables &t = *tables;
  for (char ch : data) t.huffcount[(uint8)ch]++;

  int32 n = 0;
  for (int32 c = 0; c < 256; c++) {
    if (!t.huffcount[c]) continue;
    n++;
    t.huffleaf[c] = n;
    t.huffweight[n] = t.huffcount[c];
    t.huffchild0[n] = 0;
    t.huffchild1[n] = c;
    t.huffparent[n] = -1;
  }
  // A single byte value still needs a tree of two leaves: the second stands for
  // byte value 0 and no input byte uses it.
  if (n == 1) {
    n = 2;
    t.huffweight[2] = 1;
    t.huffchild0[2] = 0;
    t.huffchild1[2] = 0;
    t.huffparent[2] = -1;
  }
  n = buildtree(t, n);
  t.huffchild0[0] = t.huffchild0[n];
  t.huffchild1[0] = t.huffchild1[n];

  uint64 total = 0;
  for (int32 c = 0; c < 256; c++) {
    if (!t.huffcount[c]) continue;
    int32 length = 0;
    for (int32 node = t.huffleaf[c]; t.huffparent[node] != -1; node = t.huffparent[node]) length++;
    if (length > CODE_BITS_MAX) return "";
    t.hufflength[c] = length;
    total += (uint64)length * t.huffcount[c];
    if (total > STREAM_BITS_MAX) return "";
    makecoderows(t, c, length);
  }

  // The root's own number is not written: node 0 stands for it.
  std::string layer((size_t)((total + 7) / 8 + 3 * (uint64)n + 5), '\0');
  layer[0] = 2;
  for (int32 k = 0; k < 4; k++) layer[1 + k] = (char)((total >> (8 * k)) & 255);
  for (int32 k = 0; k < n; k++) {
    uint32 v = (uint32)t.huffchild0[k] + 4096u * (uint32)t.huffchild1[k];
    for (int32 b = 0; b < 3; b++) layer[5 + 3 * k + b] = (char)((v >> (8 * b)) & 255);
  }

  size_t w = 5 + 3 * (size_t)n;
  int32 offset = 0;
  for (char ch : data) {
    int32 c = (uint8)ch, length = t.hufflength[c];
    const uint8 *row = &t.huffcode[c * 256 + offset * ROW_BYTES];
    int32 span = (offset + length + 7) / 8;
    for (int32 b = 0; b < span; b++) layer[w++] |= (char)row[b];
    offset = (offset + length) & 7;
    if (offset) w--;  // the last byte is shared with the next code
  }
  return layer;
}
