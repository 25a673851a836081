// Translation of the window's key events (SDL 1.2 key symbol and Unicode
// character) into key codes for the keyboard model, including Alt plus a
// decimal number on the keypad.
#include "runtime/input/keyboard.h"

int32 alt_code_state = 0;
uint64 alt_code_value = 0;

namespace {

bool is_alt(int32 s) { return s == sym_lalt || s == sym_ralt; }
bool alt_down() { return key_is_down(100308) || key_is_down(100307); }
bool ctrl_down() { return key_is_down(100306) || key_is_down(100305); }

// Caps Lock and Shift each flip a letter's case.
bool upper_case() {
  int32 parity = key_is_down(100301) ? 1 : 0;
  if (key_is_down(100304) || key_is_down(100303)) parity++;
  return parity & 1;
}

// A key that SDL gave no character for.
void key_without_character(int32 s) {
  if (s == 0) return;
  if (s >= sym_kp0 && s <= sym_kp_period) return key_press_code(key_code_pad + s - sym_kp0);
  if (s >= 267 && s <= sym_kp_enter) return key_press_code(key_code_sdl + s);
  if (s >= sym_f1 && s <= sym_f10) return key_press_code((s - 223) * 256);
  if (s == sym_f11 || s == sym_f12) return key_press_code((s - 159) * 256);
  switch (s) {
    case sym_home: return key_press_code(0x4700);
    case sym_up: return key_press_code(0x4800);
    case sym_pageup: return key_press_code(0x4900);
    case sym_left: return key_press_code(0x4B00);
    case sym_right: return key_press_code(0x4D00);
    case sym_end: return key_press_code(0x4F00);
    case sym_down: return key_press_code(0x5000);
    case sym_pagedown: return key_press_code(0x5100);
    case sym_insert: return key_press_code(0x5200);
    case sym_delete: return key_press_code(0x5300);
  }
  bool ctrl = ctrl_down();
  // X11 gives Shift+Tab no character; it is the Tab key all the same.
  if (s == sym_tab) return key_press_char(s);
  if (ctrl && s >= 32 && s <= 96) return key_press_char(s);
  if (ctrl && (s == 8 || s == 9 || s == 13 || s == 27)) return key_press_char(s);
  if (s >= 'a' && s <= 'z') return key_press_char(upper_case() ? s - 32 : s);
  if (s < 32 || s > 127) return key_press_code(key_code_sdl + s);
  key_event_tag = 0;
}

// Ctrl with a key that SDL turned into a control character; 0 when none applies.
int32 ctrl_character(int32 s, uint32 u) {
  struct combo {
    uint32 u;
    int32 s;
  };
  static const combo combos[] = {{10, 13}, {27, 27}, {32, 32}, {30, 54}, {27, 91}, {28, 92}, {29, 93}};
  for (const combo &c : combos)
    if (c.u == u && c.s == s) return s;
  if (u >= 1 && u <= 26) return (int32)u + (upper_case() ? 64 : 96);
  return 0;
}

}  // namespace

void key_translate_down(int32 s, uint32 u) {
  if (is_alt(s) && !alt_down()) {
    alt_code_state = 1;
    alt_code_value = 0;
  }
  if (alt_code_state) {
    if (s >= sym_kp0 && s <= sym_kp9) {
      alt_code_state = 2;
      alt_code_value = alt_code_value * 10 + (uint64)(s - sym_kp0);
    } else if (!is_alt(s)) {
      alt_code_state = 0;
    }
  }
  key_event_tag = s;
  if (u == 127 && s == sym_backspace) u = 8;
  else if (u == 127 && s == sym_delete) u = 0;

  if (u == 0) return key_without_character(s);
  if (s >= sym_kp0 && s <= sym_kp_enter) return key_press_code(key_code_sdl + s);
  if (ctrl_down()) {
    int32 c = ctrl_character(s, u);
    if (c) return key_press_char(c);
  }
  key_press_unicode(u);
  if (s == 0) key_release_unicode(u);
}

void key_translate_up(int32 s) {
  int32 typed = -1;
  if (alt_code_state && is_alt(s)) {
    if (alt_code_state == 2) typed = (int32)(alt_code_value & 255);
    alt_code_state = 0;
  }
  if (s != 0) key_held_release_tagged(s);
  if (typed >= 0) {
    key_press_char(typed);
    key_release_char(typed);
  }
}
