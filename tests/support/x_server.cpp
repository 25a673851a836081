// Xvfb for tests, and reading the XWD files of its screenshots.
#include "tests/support/x_server.h"
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include "tests/support/file_text.h"

// Xvfb picks a free display itself and writes its number once it accepts
// connections (-displayfd).
bool xvfb_server::start() {
  // Nothing here runs xwd, but the screenshots depend on it, so a machine without it counts as one
  // where the server cannot start. pid is still -1 at this point.
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xwd", X_OK) != 0) return false;
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid = fork();
  if (pid == 0) {
    // The server ends with the test that started it, even a test that crashed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    int null = open("/dev/null", O_WRONLY);
    // Silences the server's own messages. The pipe's write end stays open across execl because
    // pipe() sets no close-on-exec flag.
    dup2(null, 1), dup2(null, 2);
    std::string fd = std::to_string(fds[1]);
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
          "-noreset", (char *)nullptr);
    _exit(127);
  }
  // The parent must drop its copy of the write end before reading: otherwise a child that dies
  // early would never produce end of file and the loop below would block.
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  // An empty number means the child ended without reporting a display.
  if (pid < 0 || number.empty()) {
    stop();
    return false;
  }
  display = std::atoi(number.c_str());
  return true;
}

// May be called repeatedly, and the destructor calls it too. The pid > 0 test matters because
// kill(-1, ...) would signal every process the user may signal.
void xvfb_server::stop() {
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  pid = -1;
}

// Each byte goes through uint8_t so that one above 127 is not sign-extended: 00 00 04 00 gives
// 1024.
static uint32_t be32(const std::string &s, size_t at) {
  return (uint32_t)(uint8_t)s[at] << 24 | (uint32_t)(uint8_t)s[at + 1] << 16 | (uint32_t)(uint8_t)s[at + 2] << 8 |
         (uint8_t)s[at + 3];
}

bool xwd_image::load(const std::string &file) {
  data = read_file(file);
  if (data.size() < 100) return false;
  uint32_t header = be32(data, 0);
  width = be32(data, 16), height = be32(data, 20), byte_order = be32(data, 28);
  bits_per_pixel = be32(data, 44), bytes_per_line = be32(data, 48);
  masks[0] = be32(data, 56), masks[1] = be32(data, 60), masks[2] = be32(data, 64);
  uint32_t colours = be32(data, 76);
  // The pixels follow the header and a colour map of 12 bytes an entry: a 160-byte header with 256
  // entries puts them at 160 + 3072 = 3232.
  pixels_at = header + (size_t)colours * 12;
  pixel_bytes = bits_per_pixel / 8;
  return (pixel_bytes == 3 || pixel_bytes == 4) && data.size() >= pixels_at + (size_t)bytes_per_line * height;
}

uint32_t xwd_image::rgb(uint32_t x, uint32_t y) const {
  const uint8_t *p = (const uint8_t *)data.data() + pixels_at + (size_t)y * bytes_per_line + x * pixel_bytes;
  uint32_t v = 0;
  // Bytes 11 22 33 become 0x332211 with byte_order 0 (least significant first) and 0x112233
  // otherwise.
  for (uint32_t i = 0; i < pixel_bytes; i++) v |= (uint32_t)p[i] << (8 * (byte_order == 0 ? i : pixel_bytes - 1 - i));
  uint32_t out = 0;
  for (uint32_t mask : masks) {
    uint32_t shift = 0;
    while (mask && !(mask >> shift & 1)) shift++;
    // With v = 0xFF123456 and mask 0xFF0000 the shift is 16 and the channel 0x12; the pad byte FF
    // lies in no mask and drops out.
    out = out << 8 | ((v & mask) >> shift & 255);
  }
  return out;
}

// The pixels go through the XWD masks here: xwdtopnm reads the pad byte of a
// 32-bit pixel as colour.
bool xwd_to_png(const std::string &xwd, const std::string &png) {
  if (access("/usr/bin/pnmtopng", X_OK) != 0) return false;
  xwd_image image;
  if (!image.load(xwd)) return false;
  std::string ppm = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
  for (uint32_t y = 0; y < image.height; y++)
    for (uint32_t x = 0; x < image.width; x++) {
      uint32_t c = image.rgb(x, y);
      ppm += (char)(c >> 16), ppm += (char)(c >> 8 & 255), ppm += (char)(c & 255);
    }
  std::string ppm_file = png + ".ppm";
  std::ofstream(ppm_file, std::ios::binary) << ppm;
  int rc = std::system(("pnmtopng '" + ppm_file + "' > '" + png + "' 2>/dev/null").c_str());
  unlink(ppm_file.c_str());
  return rc == 0;
}
