// The layer stack: decompress peels layers by their type bytes down to the plain
// layer; compress builds the published stack (Huffman over run-length over plain).
#include <algorithm>
#include "update/update.h"

UnpackStatus decompress(const std::string &packed, std::string &data, uint64 limit) {
  data.clear();
  // Each layer's content holds its own type byte before the data.
  uint64 layerlimit = limit == UINT64_MAX ? limit : limit + 1;
  std::string layer, next;
  const std::string *current = &packed;
  for (int32 depth = 0;; depth++) {
    if (current->empty()) return UNPACK_EMPTY;
    uint8 type = (uint8)(*current)[0];
    if (type == 0) break;
    if (type > 2) return UNPACK_UNKNOWN_LAYER;
    if (depth == UNPACK_MAX_LAYERS) return UNPACK_DAMAGED;
    UnpackStatus status =
        type == 1 ? decompress_1_rle(*current, next, layerlimit) : decompress_2_huff(*current, next, layerlimit);
    if (status != UNPACK_OK) return status;
    layer.swap(next);
    current = &layer;
  }
  if (current->size() - 1 > limit) return UNPACK_TOO_LARGE;
  data.assign(*current, 1, std::string::npos);
  return UNPACK_OK;
}

std::string compress(const std::string &data) {
  std::string plain;
  plain.reserve(data.size() + 1);
  plain.push_back('\0');
  plain += data;
  return compress_2_huff(compress_1_rle(std::move(plain)));
}
