// _LOADIMAGE of damaged picture files of every format the decoder reads: a size
// out of range, a chunk, block, row or run past the end, a header the decoder
// cannot take, or GIF codes that name no table entry give no image; formats no
// check vouches for are refused; thousands of cut and changed copies of good
// files each give an image or none, with no crash or hang.
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>
#include "screen_fixture.h"
#include "support/media_bytes.h"
#include "support/picture_bytes.h"
#include "support/temp_path.h"

namespace {

using DamagedImageTest = ScreenTest;

// The image's table index (freed again), or 0, with its size. Each load writes a
// new file: a file emptied and written again waits for its last write to reach
// the disk.
int32 load_bytes(const std::string &bytes, const std::string &extension, int32 mode, std::string *size = nullptr) {
  static int files = 0;
  std::string path = test_temp_path(std::to_string(files++) + "." + extension);
  std::ofstream(path, std::ios::binary) << bytes;
  int32 index = image_load_file(path.c_str(), mode);
  if (index && size)
    *size = std::to_string(image_at(index)->image_width) + "x" + std::to_string(image_at(index)->image_height);
  if (index) image_free_record(index);
  unlink(path.c_str());
  return index;
}

struct picture_case {
  const char *name, *extension;
  std::string bytes;
};

// One good file of each format and kind the decoder reads.
std::vector<picture_case> good_pictures() {
  return {
      {"BMP of 1 bit", "bmp", bmp_file(17, 3, 1)},
      {"BMP of 4 bits", "bmp", bmp_file(9, 5, 4)},
      {"BMP of 8 bits", "bmp", bmp_file(13, 7, 8)},
      {"BMP of 24 bits", "bmp", bmp_file(13, 7, 24)},
      {"BMP of 32 bits", "bmp", bmp_file(5, 4, 32)},
      {"PCX of 8 bits", "pcx", pcx_file(13, 7, 1, 8)},
      {"PCX of 24 bits", "pcx", pcx_file(11, 5, 3, 8)},
      {"PCX of 1 bit", "pcx", pcx_file(17, 4, 1, 1)},
      {"PCX of 4 planes", "pcx", pcx_file(10, 4, 4, 1)},
      {"PBM text", "pbm", pnm_file(1, 9, 4)},
      {"PGM text", "pgm", pnm_file(2, 7, 5)},
      {"PPM text", "ppm", pnm_file(3, 4, 3)},
      {"PBM", "pbm", pnm_file(4, 19, 5)},
      {"PGM", "pgm", pnm_file(5, 9, 7)},
      {"PPM", "ppm", pnm_file(6, 8, 6)},
      {"XPM", "xpm", xpm_file(11, 6)},
      {"TGA colour-mapped", "tga", tga_file(7, 4, 1)},
      {"TGA true-colour", "tga", tga_file(9, 5, 2)},
      {"TGA run-length", "tga", tga_file(8, 3, 10)},
      {"ILBM", "lbm", lbm_file(32, 6, false)},
      {"ILBM packed", "lbm", lbm_file(32, 5, true)},
      {"JPEG", "jpg", jpeg_file(16, 8)},
      {"TIFF", "tif", tiff_file(7, 5)},
  };
}

}  // namespace

