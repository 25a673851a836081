// Small good picture files of each format (see picture_bytes.h).
#include "tests/support/picture_bytes.h"
#include <map>
#include "tests/support/media_bytes.h"

namespace {

// Assembles whole picture files by appending to strings. Binary header fields go through le_bytes
// or be_bytes, and the pixels are computed from positions, so the same arguments give the same
// bytes. Sizes and offsets in the headers come from parts already built or from the formula that
// also drives the pixel loops, so the two must change together. Literals with zero bytes inside
// carry an explicit length, as they would otherwise end at the first zero.
std::string png_chunk(const std::string &type, const std::string &data) {
  std::string body = type + data;
  return be_bytes((uint32_t)data.size(), 4) + body + be_bytes(crc32_of(body), 4);
}

// GIF's variable-width LZW, least significant bit first, with the table growing
// to 12 bits and a clear code when it is full.
std::string lzw(const std::string &pixels, uint32_t min_size) {
  // Codes below clear stand for single pixels, so pixel values must be less than it; clear + 1
  // ends the data and new strings start at clear + 2. For min_size 4 these are 16, 17 and 18, with
  // codes 5 bits wide at first.
  const uint32_t clear = 1u << min_size;
  std::string out;
  uint32_t acc = 0, have = 0, size = min_size + 1, next = clear + 2;
  auto put = [&](uint32_t code) {
    acc |= code << have, have += size;
    while (have >= 8) out += (char)(acc & 255), acc >>= 8, have -= 8;
  };
  std::map<std::string, uint32_t> table;
  put(clear);
  std::string w;
  for (char c : pixels) {
    std::string wc = w + c;
    if (w.empty() || table.count(wc) || wc.size() == 1) {
      w = wc;
      continue;
    }
    put(w.size() == 1 ? (uint8_t)w[0] : table[w]);
    if (next < 4096) {
      table[wc] = next++;
      // The code just assigned may be the next one written, so the width grows as soon as it no
      // longer fits: after code 32 is assigned next is 33, and 33 > 32 makes size 6.
      if (next > (1u << size) && size < 12) size++;
    } else {
      put(clear), table.clear(), size = min_size + 1, next = clear + 2;
    }
    w = std::string(1, c);
  }
  put(w.size() == 1 ? (uint8_t)w[0] : table[w]);
  put(clear + 1);
  if (have) out += (char)(acc & 255);
  return out;
}

std::string iff_chunk(const std::string &id, const std::string &data) {
  // The size field leaves out the pad byte that brings odd data to an even length: 3 bytes of data
  // have size 3 and are followed by one zero.
  return id + be_bytes((uint32_t)data.size(), 4) + data + (data.size() & 1 ? std::string(1, '\0') : "");
}

}  // namespace

std::string png_file(uint32_t width, uint32_t height, int colour_type) {
  std::string raw;
  uint32_t row = colour_type == 2 ? width * 3 : width;
  for (uint32_t y = 0; y < height; y++) {
    // Each row begins with its filter type; 0 means the bytes are stored unfiltered.
    raw += '\0';
    for (uint32_t x = 0; x < row; x++) raw += (char)(x * 5 + y * 3);
  }
  std::string ihdr =
      be_bytes(width, 4) + be_bytes(height, 4) + std::string("\x08", 1) + (char)colour_type + std::string(3, '\0');
  std::string palette;
  for (int i = 0; i < 256; i++) palette += std::string{(char)i, (char)(255 - i), (char)(i / 2)};
  return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) +
         (colour_type == 3 ? png_chunk("PLTE", palette) : "") + png_chunk("IDAT", zlib_stored(raw)) +
         png_chunk("IEND", "");
}

// Pixels that repeat in runs, so that the codes grow the table.
std::string gif_file(uint32_t width, uint32_t height, bool interlaced) {
  std::string pixels;
  for (uint32_t i = 0; i < width * height; i++) pixels += (char)((i / 3 + i / 17) % 16);
  std::string data = lzw(pixels, 4), blocks;
  // A sub-block's length is one byte, so the data is cut at 255: 600 bytes become pieces of 255,
  // 255 and 90.
  for (size_t at = 0; at < data.size(); at += 255) {
    std::string piece = data.substr(at, 255);
    blocks += (char)piece.size() + piece;
  }
  std::string colours;
  for (int i = 0; i < 16; i++) colours += std::string{(char)(i * 16), (char)(255 - i * 16), (char)(i * 8)};
  // The code size byte 4 must match the min_size given to lzw. interlaced only sets the flag: the
  // stream stays the same, and a decoder places its rows in another order.
  return "GIF89a" + le_bytes(width, 2) + le_bytes(height, 2) + std::string("\xF3\0\0", 3) + colours +
         std::string("\x21\xF9\x04\x01\0\0\x05\0", 8) + "," + le_bytes(0, 4) + le_bytes(width, 2) +
         le_bytes(height, 2) + (char)(interlaced ? 0x40 : 0) + "\x04" + blocks + std::string("\0;", 2);
}

