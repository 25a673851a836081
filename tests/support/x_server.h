// A private X server for tests that open real windows: Xvfb on a display of its
// own, and the XWD screenshots that xwd takes of it.
#pragma once
#include <sys/types.h>
#include <cstdint>
#include <string>

struct xvfb_server {
  pid_t pid = -1;
  int display = -1;
  // Starts Xvfb on a free display (1024x768, 24 bits); false where it cannot start.
  bool start();
  void stop();
  std::string name() const { return ":" + std::to_string(display); }
  ~xvfb_server() { stop(); }
};

// An XWD file of a TrueColor screen: the header fields and the pixels.
struct xwd_image {
  uint32_t width = 0, height = 0, bytes_per_line = 0, bits_per_pixel = 0, byte_order = 0, pixel_bytes = 0;
  uint32_t masks[3] = {0, 0, 0};
  std::string data;
  size_t pixels_at = 0;

  bool load(const std::string &file);
  // 0xRRGGBB of a pixel.
  uint32_t rgb(uint32_t x, uint32_t y) const;
};

// Writes the XWD file as a PNG beside it (netpbm); false where that cannot be done.
bool xwd_to_png(const std::string &xwd, const std::string &png);
