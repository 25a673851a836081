// The keyboard model: key_press and key_release carry one key code into the
// held-key list, Break/Pause/Alt+Enter, ON KEY traps, soft-key texts, the key-hit
// ring, the BIOS ring and port 60h; INKEY$, _KEYHIT and _KEYDOWN read them.
#include <string>
#include <SDL/SDL.h>
#include "runtime/input/keyboard.h"
#include "runtime/base/errors.h"
#include "runtime/base/string_store.h"
#include "runtime/input/soft_keys.h"
#include "runtime/screen/display.h"
#include "runtime/base/events.h"
#include "runtime/base/thread_flags.h"

// Turns each key code into the effects a program can observe. A press first joins the held-key
// list, then passes a chain of handlers in fixed order, and the first that claims it ends the
// journey, so a trapped or soft key reaches neither ring. A release leaves the held-key list and
// is reported with a negated code, unless onkey_pending shows that its press was claimed by a trap
// or a soft key. Start-up and the lock-key check feed system state through the same press and
// release path, so the stores are not patched separately.
std::atomic<int32> key_from_unicode{0};
std::atomic<int32> soft_key_typing{0};
std::atomic<int32> sleep_wake{0};
// A zero entry is a free slot, which works because key_press and key_release replace code 0 with
// key_code_nul before it gets here.
int32 onkey_pending[onkey_pending_slots];
int32 onkey_pending_last = -1;

