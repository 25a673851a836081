// The checks of the picture formats with a header in text (PNM's P1 to P6 and
// XPM): numbers the decoder can take, and a file long enough for the pixels
// they name.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>
#include "runtime/screen/image_check_internal.h"

namespace {

// The file's first bytes, where the numbers of a header are read.
struct text_head {
  std::vector<uint8> bytes;
  size_t at = 0;
  explicit text_head(const media_file &f, size_t from) : bytes(std::min<uint64>(f.size(), 65536)), at(from) {
    f.read(0, bytes.data(), bytes.size());
  }
  bool digit() const { return at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9'; }
  // A decimal number of at most nine digits; false when none is here.
  bool number(uint64 *out) {
    if (!digit()) return false;
    uint64 v = 0;
    for (int n = 0; digit(); n++, at++) {
      if (n == 9) return false;
      v = v * 10 + (bytes[at] - '0');
    }
    *out = v;
    return true;
  }
  // Blanks, and with `comments` a "#" to the end of its line.
  void skip_blanks(bool comments) {
    while (at < bytes.size()) {
      uint8 c = bytes[at];
      if (comments && c == '#') {
        while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') at++;
      } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
        at++;
      } else {
        return;
      }
    }
  }
};

}  // namespace

// PNM: width, height and (but for the bitmaps P1 and P4) a largest value of 1
// to 255, then one blank, then the pixels: in text, at least one character for
// each and one between numbers; in binary, whole bytes.
bool pnm_fits(const media_file &f) {
  uint32 kind = f.byte(1) - '0';
  text_head h(f, 2);
  uint64 width, height, largest = 1;
  h.skip_blanks(true);
  if (!h.number(&width)) return false;
  h.skip_blanks(true);
  if (!h.number(&height)) return false;
  if (kind != 1 && kind != 4) {
    h.skip_blanks(true);
    if (!h.number(&largest) || largest < 1 || largest > 255) return false;
  }
  if (!image_size_fits(width, height) || h.at >= f.size()) return false;
  uint64 samples = width * height * (kind == 3 || kind == 6 ? 3 : 1), data = f.size() - h.at - 1;
  switch (kind) {
    case 1: return data >= samples;
    case 2:
    case 3: return data >= 2 * samples - 1;
    case 4: return data >= (width + 7) / 8 * height;
    default: return data >= samples;
  }
}

// XPM: the first string holds width, height, colour count and characters per
// pixel; then come a string for each colour, opening with its key, and one for
// each row, exactly a key of a colour for each pixel, none holding a zero
// byte. The decoder reads a string from each line that holds one, without
// looking for the end of the file, and two bytes past the last; a key that
// names no colour leaves it without one.
bool xpm_fits(const media_file &f) {
  text_head h(f, 9);
  while (h.at < h.bytes.size() && h.bytes[h.at] != '"') h.at++;
  h.at++;
  uint64 v[4];
  for (uint64 &n : v) {
    h.skip_blanks(false);
    if (!h.number(&n)) return false;
  }
  uint64 width = v[0], height = v[1], colours = v[2], chars = v[3];
  if (!image_size_fits(width, height) || !colours || !chars) return false;
  if (f.size() < colours * (chars + 5) + height * (width * chars + 2)) return false;
  media_stream s(f, h.at);
  std::unordered_set<std::string> keys;
  std::string text;
  uint32 c = 0;
  for (uint64 i = 0; i <= colours + height; i++) {
    if (i) {  // the header's string was entered above
      do
        if (!s.next(&c)) return false;
      while (c != '"');
    }
    for (text.clear();; text += (char)c) {
      if (!s.next(&c) || c == '\n' || !c) return false;
      if (c == '"') break;
    }
    if (i && i <= colours) {
      if (text.size() < chars) return false;
      keys.insert(text.substr(0, chars));
    } else if (i) {
      if (text.size() != width * chars) return false;
      for (uint64 x = 0; x < width; x++)
        if (!keys.count(text.substr(x * chars, chars))) return false;
    }
    if (i == colours + height) return s.next(&c) && s.next(&c);
    do
      if (!s.next(&c)) return false;
    while (c != '\n');
  }
  return true;
}
