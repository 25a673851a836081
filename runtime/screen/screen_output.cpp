// ZELV_SCREEN, the headless seam's view of the window: the display page as
// UTF-8 text lines (text pages, through code_point_map or code page 437 for a
// marked cell, trailing blanks trimmed) or as a 24-bit BMP file of the picture (graphics pages).
#include <SDL/SDL.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

namespace {

void utf8_append(std::string &out, uint32 u) {
  if (u < 0x80) {
    out += (char)u;
  } else if (u < 0x800) {
    out += (char)(0xC0 | u >> 6);
    out += (char)(0x80 | (u & 63));
  } else {
    out += (char)(0xE0 | u >> 12);
    out += (char)(0x80 | (u >> 6 & 63));
    out += (char)(0x80 | (u & 63));
  }
}

std::string text_page_lines(const image_record *im) {
  std::string out;
  const uint16 *cells = (const uint16 *)im->image_data;
  for (int32 y = 0; y < im->image_height; y++) {
    std::string line;
    size_t kept = 0;
    for (int32 x = 0; x < im->image_width; x++) {
      size_t i = (size_t)y * im->image_width + x;
      uint8 c = cells[i] & 255;
      uint32 u = im->cell_marks && im->cell_marks[i] ? cp437_code_points[c] : code_point_map[c];
      if (u == 0) u = ' ';
      utf8_append(line, u);
      if (u != ' ') kept = line.size();
    }
    line.resize(kept);
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace

static void put16(std::string &s, uint32 v) { s += (char)v, s += (char)(v >> 8); }
static void put32(std::string &s, uint32 v) { put16(s, v & 0xFFFF), put16(s, v >> 16); }

std::string graphics_page_bmp(const image_record *im) {
  int32 w = im->image_width, h = im->image_height;
  uint32 row_bytes = ((uint32)w * 3 + 3) & ~3u;
  uint32 data_bytes = row_bytes * (uint32)h;
  std::string s;
  s.reserve(54 + data_bytes);
  s += "BM";
  put32(s, 54 + data_bytes);
  put32(s, 0);
  put32(s, 54);
  put32(s, 40);
  put32(s, (uint32)w);
  put32(s, (uint32)h);
  put16(s, 1);
  put16(s, 24);
  put32(s, 0);
  put32(s, data_bytes);
  put32(s, 2835);
  put32(s, 2835);
  put32(s, 0);
  put32(s, 0);
  for (int32 y = h - 1; y >= 0; y--) {
    size_t start = s.size();
    for (int32 x = 0; x < w; x++) {
      size_t at = (size_t)y * w + x;
      uint32 c = im->pixel_bytes == 4 ? ((const uint32 *)im->image_data)[at] : page_colour(im, im->image_data[at], 0);
      s += (char)(c & 255), s += (char)(c >> 8 & 255), s += (char)(c >> 16 & 255);
    }
    s.append(row_bytes - (s.size() - start), '\0');
  }
  return s;
}

std::string screen_page_text() {
  if (display_hold != 0 || !display_image.index) return std::string();
  const image_record *im = display_image.rec;
  if (!im->image_in_use || !im->image_data || !im->is_text) return std::string();
  return text_page_lines(im);
}

void screen_page_write(const char *file) {
  if (!file || !*file) return;
  // A snap on the window thread waits while SCREEN or WIDTH replace pages under
  // the display hold (2); while the hold is only asked (1) nothing is freed yet.
  for (int32 i = 0; display_hold == 2 && !stop_program && i < 5000; i++) SDL_Delay(1);
  if (display_hold == 2 || !display_image.index) return;
  const image_record *im = display_image.rec;
  if (!im->image_in_use || !im->image_data) return;
  std::string data = im->is_text ? text_page_lines(im) : graphics_page_bmp(im);
  bool to_stdout = std::strcmp(file, "-") == 0;
  FILE *f = to_stdout ? stdout : std::fopen(file, "wb");
  if (!f) {
    std::fprintf(stderr, "ZELV_SCREEN: cannot write \"%s\"\n", file);
    return;
  }
  std::fwrite(data.data(), 1, data.size(), f);
  if (to_stdout) std::fflush(f);
  else std::fclose(f);
}