namespace {

bool shift_held() { return key_is_down(100304) || key_is_down(100303); }
bool ctrl_held() { return key_is_down(100306) || key_is_down(100305); }
bool alt_held() { return key_is_down(100308) || key_is_down(100307); }

bool is_keypad(int32 a) { return (a >= 100256 && a <= 100271) || (a >= 200000 && a <= 200010); }
// Both ranges yield the same index for the same key: 100257 and 200001 each give 1, hence record
// 513.
int32 keypad_index(int32 a) { return a >= 200000 ? a - 200000 : a - 100256; }

// The code reported to the key-hit ring and matched by ON KEY, with its keypad flag.
void reported(int32 a, int32 *c, int32 *k) {
  static const int32 pad_off[11] = {0x5200, 0x4F00, 0x5000, 0x5100, 0x4B00, 0x4C00,
                                    0x4D00, 0x4700, 0x4800, 0x4900, 0x5300};
  static const int32 pad_on[6] = {'.', '/', '*', '-', '+', 13};
  *k = 1;
  // Keypad 1 with Num Lock is 100257 - 100208 = 49, the character '1'; the keypad flag is what
  // still tells it from the top-row key.
  if (a >= 100256 && a <= 100265) *c = a - 100208;
  else if (a >= 100266 && a <= 100271) *c = pad_on[a - 100266];
  else if (a >= 200000 && a <= 200010) *c = pad_off[a - 200000];
  else *c = a, *k = 0;
}

// Port-60h scan code of a modifier, with the modifier bits it exempts from the
// shift-mask test of user keys; 0 when the code is no modifier.
int32 modifier_scan(int32 a, int32 *exempt) {
  *exempt = 0;
  // A modifier is already in the held-key list when its own trap is tested, so its bits are
  // exempted; otherwise a trap on Shift with mask 0 could not match.
  switch (a) {
    case 100304: *exempt = 3; return 42;
    case 100303: *exempt = 3; return 54;
    case 100308:
    case 100307: *exempt = 8; return 56;
    case 100306:
    case 100305: *exempt = 4; return 29;
    case 100300: *exempt = 32; return 69;
    case 100301: *exempt = 64; return 58;
    case 100302: return 70;
  }
  return 0;
}

// The key_table record of a code, or -1.
int32 record_of(int32 a) {
  if (a >= 0 && a < 256) return a;
  if (is_keypad(a)) return 512 + keypad_index(a);
  // Code 0x4700 gives 256 + 71 = 327; the largest, 65535, gives 511, just below the keypad
  // records.
  if (a >= 256 && a <= 65535) return 256 + (a >> 8);
  return -1;
}

// Separates keys that share a scan code, such as 0x5300 and keypad period 200010, both 83;
// onkey_trap compares the result with mask bit 128.
bool extended_key(int32 a) {
  switch (a) {
    case 0x4B00:
    case 0x4800:
    case 0x4D00:
    case 0x5000:
    case 100267:
    case 100271:
    case 0x5200:
    case 0x4700:
    case 0x4900:
    case 0x5300:
    case 0x4F00:
    case 0x5100:
    case 100305:
    case 100307: return true;
  }
  return false;
}

void onkey_record(int32 a) {
  for (int32 i = 0; i <= onkey_pending_last; i++)
    if (onkey_pending[i] == 0) {
      onkey_pending[i] = a;
      return;
    }
  // With all slots taken the press goes unrecorded, and its release will then be reported to the
  // key-hit ring.
  if (onkey_pending_last < onkey_pending_slots - 1) onkey_pending[++onkey_pending_last] = a;
}

bool onkey_take(int32 a) {
  for (int32 i = 0; i <= onkey_pending_last; i++)
    if (onkey_pending[i] == a) {
      onkey_pending[i] = 0;
      return true;
    }
  return false;
}

bool trap_armed(const key_trap_record &t) { return t.state.load() != 0 && t.handler.load() != 0; }

// ON KEY: a user key by scan code and shift mask, else a standard key by code.
bool onkey_trap(int32 a, int32 c) {
  int32 e;
  int32 s = modifier_scan(a, &e);
  if (!s) {
    int32 r = record_of(a);
    if (r >= 0 && (r < 256 || key_table[r].word[0] != 0)) s = key_table[r].scan;
  }
  int32 x = extended_key(a) ? 1 : 0;
  // Without a scan code this pass is skipped, or a trap whose scan_code is 0 would match.
  if (s) {
    bool shift = shift_held(), ctrl = ctrl_held(), alt = alt_held();
    for (int32 n = 0; n < 32; n++) {
      const key_trap_record &t = key_traps[n];
      if (t.scan_code.load() != s || !trap_armed(t)) continue;
      int32 m = t.shift_mask.load();
      // Shift, Ctrl and Alt must agree both ways: mask 12 needs Ctrl and Alt held and Shift up.
      // The lock bits 32 and 64 only demand a lock that is on; a clear bit accepts either state.
      if (!(e & 3) && ((m & 3) != 0) != shift) continue;
      if (!(e & 4) && ((m & 4) != 0) != ctrl) continue;
      if (!(e & 8) && ((m & 8) != 0) != alt) continue;
      if (!(e & 32) && (m & 32) && !key_is_down(100300)) continue;
      if (!(e & 64) && (m & 64) && !key_is_down(100301)) continue;
      if (((m & 128) != 0) != (x != 0)) continue;
      key_trap_mark(n);
      onkey_record(a);
      return true;
    }
  }
  for (int32 n = 0; n < 32; n++) {
    const key_trap_record &t = key_traps[n];
    if (!trap_armed(t)) continue;
    // key_code is compared with the reported code and key_code2 with the raw one, so a key_code of
    // 49 fires for '1' on the top row and on the keypad with Num Lock, while a key_code2 of 100257
    // picks the keypad key alone.
    if (t.key_code == c || t.key_code2 == a) {
      key_trap_mark(n);
      onkey_record(a);
      return true;
    }
  }
  return false;
}

// A soft-key text on the key types itself in place of the key.
bool soft_key(int32 a, int32 c) {
  for (int32 i = 0; i < 32; i++) {
    const key_trap_record &t = key_traps[i];
    if (t.key_code != c && t.key_code2 != a) continue;
    std::string text;
    if (!soft_key_text_get(i, &text) || text.empty()) continue;
    onkey_record(a);
    // Reading bytes as unsigned keeps characters 128 to 255 positive; as negative codes bios_press
    // would drop them.
    for (unsigned char b : text) {
      soft_key_typing = 1;
      key_press_char(b);
      key_release_char(b);
      soft_key_typing = 0;
    }
    return true;
  }
  return false;
}

// The BIOS ring and port 60h for one press.
void bios_press(int32 a, bool from_unicode, bool insert_repeat, bool scroll_repeat) {
  if (a == key_code_nul) a = 0;
  if (a < 0) return;  // no key has such a code
  int32 ch, sc;
  if (a < 256) {
    ch = a;
    sc = key_table[a].scan;
    // A character without a scan code in the table, such as 200, skips the shift words and enters
    // the ring with scan code 0.
    if (sc) {
      port60_press(sc);
      int32 st = 0;
      if (shift_held()) st = 1;
      if (ctrl_held()) st = 2;
      if (alt_held()) st = 3;
      // Otherwise '@' typed with AltGr would use the Alt word 0x7900 and be read as an extended
      // key.
      if (from_unicode && key_is_down(100306) && key_is_down(100307) && !key_is_down(100308) && !key_is_down(100305))
        st = 0;  // AltGr types the character itself
      int32 w = key_table[a].word[st];
      if (w == 0) return;
      if (w & 0xFF00) ch = 0, sc = w >> 8;
      else ch = w;
    }
    bios_ring_put((uint8)ch, (uint8)sc);
    return;
  }
  int32 e;
  int32 mod = modifier_scan(a, &e);
  if (mod) {
    port60_press(mod);
    if (a == 100302 && !scroll_repeat && !ctrl_held()) {
      if (key_is_down(key_code_scroll_state)) key_held_remove(key_code_scroll_state);
      else key_held_add(key_code_scroll_state);
    }
    bios_key_flags();
    return;
  }
  // Unicode-flagged codes and the remaining SDL symbols stop here, so they never enter the BIOS
  // ring; past this point record_of cannot return -1.
  if (a > 65535 && !is_keypad(a)) return;
  const key_table_record &r = key_table[record_of(a)];
  if (r.word[0] == 0) {
    // An unassigned extended code goes in as it is, without a port 60h entry: 0x0F00 becomes
    // character 0 with scan code 15.
    ch = 0, sc = (a >> 8) & 255;
  } else {
    port60_press(r.scan);
    if (a == 0x5200 && !insert_repeat && !alt_held() && !shift_held() && !ctrl_held()) {
      if (key_is_down(key_code_insert_state)) key_held_remove(key_code_insert_state);
      else key_held_add(key_code_insert_state);
      bios_key_flags();
    }
    bool numpad = a >= 100256 && a <= 100266;
    int32 st = 0;
    if (shift_held()) st = 1;
    // Keypad 7 with Num Lock (100263) uses word 4, '7', or with Shift word 7, 0x4700. Without Num
    // Lock (200007) it uses words 0 and 1, which hold the reverse. Ctrl and then Alt override
    // either choice.
    if (numpad) st = st == 1 ? 7 : 4;
    if (ctrl_held()) st = 2;
    if (alt_held()) st = 3;
    int32 w = r.word[st];
    if (w == 0) return;
    if (w & 0xFF00) ch = 0, sc = w >> 8;
    else ch = w, sc = r.scan;
  }
  bios_ring_put((uint8)ch, (uint8)sc);
}

void press(int32 a) {
  // Read and cleared in one step before the early returns and the nested presses of soft_key, so
  // the mark covers this press alone.
  bool from_unicode = key_from_unicode.exchange(0) != 0;
  // Both repeat tests must come before key_held_add, after which the key would always look held;
  // they keep auto-repeat from flipping the insert and Scroll Lock states.
  bool insert_repeat = a == 0x5200 && key_is_down(0x5200);
  bool scroll_repeat = a == 100302 && key_is_down(100302);
  key_held_add(a);

  // Break
  if (a == 100318 || ((a == 100302 || a == 100296) && ctrl_held())) {
    if (exit_enabled) exit_requests.fetch_or(2);
    else close_program = 1;
    return;
  }
  // Pause, and the key that ends it
  if (a == 100019 || (a == 100300 && ctrl_held())) {
    pause_mask.fetch_or(1);
    vxevent = 1;
    return;
  }
  // The key that ends a pause is used up here, though its release still runs through key_release
  // as usual.
  if (pause_mask.load() & 1) {
    pause_mask.fetch_and((uint8)~1u);
    threads_wake();
    return;
  }
  if (a == 13 && alt_held()) {
    alt_enter_count++;
    return;
  }
  // While a decimal number is typed with Alt, its digits skip traps, soft keys and the key-hit
  // ring. They still reach bios_press, where their zero Alt word keeps them out of the BIOS ring.
  if (alt_code_state != 2) {
    int32 c, k;
    reported(a, &c, &k);
    if (!soft_key_typing && onkey_trap(a, c)) return;
    if (soft_key(a, c)) return;
    keyhit_append(c, k);
  }
  bios_press(a, from_unicode, insert_repeat, scroll_repeat);
}

}  // namespace

