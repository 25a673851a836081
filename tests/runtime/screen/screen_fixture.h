// Shared set-up for screen tests: a fresh screen subsystem with SCREEN 0, and
// helpers that take the pending error and read pixels and cells.
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "runtime/runtime.h"
#include "tests/support/fresh_screen.h"

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh 80 x 25 start-up screen, whatever the previous test left.
    fresh_text_screen();
    locate_auto_width = 1;
  }
  // The pending error number, cleared.
  int32 take_error() {
    int32 e = new_error;
    new_error = 0;
    return e;
  }
  // A new image made the destination.
  image_record *dest_new(int32 w, int32 h, int32 mode) {
    int32 handle = func__newimage(w, h, mode, 1);
    sub__dest(handle);
    return dest_image.rec;
  }
  static uint32 px32(image_record *im, int32 x, int32 y) { return ((uint32 *)im->image_data)[y * im->image_width + x]; }
  static uint8 px8(image_record *im, int32 x, int32 y) { return im->image_data[y * im->image_width + x]; }
  static uint16 cell(image_record *im, int32 row, int32 col) {
    return ((uint16 *)im->image_data)[(row - 1) * im->image_width + (col - 1)];
  }
  // Coordinates of every pixel of an 8-bit image that is not 0, row by row.
  static std::vector<std::pair<int, int>> lit(image_record *im) {
    std::vector<std::pair<int, int>> v;
    for (int y = 0; y < im->image_height; y++)
      for (int x = 0; x < im->image_width; x++)
        if (px8(im, x, y)) v.push_back({x, y});
    return v;
  }
};

// A new image (its handle) whose pixels are f(x, y), stored as they are, and its record.
inline int32 image(int32 w, int32 h, int32 mode, std::function<uint32(int, int)> f) {
  int32 handle = func__newimage(w, h, mode, 1);
  image_record *im = image_at(-handle);
  for (int32 y = 0; y < h; y++)
    for (int32 x = 0; x < w; x++) {
      if (im->pixel_bytes == 1) im->image_data[y * w + x] = (uint8)f(x, y);
      else ((uint32 *)im->image_data)[y * w + x] = f(x, y);
    }
  return handle;
}
inline image_record *rec(int32 handle) { return image_at(-handle); }

// Printing helpers.
inline vxs *str(const std::string &t) { return vxs_new_txt_len(t.data(), (uint32)t.size()); }
inline void print(const std::string &t, int32 newline = 0) { vxs_print(str(t), newline); }
// Characters of a text row, trailing spaces trimmed.
inline std::string row_text(image_record *im, int32 row) {
  std::string s;
  for (int32 c = 1; c <= im->image_width; c++)
    s += (char)(((uint16 *)im->image_data)[(row - 1) * im->image_width + c - 1] & 255);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}
inline std::string vxs_text(vxs *s) { return std::string((const char *)s->chr, s->len); }
