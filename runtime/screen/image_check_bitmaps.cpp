// The checks of the uncompressed and run-length coded picture formats (BMP,
// PCX, TGA, IFF ILBM and PBM): a header the decoder can take, and the pixel data
// the header names inside the file.
#include <cstring>
#include "runtime/screen/image_check_internal.h"

namespace {

// Run-length data from `at`: `lines` lines of `bytes` decoded bytes each. PCX
// codes a run as a byte with its two top bits set (the count below them) and the
// value; IFF's ByteRun1 as a count byte n (n + 1 literal bytes below 128, else
// 257 - n copies of one byte), and no run may cross a line.
bool runs_fit(const media_file &f, uint64 at, uint64 lines, uint64 bytes, bool pcx) {
  media_stream s(f, at);
  uint64 left = bytes;
  for (uint64 line = 0; line < lines;) {
    uint32 c, n;
    if (!s.next(&c)) return false;
    if (pcx) {
      n = (c & 0xC0) == 0xC0 ? c & 0x3F : 1;
      if (n > 1 || (c & 0xC0) == 0xC0) {
        if (!s.next(&c)) return false;
      }
    } else {
      n = c < 128 ? c + 1 : 257 - c;
      if (n > left || !s.skip(c < 128 ? n : 1)) return false;
    }
    for (; n >= left && line < lines; line++) n -= (uint32)left, left = bytes;
    left -= n;
  }
  return true;
}

}  // namespace

// BMP: a core (12-byte) or info (40 bytes and up) header, 1 to 32 bits a pixel
// with the compression that goes with them, the colour table and the rows (or
// the start of the run-length data) inside the file.
bool bmp_fits(const media_file &f) {
  uint64 offset = f.le32(10), header = f.le32(14);
  int64 width, height;
  uint32 bits, compression = 0, used = 0, entry = 4;
  if (header == 12) {
    width = f.le16(18), height = f.le16(20), bits = f.le16(24), entry = 3;
  } else if (header >= 40) {
    width = (int32)f.le32(18), height = (int32)f.le32(22), bits = f.le16(28);
    compression = f.le32(30), used = f.le32(46);
  } else {
    return false;
  }
  if (!f.fits(14, header)) return false;
  bool top_down = height < 0;
  if (top_down) height = -height;
  if (width < 1 || !image_size_fits((uint64)width, (uint64)height)) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  bool rle = compression == 1 || compression == 2;
  if (compression > 3 || (compression == 1 && bits != 8) || (compression == 2 && bits != 4) ||
      (compression == 3 && bits != 16 && bits != 32) || (rle && top_down))
    return false;
  uint64 colours = bits <= 8 ? (used ? used : 1u << bits) : 0;
  if (bits <= 8 && used > (1u << bits)) return false;
  uint64 table = 14 + header + (header == 40 && compression == 3 ? 12 : 0);
  if (!f.fits(table, colours * entry)) return false;
  uint64 pitch = ((uint64)width * bits + 31) / 32 * 4;
  return rle ? offset < f.size() : f.fits(offset, pitch * (uint64)height);
}

// PCX: a size from the window's corners, 1-bit pixels in 1 to 4 planes or 8-bit
// pixels in 1 or 3, lines long enough for the width, and every line's data.
// The decoder reads an 8-bit line of one plane straight into the picture's row.
bool pcx_fits(const media_file &f) {
  if (!f.fits(0, 128)) return false;
  uint32 encoding = f.byte(2), bits = f.byte(3), planes = f.byte(65), line = f.le16(66);
  int64 width = (int64)f.le16(8) - f.le16(4) + 1, height = (int64)f.le16(10) - f.le16(6) + 1;
  if (width < 1 || height < 1 || !image_size_fits((uint64)width, (uint64)height) || encoding > 1) return false;
  if (!(bits == 1 && planes >= 1 && planes <= 4) && !(bits == 8 && (planes == 1 || planes == 3))) return false;
  if ((uint64)line * 8 < (uint64)width * bits) return false;
  if (bits == 8 && planes == 1 && line > (((uint64)width + 3) & ~uint64(3))) return false;
  uint64 bytes = (uint64)planes * line;
  return encoding ? runs_fit(f, 128, (uint64)height, bytes, true) : f.fits(128, bytes * (uint64)height);
}

// TGA: colour-mapped (8-bit indices into at most 256 entries), true-colour or
// grey pixels, plain or run-length coded, every pixel inside the file and no
// run past the last.
bool tga_fits(const media_file &f) {
  if (!f.fits(0, 18)) return false;
  uint32 id = f.byte(0), map_type = f.byte(1), type = f.byte(2), map_start = f.le16(3), map_length = f.le16(5),
         map_bits = f.byte(7), width = f.le16(12), height = f.le16(14), bits = f.byte(16);
  uint32 kind = type & 7;
  if ((type & ~11u) || kind < 1 || kind > 3 || map_type > 1 || !image_size_fits(width, height)) return false;
  if (map_type && map_bits != 15 && map_bits != 16 && map_bits != 24 && map_bits != 32) return false;
  if (kind == 1 && (!map_type || bits != 8 || !map_length || map_start + map_length > 256)) return false;
  if (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
  if (kind == 3 && bits != 8 && bits != 16) return false;
  uint64 at = 18 + id + (map_type ? (uint64)map_length * ((map_bits + 7) / 8) : 0);
  uint64 pixel = (bits + 7) / 8, pixels = (uint64)width * height;
  if (!(type & 8)) return f.fits(at, pixels * pixel);
  media_stream s(f, at);
  for (uint64 done = 0; done < pixels;) {
    uint32 c;
    if (!s.next(&c)) return false;
    uint64 n = (c & 127) + 1;
    if (n > pixels - done || !s.skip(c & 128 ? pixel : n * pixel)) return false;
    done += n;
  }
  return true;
}

// IFF: the chunks up to BODY inside the file, a bitmap header before it with a
// size that fits, 1 to 8 or 24 planes (a chunky PBM one of 8-bit pixels), no
// colour map past 256 entries, and the body's lines, each plane's runs ending
// at its end. The decoder rounds every line to 16 pixels.
bool lbm_fits(const media_file &f) {
  char form[4];
  if (!f.read(8, form, 4)) return false;
  bool pbm = !memcmp(form, "PBM ", 4);
  if (!pbm && memcmp(form, "ILBM", 4)) return false;
  uint64 width = 0, height = 0, planes = 0, mask = 0, compression = 0;
  bool header = false;
  for (uint64 at = 12;;) {
    char id[4];
    if (!f.read(at, id, 4) || !f.fits(at, 8)) return false;
    uint64 size = f.be32(at + 4), body = at + 8;
    if (!memcmp(id, "BODY", 4)) {
      if (!header) return false;
      if (pbm ? planes != 8 : !((planes >= 1 && planes <= 8) || planes == 24)) return false;
      uint64 line = (width + 15) / 16 * 2 * (pbm ? 8 : 1), lines = height * ((pbm ? 1 : planes) + (mask & 1));
      if (compression == 0) return f.fits(body, line * lines);
      return compression == 1 && runs_fit(f, body, lines, line, false);
    }
    if (!f.fits(body, size)) return false;
    if (!memcmp(id, "BMHD", 4)) {
      if (size < 20) return false;
      width = f.be16(body), height = f.be16(body + 2), planes = f.byte(body + 8), mask = f.byte(body + 9);
      compression = f.byte(body + 10), header = true;
      if (!image_size_fits(width, height)) return false;
    } else if (!memcmp(id, "CMAP", 4) && size > 768) {
      return false;
    }
    at = body + size + (size & 1);
  }
}