std::string bmp_file(uint32_t width, uint32_t height, int bits) {
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // words, a pitch of 16 bytes.
  uint32_t colours = bits <= 8 ? 1u << bits : 0, pitch = (width * bits + 31) / 32 * 4;
  std::string palette, data;
  for (uint32_t i = 0; i < colours; i++) palette += std::string{(char)(i * 3), (char)(i * 5), (char)(i * 7), '\0'};
  for (uint32_t y = 0; y < height; y++)
    for (uint32_t x = 0; x < pitch; x++) data += (char)(x * 3 + y);
  uint32_t offset = 14 + 40 + (uint32_t)palette.size();
  return "BM" + le_bytes(offset + (uint32_t)data.size(), 4) + le_bytes(0, 4) + le_bytes(offset, 4) + le_bytes(40, 4) +
         le_bytes(width, 4) + le_bytes(height, 4) + le_bytes(1, 2) + le_bytes(bits, 2) + le_bytes(0, 4) +
         le_bytes((uint32_t)data.size(), 4) + le_bytes(2835, 4) + le_bytes(2835, 4) + le_bytes(colours, 4) +
         le_bytes(0, 4) + palette + data;
}

std::string pcx_file(uint32_t width, uint32_t height, int planes, int bits) {
  uint32_t line = (width * bits + 7) / 8;
  line += line & 1;
  std::string header = std::string{10, 5, 1, (char)bits} + le_bytes(0, 4) + le_bytes(width - 1, 2) +
                       le_bytes(height - 1, 2) + le_bytes(72, 2) + le_bytes(72, 2) + std::string(48, '\x11') +
                       std::string{0, (char)planes} + le_bytes(line, 2) + le_bytes(1, 2) + std::string(58, '\0');
  std::string data;
  for (uint32_t y = 0; y < height; y++)
    for (int p = 0; p < planes; p++)
      for (uint32_t x = 0; x < line;) {
        uint8_t v = (uint8_t)((x / 4) * 9 + y * 3 + p);
        // v stays the same for 4 bytes and a run stops at the line's end, so a line of 6 bytes
        // becomes a run of 4 and a run of 2.
        uint32_t run = std::min<uint32_t>(x % 4 ? 1 : 4, line - x);
        if (run > 1 || v >= 0xC0) data += (char)(0xC0 | run);
        data += (char)v, x += run;
      }
  if (bits == 8 && planes == 1) {
    data += '\x0C';
    for (int i = 0; i < 768; i++) data += (char)(i * 11);
  }
  return header + data;
}

std::string pnm_file(int kind, uint32_t width, uint32_t height) {
  std::string s = "P" + std::to_string(kind) + "\n# made for a test\n" + std::to_string(width) + " " +
                  std::to_string(height) + "\n" + (kind == 1 || kind == 4 ? "" : "255\n");
  uint32_t samples = width * height * (kind == 3 || kind == 6 ? 3 : 1);
  // P4 packs 8 pixels to a byte and pads each row to a whole byte, so a width of 10 takes 2 bytes
  // a row.
  if (kind == 4) samples = (width + 7) / 8 * height;
  for (uint32_t i = 0; i < samples; i++) {
    uint32_t v = kind == 1 ? i / 3 & 1 : i * 7 % 256;
    if (kind <= 3) s += std::to_string(v) + (i % 16 == 15 ? "\n" : " ");
    else s += (char)v;
  }
  return s + (kind <= 3 ? "\n" : "");
}

std::string xpm_file(uint32_t width, uint32_t height) {
  std::string s = "/* XPM */\nstatic char *picture[] = {\n\"" + std::to_string(width) + " " + std::to_string(height) +
                  " 3 1\",\n\"a c #FF0000\",\n\"b c None\",\n\". c blue\",\n";
  for (uint32_t y = 0; y < height; y++) {
    s += '"';
    for (uint32_t x = 0; x < width; x++) s += "ab."[(x + y) % 3];
    s += "\",\n";
  }
  return s + "};\n";
}

std::string tga_file(uint32_t width, uint32_t height, int type) {
  bool mapped = type == 1;
  std::string s = std::string{0, (char)mapped, (char)type} + le_bytes(0, 2) + le_bytes(mapped ? 256 : 0, 2) +
                  (char)(mapped ? 24 : 0) + le_bytes(0, 4) + le_bytes(width, 2) + le_bytes(height, 2) +
                  (char)(mapped ? 8 : 24) + '\x20';
  if (mapped)
    for (int i = 0; i < 256; i++) s += std::string{(char)i, (char)(i * 2), (char)(i * 3)};
  for (uint32_t y = 0; y < height; y++) {
    if (type == 10) {  // a run of the row's first colour, then the rest as they are
      // A packet stores its pixel count less one, with the top bit set for a run. Width 6 gives
      // 0x82 (one colour 3 times) and then 2 (3 plain pixels). Both counts must fit in 7 bits, so
      // width must be from 2 to 256.
      s += (char)(0x80 | (width / 2 - 1)) + std::string{(char)y, 1, 2};
      s += (char)(width - width / 2 - 1);
      for (uint32_t x = width / 2; x < width; x++) s += std::string{(char)x, (char)y, 9};
      continue;
    }
    for (uint32_t x = 0; x < width; x++)
      s += mapped ? std::string(1, (char)(x + y)) : std::string{(char)(x * y), (char)x, (char)y};
  }
  return s;
}

