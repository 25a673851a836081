// What a picture file must hold before _LOADIMAGE hands it to SDL_image, which
// picks its decoder by the file's first bytes whatever the name (TGA alone by
// the name). The decoders trust the sizes in their headers: a chunk larger than
// the file, a picture too large for a surface or larger than its data, or a
// GIF code that names no table entry make them read past their data, loop, or
// write where there is no picture. A file that fails its format's check, or
// that no checked decoder takes, does not decode, as one the decoder refuses.
#include <strings.h>
#include <string>
#include <algorithm>
#include <cstring>
#include <vector>
#include "runtime/screen/image_check_internal.h"
#include "runtime/screen/images.h"

// SDL makes no surface 16,384 pixels wide (the GIF decoder then writes into the
// surface it did not get); an image has at most 65,535 rows; and no picture is
// larger than 2^27 pixels (512 MiB at 32 bits), so a damaged size cannot make
// the decoder and the conversion claim and clear gigabytes.
bool image_size_fits(uint64 width, uint64 height) {
  return width >= 1 && height >= 1 && width <= IMAGE_LOAD_MAX_WIDTH && height <= 65535 &&
         width * height <= (uint64(1) << 27);
}

// PNG: the IHDR chunk first, with a size that fits, and every chunk up to IEND
// inside the file.
bool png_fits(const media_file &f) {
  char type[4];
  if (f.be32(8) != 13 || !f.read(12, type, 4) || memcmp(type, "IHDR", 4)) return false;
  if (!image_size_fits(f.be32(16), f.be32(20))) return false;
  for (uint64 at = 8; at < f.size();) {
    uint64 length = f.be32(at);
    if (!f.fits(at, 12) || length > 0x7FFFFFFF || !f.fits(at + 8, length + 4)) return false;
    f.read(at + 4, type, 4);
    if (!memcmp(type, "IEND", 4)) return true;
    at += 12 + length;
  }
  return true;  // ends after a whole chunk: the decoder reports what is missing
}

namespace {

// GIF's compressed codes: each names a table entry that exists (or the one about
// to be made), and the first after a clear code is a colour. *pixels counts
// what they decode to.
bool codes_fit(const std::vector<uint8> &data, uint32 min_size, uint64 *pixels) {
  const uint32 clear = 1u << min_size, end = clear + 1;
  uint32 size = min_size + 1, next = clear + 2, previous = 0;
  std::vector<uint32> length(4097, 1);  // of each entry's string
  bool have_previous = false;
  uint64 bit = 0, bits = (uint64)data.size() * 8;
  *pixels = 0;
  while (bit + size <= bits) {
    uint32 code = 0;
    for (uint32 i = 0; i < size; i++, bit++) code |= (uint32)(data[bit >> 3] >> (bit & 7) & 1) << i;
    if (code == clear) {
      size = min_size + 1, next = clear + 2, have_previous = false;
      continue;
    }
    if (!have_previous) {
      if (code == end) return true;
      if (code > end) return false;
      have_previous = true, previous = code, ++*pixels;
      continue;
    }
    if (code == end) return true;
    if (code > next) return false;
    length[next] = length[previous] + 1;
    *pixels += length[code];
    previous = code;
    if (next < 4096 && ++next == (1u << size) && size < 12) size++;
  }
  return true;  // the data ends without an end code: the decoder stops there too
}

// The sub-blocks that start at *at, gathered; false when they run past the end.
bool sub_blocks(const media_file &f, uint64 *at, std::vector<uint8> *into) {
  for (;;) {
    if (!f.fits(*at, 1)) return false;
    uint32 length = f.byte((*at)++);
    if (!length) return true;
    if (!f.fits(*at, length)) return false;
    if (into) {
      size_t had = into->size();
      into->resize(had + length);
      f.read(*at, into->data() + had, length);
    }
    *at += length;
  }
}

}  // namespace

// GIF: the blocks up to the first picture (the one the decoder reads) inside the
// file, its size fitting, its codes sound. Bytes between blocks that start none
// are skipped, as the decoder skips them.
bool gif_fits(const media_file &f) {
  uint32 flags = f.byte(10);
  uint64 at = 13 + ((flags & 0x80) ? 3u * (2u << (flags & 7)) : 0);
  for (;;) {
    if (!f.fits(at, 1)) return false;
    uint32 c = f.byte(at++);
    if (c == ';') return false;  // no picture
    if (c == '!') {
      at++;  // the extension's label
      if (!sub_blocks(f, &at, nullptr)) return false;
    } else if (c == ',') {
      if (!f.fits(at, 10)) return false;
      uint32 width = f.le16(at + 4), height = f.le16(at + 6), image_flags = f.byte(at + 8);
      if (!image_size_fits(width, height)) return false;
      at += 9 + ((image_flags & 0x80) ? 3u * (2u << (image_flags & 7)) : 0);
      if (!f.fits(at, 1)) return false;
      uint32 min_size = f.byte(at++);
      if (min_size < 1 || min_size > 8) return false;
      // The codes must decode to the whole picture: the decoder makes the
      // surface of the descriptor's size whatever the data holds.
      std::vector<uint8> data;
      uint64 pixels;
      return sub_blocks(f, &at, &data) && codes_fit(data, min_size, &pixels) && pixels >= (uint64)width * height;
    }
  }
}

// The decoder SDL_image would choose, in its order, with each format's check;
// icons, cursors, GIMP's XCF and XV thumbnails are refused: their decoders
// trust offsets and sizes deep inside the file that no short check can vouch for.
bool image_file_fits(const char *path) {
  media_file f(path);
  if (!f.open()) return true;  // left to the decoder, which cannot open it either
  uint8 h[16] = {};
  f.read(0, h, std::min<uint64>(f.size(), sizeof h));
  auto starts = [&](const char *magic, size_t n) { return f.size() >= n && !memcmp(h, magic, n); };
  const char *dot = strrchr(path, '.');
  if (dot && !strcasecmp(dot + 1, "TGA")) return tga_fits(f);
  if (starts("\0\0\1\0", 4) || starts("\0\0\2\0", 4)) return false;
  if (starts("BM", 2)) return bmp_fits(f);
  if (starts("GIF87a", 6) || starts("GIF89a", 6)) return gif_fits(f);
  if (starts("\xFF\xD8", 2)) return jpeg_fits(f);
  if (starts("FORM", 4)) return lbm_fits(f);
  if (f.size() && h[0] == 10) return pcx_fits(f);
  if (starts("\x89PNG", 4)) return png_fits(f);
  if (starts("P", 1) && h[1] >= '1' && h[1] <= '6') return pnm_fits(f);
  if (starts("II", 2) || starts("MM", 2)) return tiff_fits(f);
  if (starts("/* XPM */", 9)) return xpm_fits(f);
  if (starts("RIFF", 4) && !memcmp(h + 8, "WEBP", 4)) return webp_fits(f);
  return false;  // XCF, XV, or no format SDL_image reads
}
