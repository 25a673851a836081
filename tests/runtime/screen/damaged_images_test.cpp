// _LOADIMAGE of damaged PNG and GIF files: a size out of range, a chunk or block
// past the end, or GIF codes that name no table entry give no image; thousands
// of cut and changed copies of good files each give an image or none within a
// second, with no crash or hang.
#include <unistd.h>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include "screen_fixture.h"
#include "support/media_bytes.h"
#include "support/temp_path.h"

namespace {

using DamagedImageTest = ScreenTest;

std::string png_chunk(const std::string &type, const std::string &data) {
  std::string body = type + data;
  return be_bytes((uint32)data.size(), 4) + body + be_bytes(crc32_of(body), 4);
}

// An RGB (colour type 2) or paletted (3) PNG of the given size.
std::string png(uint32 width, uint32 height, int colour_type) {
  std::string raw;
  uint32 row = colour_type == 2 ? width * 3 : width;
  for (uint32 y = 0; y < height; y++) {
    raw += '\0';
    for (uint32 x = 0; x < row; x++) raw += (char)(x * 5 + y * 3);
  }
  std::string packed = zlib_stored(raw);
  std::string ihdr =
      be_bytes(width, 4) + be_bytes(height, 4) + std::string("\x08", 1) + (char)colour_type + std::string(3, '\0');
  std::string palette;
  for (int i = 0; i < 256; i++) palette += std::string{(char)i, (char)(255 - i), (char)(i / 2)};
  return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) +
         (colour_type == 3 ? png_chunk("PLTE", palette) : "") + png_chunk("IDAT", packed) + png_chunk("IEND", "");
}

// GIF's variable-width LZW, least significant bit first, with the table growing
// to 12 bits and a clear code when it is full.
std::string lzw(const std::string &pixels, uint32 min_size) {
  const uint32 clear = 1u << min_size;
  std::string out;
  uint32 acc = 0, have = 0, size = min_size + 1, next = clear + 2;
  auto put = [&](uint32 code) {
    acc |= code << have, have += size;
    while (have >= 8) out += (char)(acc & 255), acc >>= 8, have -= 8;
  };
  std::map<std::string, uint32> table;
  put(clear);
  std::string w;
  for (char c : pixels) {
    std::string wc = w + c;
    if (w.empty() || table.count(wc) || wc.size() == 1) {
      w = wc;
      continue;
    }
    put(w.size() == 1 ? (uint8)w[0] : table[w]);
    if (next < 4096) {
      table[wc] = next++;
      if (next > (1u << size) && size < 12) size++;
    } else {
      put(clear), table.clear(), size = min_size + 1, next = clear + 2;
    }
    w = std::string(1, c);
  }
  put(w.size() == 1 ? (uint8)w[0] : table[w]);
  put(clear + 1);
  if (have) out += (char)(acc & 255);
  return out;
}

// A 16-colour GIF whose pixels repeat in runs, so that its codes grow the table.
std::string gif(uint32 width, uint32 height, bool interlaced) {
  std::string pixels;
  for (uint32 i = 0; i < width * height; i++) pixels += (char)((i / 3 + i / 17) % 16);
  std::string data = lzw(pixels, 4), blocks;
  for (size_t at = 0; at < data.size(); at += 255) {
    std::string piece = data.substr(at, 255);
    blocks += (char)piece.size() + piece;
  }
  std::string colours;
  for (int i = 0; i < 16; i++) colours += std::string{(char)(i * 16), (char)(255 - i * 16), (char)(i * 8)};
  return "GIF89a" + le_bytes(width, 2) + le_bytes(height, 2) + std::string("\xF3\0\0", 3) + colours +
         std::string("\x21\xF9\x04\x01\0\0\x05\0", 8) + "," + le_bytes(0, 4) + le_bytes(width, 2) +
         le_bytes(height, 2) + (char)(interlaced ? 0x40 : 0) + "\x04" + blocks + std::string("\0;", 2);
}