std::string lbm_file(uint32_t width, uint32_t height, bool packed) {
  const uint32_t planes = 4, line = (width + 15) / 16 * 2;
  std::string header = be_bytes(width, 2) + be_bytes(height, 2) + be_bytes(0, 4) + (char)planes + '\0' + (char)packed +
                       '\0' + be_bytes(0, 2) + "\x0a\x0b" + be_bytes(width, 2) + be_bytes(height, 2);
  std::string colours, body;
  for (int i = 0; i < 48; i++) colours += (char)(i * 40);
  for (uint32_t y = 0; y < height; y++)
    for (uint32_t p = 0; p < planes; p++) {
      if (!packed) {
        for (uint32_t x = 0; x < line; x++) body += (char)(x * 7 + y + p);
        continue;
      }
      // A control byte of 257 - n repeats the next byte n times: a line of 4 gives 255, which
      // repeats it twice. For a line of 2 the result is 256, cut to 0, which copies one byte as it
      // is and so fits as well.
      body += (char)(257 - line / 2) + std::string(1, (char)(y + p));  // half the line repeated
      body += (char)(line - line / 2 - 1);
      for (uint32_t x = line / 2; x < line; x++) body += (char)(x * 7 + y);
    }
  std::string inner = "ILBM" + iff_chunk("BMHD", header) + iff_chunk("CMAP", colours) + iff_chunk("BODY", body);
  return "FORM" + be_bytes((uint32_t)inner.size(), 4) + inner;
}

// Baseline, one component; each block is a DC difference of 0 and an end of
// block, one bit each in tables of a single code.
std::string jpeg_file(uint32_t width, uint32_t height) {
  auto segment = [](int marker, const std::string &data) {
    return std::string{'\xFF', (char)marker} + be_bytes((uint32_t)data.size() + 2, 2) + data;
  };
  // Sixteen counts by code length, then the symbols: a single code of 1 bit, for symbol 0.
  std::string one_code = std::string(1, '\1') + std::string(15, '\0') + std::string(1, '\0');
  std::string s =
      "\xFF\xD8" + segment(0xDB, std::string(1, '\0') + std::string(64, '\1')) +
      segment(0xC0, "\x08" + be_bytes(height, 2) + be_bytes(width, 2) + std::string("\x01\x01\x11\x00", 4)) +
      segment(0xC4, std::string(1, '\0') + one_code) + segment(0xC4, "\x10" + one_code) +
      segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
  uint32_t blocks = (width + 7) / 8 * ((height + 7) / 8), bits = 2 * blocks;
  for (uint32_t i = 0; i < bits / 8; i++) s += '\0';
  // Leftover bits are filled with ones: 9 by 8 pixels are 2 blocks or 4 bits, so the byte is 0x0F.
  // It cannot be 0xFF, which would need a zero byte stuffed after it.
  if (bits % 8) s += (char)(0xFF >> (bits % 8));
  return s + "\xFF\xD9";
}

std::string tiff_file(uint32_t width, uint32_t height) {
  // The header, the entry count, ten 12-byte entries and the 4-byte link end at 134, where the
  // three bit depths go; the pixels start at 140.
  const uint32_t entries = 10, bits_at = 8 + 2 + 12 * entries + 4, data_at = bits_at + 6, size = width * height * 3;
  struct entry {
    uint32_t tag, type, count, value;
  } table[entries] = {{256, 3, 1, width}, {257, 3, 1, height},  {258, 3, 3, bits_at}, {259, 3, 1, 1},
                      {262, 3, 1, 2},     {273, 4, 1, data_at}, {277, 3, 1, 3},       {278, 3, 1, height},
                      {279, 4, 1, size},  {284, 3, 1, 1}};
  std::string s = std::string("II*\0", 4) + le_bytes(8, 4) + le_bytes(entries, 2);
  // TIFF wants the tags in rising order. A single short sits in the first half of the value field,
  // while the three bit depths take 6 bytes and so are given by their offset.
  for (const entry &e : table)
    s += le_bytes(e.tag, 2) + le_bytes(e.type, 2) + le_bytes(e.count, 4) +
         (e.type == 3 && e.count == 1 ? le_bytes(e.value, 2) + le_bytes(0, 2) : le_bytes(e.value, 4));
  s += le_bytes(0, 4) + le_bytes(8, 2) + le_bytes(8, 2) + le_bytes(8, 2);
  for (uint32_t i = 0; i < size; i++) s += (char)(i * 3);
  return s;
}
