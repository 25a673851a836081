// The checks of the compressed picture formats whose decoders are libraries
// of their own (JPEG, TIFF, WebP): the segments or directory that hold the
// picture's size inside the file, and a size that fits. libjpeg makes a picture
// of whatever its data lacks, so a JPEG file must also hold at least a bit for
// each 8 x 8 block of its Huffman-coded data.
#include <algorithm>
#include <cstring>
#include "runtime/screen/image_check_internal.h"

// JPEG: the markers from the start to the first scan, each segment inside the
// file, a frame header before the scan with 1, 3 or 4 components.
bool jpeg_fits(const media_file &f) {
  uint64 width = 0, height = 0;
  bool frame = false, arithmetic = false;
  for (uint64 at = 2;;) {
    if (!f.fits(at, 2) || f.byte(at) != 0xFF) return false;
    uint32 marker = f.byte(at + 1);
    if (marker == 0xFF) {  // a fill byte
      at++;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no segment
      at += 2;
      continue;
    }
    if (marker == 0xD9 || !f.fits(at + 2, 2)) return false;
    uint64 length = f.be16(at + 2);
    if (length < 2 || !f.fits(at + 2, length)) return false;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (length < 8) return false;
      height = f.be16(at + 5), width = f.be16(at + 7);
      uint32 components = f.byte(at + 9);
      if (!image_size_fits(width, height) || (components != 1 && components != 3 && components != 4)) return false;
      frame = true, arithmetic = marker >= 0xC9;
    }
    at += 2 + length;
    if (marker == 0xDA) {
      if (!frame) return false;
      uint64 blocks = (width + 7) / 8 * ((height + 7) / 8);
      return arithmetic || (f.size() - at) * 8 >= blocks;
    }
  }
}

// TIFF: the byte order's mark, the first directory inside the file, its width
// and length, and strips (or tiles) that cover the picture, each inside the
// file; uncompressed ones hold every row. libtiff makes the picture of its
// tagged size whatever the strips hold, so a damaged size would claim gigabytes.
bool tiff_fits(const media_file &f) {
  uint8 mark[4] = {};
  f.read(0, mark, 4);
  bool little = mark[0] == 'I';
  if (little ? !(mark[1] == 'I' && mark[2] == 42 && mark[3] == 0) : !(mark[1] == 'M' && mark[2] == 0 && mark[3] == 42))
    return false;
  auto u16 = [&](uint64 at) { return little ? f.le16(at) : f.be16(at); };
  auto u32 = [&](uint64 at) { return little ? f.le32(at) : f.be32(at); };
  uint64 directory = u32(4);
  if (!f.fits(directory, 2)) return false;
  uint64 entries = u16(directory);
  if (!entries || !f.fits(directory + 2, entries * 12)) return false;
  // A field's values: where they start (inline when they fit in four bytes),
  // how many, and whether they are 16-bit.
  struct field {
    uint64 at = 0, count = 0;
    bool shorts = false;
  } fields[8];
  const uint32 tags[8] = {256, 257, 258, 259, 273, 279, 324, 325};
  for (uint64 i = 0; i < entries; i++) {
    uint64 e = directory + 2 + i * 12;
    uint32 tag = u16(e), type = u16(e + 2);
    if (type != 3 && type != 4) continue;
    uint64 count = u32(e + 4), bytes = count * (type == 3 ? 2 : 4);
    for (int k = 0; k < 8; k++)
      if (tags[k] == tag) fields[k] = {bytes <= 4 ? e + 8 : u32(e + 8), count, type == 3};
  }
  auto value = [&](const field &v, uint64 i, uint64 otherwise) -> uint64 {
    if (i >= v.count) return otherwise;
    return v.shorts ? u16(v.at + i * 2) : u32(v.at + i * 4);
  };
  auto single = [&](uint32 tag, uint64 otherwise) -> uint64 {
    for (uint64 i = 0; i < entries; i++) {
      uint64 e = directory + 2 + i * 12;
      if (u16(e) != tag) continue;
      uint32 type = u16(e + 2);
      return type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : otherwise;
    }
    return otherwise;
  };
  uint64 width = value(fields[0], 0, 0), height = value(fields[1], 0, 0);
  if (!image_size_fits(width, height)) return false;
  uint64 samples = single(277, 1), bits = value(fields[2], 0, 1), compression = value(fields[3], 0, 1);
  if (!samples || samples > 16 || !bits || bits > 64) return false;
  uint64 planes = single(284, 1) == 2 ? samples : 1, pieces;
  const field *offsets, *counts;
  if (fields[6].count) {  // tiles
    uint64 tile_width = single(322, 0), tile_length = single(323, 0);
    if (!tile_width || !tile_length) return false;
    pieces = (width + tile_width - 1) / tile_width * ((height + tile_length - 1) / tile_length) * planes;
    offsets = &fields[6], counts = &fields[7];
  } else {
    uint64 rows = std::min<uint64>(single(278, height), height);
    if (!rows) return false;
    pieces = (height + rows - 1) / rows * planes;
    offsets = &fields[4], counts = &fields[5];
  }
  if (offsets->count < pieces || counts->count < pieces || !f.fits(offsets->at, pieces * (offsets->shorts ? 2 : 4)) ||
      !f.fits(counts->at, pieces * (counts->shorts ? 2 : 4)))
    return false;
  uint64 held = 0;
  for (uint64 i = 0; i < pieces; i++) {
    uint64 at = value(*offsets, i, 0), length = value(*counts, i, 0);
    if (!f.fits(at, length)) return false;
    held += length;
  }
  return compression != 1 || held >= height * ((width * bits * samples + 7) / 8);
}

// WebP: the size of a lossy (VP8), lossless (VP8L) or extended (VP8X) picture.
bool webp_fits(const media_file &f) {
  char chunk[4];
  if (!f.read(12, chunk, 4) || !f.fits(0, 30)) return false;
  uint64 width, height;
  if (!memcmp(chunk, "VP8X", 4)) {
    width = 1 + (f.le32(24) & 0xFFFFFF), height = 1 + (f.le32(27) & 0xFFFFFF);
  } else if (!memcmp(chunk, "VP8L", 4)) {
    uint32 bits = f.le32(21);
    if (f.byte(20) != 0x2F) return false;
    width = 1 + (bits & 0x3FFF), height = 1 + (bits >> 14 & 0x3FFF);
  } else if (!memcmp(chunk, "VP8 ", 4)) {
    if (f.byte(23) != 0x9D || f.byte(24) != 0x01 || f.byte(25) != 0x2A) return false;
    width = f.le16(26) & 0x3FFF, height = f.le16(28) & 0x3FFF;
  } else {
    return false;
  }
  return image_size_fits(width, height);
}