// The image's table index (freed again), or 0. Each load writes a new file: a
// file emptied and written again waits for its last write to reach the disk.
int32 load_bytes(const std::string &bytes, const std::string &extension, int32 mode) {
  static int files = 0;
  std::string path = test_temp_path(std::to_string(files++) + "." + extension);
  std::ofstream(path, std::ios::binary) << bytes;
  int32 index = image_load_file(path.c_str(), mode);
  if (index) image_free_record(index);
  unlink(path.c_str());
  return index;
}

}  // namespace

TEST_F(DamagedImageTest, GoodFilesLoad) {
  const struct {
    const char *name, *extension;
    std::string bytes;
  } cases[] = {
      {"RGB PNG", "png", png(16, 12, 2)},           {"paletted PNG", "png", png(40, 9, 3)},
      {"wide PNG", "png", png(16383, 1, 3)},        {"GIF", "gif", gif(64, 48, false)},
      {"interlaced GIF", "gif", gif(33, 21, true)}, {"GIF of a full table", "gif", gif(300, 200, false)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(load_bytes(c.bytes, c.extension, 32), 0);
  }
}

TEST_F(DamagedImageTest, DamagedFilesGiveNoImage) {
  std::string p = png(16, 12, 2), g = gif(20, 10, false);
  // A field changed; one of the header chunk gets the chunk's checksum again.
  auto with_be = [](std::string bytes, size_t at, uint32 value) {
    put_be(bytes, at, value, 4);
    if (at >= 16 && at < 29) put_be(bytes, 29, crc32_of(bytes.substr(12, 17)), 4);
    return bytes;
  };
  auto with_le = [](std::string bytes, size_t at, uint32 value, int count) {
    put_le(bytes, at, value, count);
    return bytes;
  };
  // The image descriptor follows the header (13), the 16 colours (48) and the
  // graphic control extension (8).
  const size_t image = 13 + 48 + 8 + 1;
  std::string stray = g;
  stray[image + 11] = (char)0xFF;  // the first code names no entry
  const struct {
    const char *name, *extension;
    std::string bytes;
  } cases[] = {
      {"PNG width 0", "png", with_be(p, 16, 0)},
      {"PNG height 0", "png", with_be(p, 20, 0)},
      {"PNG wider than a surface", "png", with_be(p, 16, 16384)},
      {"PNG of 65535 x 65535", "png", with_be(with_be(p, 16, 65535), 20, 65535)},
      {"PNG of 2^31 rows", "png", with_be(p, 20, 0x7FFFFFFF)},
      {"PNG header chunk of 12 bytes", "png", with_be(p, 8, 12)},
      {"PNG data chunk past the end", "png", with_be(p, 33, 0x7F0000C4)},
      {"PNG cut in a chunk", "png", p.substr(0, p.size() - 20)},
      {"GIF image width 0", "gif", with_le(g, image + 4, 0, 2)},
      {"GIF image wider than a surface", "gif", with_le(g, image + 4, 0xFF0A, 2)},
      {"GIF code size 0", "gif", with_le(g, image + 9, 0, 1)},
      {"GIF code size 12", "gif", with_le(g, image + 9, 12, 1)},
      {"GIF codes past the table", "gif", stray},
      {"GIF cut in its data", "gif", g.substr(0, g.size() - 10)},
      {"GIF without an image", "gif", g.substr(0, 13 + 48) + ";"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(load_bytes(c.bytes, c.extension, 32), 0);
  }
}

// A bounded fuzz: every copy loads as a 32-bit and as a 256-colour image, each
// within a second.
TEST_F(DamagedImageTest, DamagedCopiesEndWithinASecond) {
  const struct {
    const char *name, *extension;
    std::string bytes;
  } seeds[] = {
      {"RGB PNG", "png", png(16, 12, 2)},
      {"paletted PNG", "png", png(24, 9, 3)},
      {"GIF", "gif", gif(40, 30, false)},
      {"interlaced GIF", "gif", gif(17, 11, true)},
  };
  uint32 seed = 54;
  for (const auto &s : seeds) {
    SCOPED_TRACE(s.name);
    for (const std::string &copy : damaged_copies(s.bytes, 96, 200, seed++)) {
      for (int32 mode : {32, 256}) {
        auto start = std::chrono::steady_clock::now();
        load_bytes(copy, s.extension, mode);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_LT(seconds, 1.0) << copy.size() << " bytes";
      }
    }
  }
}