TEST_F(DamagedImageTest, GoodFilesLoad) {
  const struct {
    const char *name, *extension;
    std::string bytes;
  } cases[] = {
      {"RGB PNG", "png", png_file(16, 12, 2)},           {"paletted PNG", "png", png_file(40, 9, 3)},
      {"wide PNG", "png", png_file(16383, 1, 3)},        {"GIF", "gif", gif_file(64, 48, false)},
      {"interlaced GIF", "gif", gif_file(33, 21, true)}, {"GIF of a full table", "gif", gif_file(300, 200, false)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(load_bytes(c.bytes, c.extension, 32), 0);
  }
}

// Each loads at the size its header names, whatever the file's name but TGA's.
TEST_F(DamagedImageTest, GoodFilesOfEveryFormatLoadAtTheirSize) {
  const char *sizes[] = {"17x3", "9x5", "13x7", "13x7", "5x4", "13x7", "11x5", "17x4", "10x4", "9x4",  "7x5", "4x3",
                         "19x5", "9x7", "8x6",  "11x6", "7x4", "9x5",  "8x3",  "32x6", "32x5", "16x8", "7x5"};
  std::vector<picture_case> pictures = good_pictures();
  ASSERT_EQ(pictures.size(), sizeof sizes / sizeof *sizes);
  for (size_t i = 0; i < pictures.size(); i++) {
    const picture_case &c = pictures[i];
    SCOPED_TRACE(c.name);
    std::string size;
    EXPECT_NE(load_bytes(c.bytes, c.extension, 32, &size), 0);
    EXPECT_EQ(size, sizes[i]);
    if (std::string(c.extension) != "tga") {
      EXPECT_NE(load_bytes(c.bytes, "dat", 32), 0);
    }
  }
}

TEST_F(DamagedImageTest, DamagedFilesGiveNoImage) {
  std::string p = png_file(16, 12, 2), g = gif_file(20, 10, false);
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
      // The descriptor's size past what the codes decode to (the surface would
      // be of the descriptor's size).
      {"GIF image of 16000 x 8000", "gif", with_le(with_le(g, image + 4, 16000, 2), image + 6, 8000, 2)},
      {"GIF image one row taller", "gif", with_le(g, image + 6, 11, 2)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(load_bytes(c.bytes, c.extension, 32), 0);
  }
}

// What a file says it holds against what it holds, format by format; and the
// formats that no check vouches for.
TEST_F(DamagedImageTest, DamagedFilesOfEveryFormatGiveNoImage) {
  auto with_le = [](std::string bytes, size_t at, uint32 value, int count) {
    put_le(bytes, at, value, count);
    return bytes;
  };
  auto with_be = [](std::string bytes, size_t at, uint32 value, int count) {
    put_be(bytes, at, value, count);
    return bytes;
  };
  auto cut = [](const std::string &bytes, size_t less) { return bytes.substr(0, bytes.size() - less); };
  std::string bmp = bmp_file(13, 7, 8), bmp24 = bmp_file(13, 7, 24), pcx = pcx_file(13, 7, 1, 8),
              pcx24 = pcx_file(11, 5, 3, 8), tga = tga_file(9, 5, 2), rle = tga_file(8, 3, 10),
              mapped = tga_file(7, 4, 1), lbm = lbm_file(32, 6, false), packed = lbm_file(32, 5, true),
              jpeg = jpeg_file(16, 8), tiff = tiff_file(7, 5), tiff24 = tiff_file(24, 16), xpm = xpm_file(11, 6);
  std::string icon = std::string("\0\0\1\0\1\0", 6) + std::string(16, '\x10') + bmp.substr(14);
  std::string huge_xpm =
      "/* XPM */\nstatic char *x[] = {\n\"65535 65535 2 1\",\n\"a c #000000\",\n\"b c #ffffff\",\n\"ab\"\n};\n";
  std::string xcf = std::string("gimp xcf file\0", 14) + be_bytes(100, 4) + be_bytes(100, 4) + std::string(40, '\0');
  // ILBM: BMHD's fields follow FORM, its size, ILBM and the chunk's id and size.
  const size_t bmhd = 20, body = 12 + 28 + 56 + 8;
  const picture_case cases[] = {
      {"BMP of 6 bytes", "bmp", "BM" + le_bytes(16000, 4)},
      {"BMP cut in its rows", "bmp", cut(bmp, 1)},
      {"BMP cut in its colours", "bmp", bmp.substr(0, 14 + 40 + 100)},
      {"BMP of 24 bits cut", "bmp", cut(bmp24, 13)},
      {"BMP rows past the file", "bmp", with_le(bmp, 22, 70, 4)},
      {"BMP of 300 colours", "bmp", with_le(bmp, 46, 300, 4)},
      {"BMP of 12 bits", "bmp", with_le(bmp, 28, 12, 2)},
      {"BMP of width 0", "bmp", with_le(bmp, 18, 0, 4)},
      {"BMP wider than a surface", "bmp", with_le(bmp, 18, 20000, 4)},
      {"BMP header of 20 bytes", "bmp", with_le(bmp, 14, 20, 4)},
      {"PCX whose left edge passes its right", "pcx", with_le(with_le(pcx, 4, 17, 2), 8, 15, 2)},
      {"PCX whose top passes its bottom", "pcx", with_le(pcx, 6, 9, 2)},
      {"PCX lines shorter than the width", "pcx", with_le(pcx, 66, 12, 2)},
      {"PCX lines longer than a row", "pcx", with_le(pcx, 66, 40, 2)},
      {"PCX of 2 planes of 8 bits", "pcx", with_le(pcx24, 65, 2, 1)},
      {"PCX of 4 bits", "pcx", with_le(pcx, 3, 4, 1)},
      {"PCX cut in its data", "pcx", pcx24.substr(0, pcx24.size() - 20)},
      {"PCX header only", "pcx", pcx.substr(0, 128)},
      {"PGM of 25 bytes", "pgm", "P5\n16383 16383\n255\n" + std::string(6, '\0')},
      {"PGM text of 16383 x 16383", "pgm", "P2\n16383 16383\n255\n1 2 3\n"},
      {"PPM cut in its pixels", "ppm", cut(pnm_file(6, 8, 6), 1)},
      {"PBM cut in its pixels", "pbm", cut(pnm_file(4, 19, 5), 1)},
      {"PPM text cut", "ppm", cut(pnm_file(3, 4, 3), 20)},
      {"PGM of largest value 0", "pgm", "P5\n2 2\n0\n" + std::string(4, '\1')},
      {"PGM of 16-bit values", "pgm", "P5\n2 2\n65535\n" + std::string(8, '\1')},
      {"PGM of width 0", "pgm", "P5\n0 2\n255\n" + std::string(4, '\1')},
      {"PGM without a size", "pgm", std::string("P5\n")},
      {"XPM of 65535 x 65535", "xpm", huge_xpm},
      {"XPM cut in its rows", "xpm", xpm.substr(0, xpm.size() - 30)},
      {"XPM of a billion colours", "xpm", "/* XPM */\n\"1 1 999999999 1\",\n\"a c #000000\",\n\"a\"\n"},
      {"XPM of 0 characters a pixel", "xpm", "/* XPM */\n\"1 1 1 0\",\n\"a c #000000\",\n\"a\"\n"},
      {"TGA cut in its pixels", "tga", cut(tga, 1)},
      {"TGA colour map cut", "tga", mapped.substr(0, 18 + 500)},
      {"TGA of 300 colours", "tga", with_le(mapped, 5, 300, 2)},
      {"TGA runs cut", "tga", cut(rle, 2)},
      {"TGA run past the last pixel", "tga", with_le(rle, 18 + 2 * 17, 0xFF, 1)},
      {"TGA of type 4", "tga", with_le(tga, 2, 4, 1)},
      {"TGA of 12 bits", "tga", with_le(tga, 16, 12, 1)},
      {"TGA of width 0", "tga", with_le(tga, 12, 0, 2)},
      {"ILBM cut in its body", "lbm", cut(lbm, 1)},
      {"ILBM of 9 planes", "lbm", with_le(lbm, bmhd + 8, 9, 1)},
      {"ILBM of compression 2", "lbm", with_le(lbm, bmhd + 10, 2, 1)},
      {"ILBM of width 0", "lbm", with_be(lbm, bmhd, 0, 2)},
      {"ILBM colour map of 800 bytes", "lbm", with_be(lbm, 12 + 28 + 4, 800, 4)},
      {"ILBM chunk past the file", "lbm", with_be(lbm, 12 + 4, 0x7FFFFFFF, 4)},
      {"ILBM without a bitmap header", "lbm", "FORM" + be_bytes(16, 4) + "ILBMBODY" + be_bytes(4, 4) + "abcd"},
      {"ILBM run past its line", "lbm", with_le(packed, body, 0x81, 1)},
      {"ILBM literal past its line", "lbm", with_le(packed, body + 2, 100, 1)},
      {"ILBM packed cut", "lbm", cut(packed, 3)},
      {"JPEG of 16000 x 8000 in one block's data", "jpg",
       with_be(with_be(jpeg, 2 + 69 + 5, 8000, 2), 2 + 69 + 7, 16000, 2)},
      {"JPEG of width 0", "jpg", with_be(jpeg, 2 + 69 + 7, 0, 2)},
      {"JPEG of 2 components", "jpg", with_be(jpeg, 2 + 69 + 9, 2, 1)},
      {"JPEG cut before its scan", "jpg", jpeg.substr(0, 100)},
      {"JPEG segment past the file", "jpg", with_be(jpeg, 4, 0xFFF0, 2)},
      {"JPEG without a frame", "jpg", jpeg.substr(0, 2 + 69) + jpeg.substr(2 + 69 + 13)},
      {"TIFF of width 0", "tif", with_le(tiff, 10 + 8, 0, 2)},
      {"TIFF of 70000 rows", "tif", with_le(with_le(tiff, 22 + 2, 4, 2), 22 + 8, 70000, 4)},
      {"TIFF directory past the file", "tif", with_le(tiff, 4, 100000, 4)},
      {"TIFF of 5000 entries", "tif", with_le(tiff, 8, 5000, 2)},
      {"TIFF of a wrong mark", "tif", with_le(tiff, 2, 43, 1)},
      // A size larger than the strips hold: libtiff makes the tagged picture.
      {"TIFF tagged 16000 x 8000", "tif", with_le(with_le(tiff24, 10 + 8, 16000, 2), 22 + 8, 8000, 2)},
      {"TIFF of a strip past the file", "tif", with_le(tiff, 70 + 8, 60000, 4)},
      {"TIFF of rows missing from its strip", "tif", with_le(tiff, 106 + 8, 100, 4)},
      {"TIFF without strips", "tif", with_le(tiff, 70, 999, 2)},
      {"TIFF of one strip for 8000 rows", "tif", with_le(with_le(tiff24, 22 + 8, 8000, 2), 94 + 8, 8000, 2)},
      {"icon", "ico", icon},
      {"cursor", "cur", with_le(icon, 2, 2, 1)},
      {"XCF of 62 bytes", "xcf", xcf},
      {"XV thumbnail", "xv", "P7 332\n#END_OF_THUMBNAIL\n2 2 255\n" + std::string(4, '\0')},
      {"text", "bmp", std::string(100, 'x')},
      {"one byte", "png", std::string(1, '\x89')},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    double start = thread_seconds();
    EXPECT_EQ(load_bytes(c.bytes, c.extension, 32), 0);
    EXPECT_EQ(load_bytes(c.bytes, c.extension, 256), 0);
    EXPECT_LT(thread_seconds() - start, 2.0);
  }
}

// A bounded fuzz over every format: every copy loads as a 32-bit and as a
// 256-colour image and gives its verdict within a second of processor time
// (the clock would also count a loaded machine's waits for a core).
TEST_F(DamagedImageTest, DamagedCopiesEndWithoutHanging) {
  const picture_case seeds[] = {
      {"RGB PNG", "png", png_file(16, 12, 2)},
      {"paletted PNG", "png", png_file(24, 9, 3)},
      {"GIF", "gif", gif_file(40, 30, false)},
      {"interlaced GIF", "gif", gif_file(17, 11, true)},
  };
  uint32 seed = 54;
  std::vector<picture_case> all(std::begin(seeds), std::end(seeds));
  for (picture_case &c : good_pictures()) all.push_back(c);
  for (const auto &s : all) {
    SCOPED_TRACE(s.name);
    for (const std::string &copy : damaged_copies(s.bytes, 96, 200, seed++)) {
      for (int32 mode : {32, 256}) {
        double start = thread_seconds();
        load_bytes(copy, s.extension, mode);
        ASSERT_LT(thread_seconds() - start, 1.0) << copy.size() << " bytes";
      }
    }
  }
}
