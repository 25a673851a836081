// _SCREENIMAGE, _SCREENCLICK and _SCREENPRINT: the desktop captured into a new
// image, a left click and typed keys, through the platform's desktop services.
#include "runtime/io/printing.h"
#include "runtime/io/io_strings.h"
#include "runtime/screen/screen.h"
#include "runtime/base/errors.h"
#include <cstring>

// Carries requests between the program and the desktop services. A capture becomes a new 32-bit
// image whose handle is the negated index, with -1 for a failure. Clicks pass straight through,
// while text is first turned into key presses and then typed. A pending error keeps all three from
// reaching the desktop.
int32 func__screenimage() {
  if (new_error) return 0;
  std::vector<uint32> pixels;
  int32 w = 0, h = 0;
  if (!desktop_capture(pixels, &w, &h) || w < 1 || h < 1 || w > 65535 || h > 65535) return -1;
  int32 index = image_new(w, h, 32);
  if (!index) return -1;
  // The product is taken in size_t, since the largest accepted picture, 65535 by 65535, has more
  // bytes than an int32 can count.
  std::memcpy(image_at(index)->image_data, pixels.data(), (size_t)w * h * 4);
  return -index;
}

void sub__screenclick(int32 x, int32 y) {
  if (new_error) return;
  desktop_click(x, y);
}

std::vector<desktop_key> screenprint_keys(const std::string &text) {
  static const int32 extended[][2] = {
      {71, DESKTOP_KEY_HOME},   {72, DESKTOP_KEY_UP},     {73, DESKTOP_KEY_PAGE_UP}, {75, DESKTOP_KEY_LEFT},
      {77, DESKTOP_KEY_RIGHT},  {79, DESKTOP_KEY_END},    {80, DESKTOP_KEY_DOWN},    {81, DESKTOP_KEY_PAGE_DOWN},
      {82, DESKTOP_KEY_INSERT}, {83, DESKTOP_KEY_DELETE},
  };
  std::vector<desktop_key> keys;
  for (size_t i = 0; i < text.size(); i++) {
    uint8 c = (uint8)text[i];
    if (c == 0) {
      // A 0 byte takes the next byte as its key code: 0 then 72 gives Up. An unlisted code is
      // swallowed together with its 0.
      if (++i == text.size()) break;  // a lone 0 at the end
      uint8 code = (uint8)text[i];
      if (code == 15) keys.push_back({DESKTOP_KEY_TAB, true, false});
      for (const auto &e : extended)
        if (e[0] == code) keys.push_back({e[1], false, false});
    } else if (c == 8) {
      keys.push_back({DESKTOP_KEY_BACKSPACE, false, false});
    } else if (c == 9) {
      keys.push_back({DESKTOP_KEY_TAB, false, false});
    } else if (c == 13) {
      keys.push_back({DESKTOP_KEY_ENTER, false, false});
    } else if (c <= 26) {
      // 1 gives 'a' and 3 gives 'c'; 8, 9 and 13 never get here, as their own keys are chosen
      // above.
      keys.push_back({'a' + c - 1, false, true});  // the letter's own key under Ctrl
    } else if (c >= 32 && c <= 126) {
      keys.push_back({c, false, false});
    }
  }
  return keys;
}

void sub__screenprint(vxs *text) {
  std::string bytes = io_take_bytes(text);
  if (new_error) return;
  desktop_type(screenprint_keys(bytes));
}