void key_press(uint32 code) {
  int32 a = code == 0 ? key_code_nul : (int32)code;
  press(a);
  sleep_wake = 1;
}

void key_release(uint32 code) {
  int32 a = code == 0 ? key_code_nul : (int32)code;
  key_held_remove(a);
  if (alt_code_state != 2) {
    int32 c, k;
    reported(a, &c, &k);
    if (!onkey_take(a)) keyhit_append(-c, k);
  }
  int32 e;
  int32 mod = modifier_scan(a, &e);
  if (mod) {
    port60_release(mod);
    bios_key_flags();
    return;
  }
  // Character 0 maps to record 0, whose plain word is zero, so it sends no port 60h release.
  int32 r = record_of(a == key_code_nul ? 0 : a);
  if (r < 0 || key_table[r].word[0] == 0) return;
  port60_release(key_table[r].scan);
  if (a == 0x5200) bios_key_flags();
}

void key_press_char(int32 c) { key_press((uint32)c); }
void key_release_char(int32 c) { key_release((uint32)c); }
void key_press_code(int32 c) { key_press((uint32)c); }
void key_release_code(int32 c) { key_release((uint32)c); }

// A Unicode character as a code of the 8-bit set, or with bit 30 when it has none.
static uint32 unicode_code(uint32 u) {
  if (u <= 127) return u;
  int32 cp = unicode_to_cp437((int32)u);
  if (cp) return (uint32)cp;
  // Full-width forms fold to ASCII: U+FF21 minus 0xFEE0 is 65, 'A'.
  if (u >= 0xFF01 && u <= 0xFF5E) return u - 0xFEE0;
  if (u == 0x3000) return 32;
  return u | key_code_unicode_flag;
}

void key_press_unicode(uint32 u) {
  key_from_unicode = 1;
  key_press(unicode_code(u));
}

void key_release_unicode(uint32 u) { key_release(unicode_code(u)); }

int32 inkey_text(uint8 out[2]) {
  uint8 ch, sc;
  if (!bios_ring_take(&ch, &sc)) return 0;
  // Character 0 sits in the ring as 0 with scan code 0 and is read as one zero byte; 0 with scan
  // code 71 becomes the two bytes 0 and 71.
  if (ch != 0 || sc == 0) {
    out[0] = ch;
    return 1;
  }
  out[0] = 0;
  out[1] = sc;
  return 2;
}

vxs *vxs_inkey() {
  // With an error pending the result is empty and no key is taken, so the key stays in the ring
  // for a later call.
  if (new_error) return vxs_new(0, 1);
  SDL_Delay(0);
  uint8 b[2];
  int32 n = inkey_text(b);
  vxs *s = vxs_new((uint32)n, 1);
  for (int32 i = 0; i < n; i++) s->chr[i] = b[i];
  return s;
}

int32 func__keydown(int32 code) {
  if (code <= 0) {
    error(5);
    return 0;
  }
  return key_is_down((uint32)code) ? -1 : 0;
}

void keyboard_init() {
  keyboard_stores_reset();
  SDLMod mod = SDL_GetModState();
  struct held {
    int32 mask, sym;
  };
  static const held keys[] = {{KMOD_LSHIFT, sym_lshift}, {KMOD_RSHIFT, sym_rshift}, {KMOD_LCTRL, sym_lctrl},
                              {KMOD_RCTRL, sym_rctrl},   {KMOD_LALT, sym_lalt},     {KMOD_RALT, sym_ralt},
                              {KMOD_CAPS, sym_capslock}, {KMOD_NUM, sym_numlock}};
  for (const held &k : keys)
    if (mod & k.mask) {
      // The tag must be set before each press, so that key_translate_up can later release the key
      // by its SDL symbol.
      key_event_tag = k.sym;
      key_press_code(key_code_sdl + k.sym);
    }
  bios_key_flags();
  // Cleared last, so that _KEYHIT does not report the presses made up above.
  keyhit_clear();
}

// Caps Lock and Num Lock count as held while the system has them on; each event
// pass brings the held-key list in line with the system's toggles.
void key_locks_follow_system() {
  SDLMod mod = SDL_GetModState();
  struct lock {
    int32 mask, sym;
  };
  static const lock locks[] = {{KMOD_CAPS, sym_capslock}, {KMOD_NUM, sym_numlock}};
  for (const lock &l : locks) {
    bool on = (mod & l.mask) != 0;
    int32 code = key_code_sdl + l.sym;
    // Acts only on a difference, so a lock that stays on is not pressed again at each event pass.
    if (on == (key_is_down((uint32)code) != 0)) continue;
    key_event_tag = l.sym;
    if (on) key_press_code(code);
    else key_release_code(code);
    bios_key_flags();
  }
}
