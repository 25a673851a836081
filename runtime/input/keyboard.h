// Keyboard: key codes, the translation of window key events, the keyboard model
// (held keys, key-hit ring, BIOS ring and flags, port-60h buffer) and INKEY$,
// _KEYHIT and _KEYDOWN.
//
// A key code is a 32-bit value: 1 to 255 a character (200013 stands for character
// 0), 256 to 65535 an extended key (the byte after CHR$(0) in bits 8 to 15),
// 100000 + SDL 1.2 key symbol a key that types nothing, 200000 + digit the keypad
// without Num Lock, 200011/200012 the Scroll Lock and insert states, and bit 30
// set for a Unicode character outside the 8-bit set. Releases are negative in the
// key-hit ring. Everything that writes runs on the window thread; INKEY$,
// _KEYHIT and _KEYDOWN run on the program thread.
#pragma once
#include <atomic>
#include "runtime/base/types.h"

struct vxs;

// Codes with a name of their own.
constexpr int32 key_code_nul = 200013;  // character 0
constexpr int32 key_code_scroll_state = 200011;
constexpr int32 key_code_insert_state = 200012;
constexpr int32 key_code_unicode_flag = 0x40000000;
constexpr int32 key_code_sdl = 100000;  // + SDL key symbol
constexpr int32 key_code_pad = 200000;  // + keypad digit, Num Lock off

// SDL 1.2 key symbols that the keyboard tests.
enum : int32 {
  sym_backspace = 8,
  sym_tab = 9,
  sym_return = 13,
  sym_escape = 27,
  sym_delete = 127,
  sym_pause = 19,
  sym_kp0 = 256,
  sym_kp9 = 265,
  sym_kp_period = 266,
  sym_kp_enter = 271,
  sym_up = 273,
  sym_down = 274,
  sym_right = 275,
  sym_left = 276,
  sym_insert = 277,
  sym_home = 278,
  sym_end = 279,
  sym_pageup = 280,
  sym_pagedown = 281,
  sym_f1 = 282,
  sym_f10 = 291,
  sym_f11 = 292,
  sym_f12 = 293,
  sym_numlock = 300,
  sym_capslock = 301,
  sym_scrollock = 302,
  sym_rshift = 303,
  sym_lshift = 304,
  sym_rctrl = 305,
  sym_lctrl = 306,
  sym_ralt = 307,
  sym_lalt = 308,
  sym_sysreq = 317,
  sym_break = 318,
};

// key_table: per record {identity, scan code, BIOS words of shift states 0..7}.
// Records 0-255 characters, 256+h the extended code h*256, 512-527 the keypad
// (digits 0-9, period, divide, multiply, minus, plus, Enter).
struct key_table_record {
  int32 identity;
  int32 scan;
  int32 word[8];
};
constexpr int32 key_table_records = 528;
extern const key_table_record *const key_table;  // key_table_records entries

// --- translation of window key events (window thread) ---
extern int32 alt_code_state;   // 0 off, 1 Alt went down, 2 keypad digits typed
extern uint64 alt_code_value;  // the decimal number typed with Alt held
extern int32 key_event_tag;    // source tag of the next held-key add

void key_translate_down(int32 sym, uint32 unicode);  // SDL key down
void key_translate_up(int32 sym);                    // SDL key up

// --- the keyboard model (window thread) ---
void key_press(uint32 code);
void key_release(uint32 code);
void key_press_char(int32 c);
void key_release_char(int32 c);
void key_press_code(int32 c);
void key_release_code(int32 c);
void key_press_unicode(uint32 u);
void key_release_unicode(uint32 u);
int32 key_is_down(uint32 code);
void key_held_add(int32 code);
void key_held_remove(int32 code);
void key_held_release_tagged(int32 tag);
void bios_key_flags();
void port60_press(int32 scan);
void port60_release(int32 scan);
int32 unicode_to_cp437(int32 u);
int32 convert_unicode(int32 in_kind, const void *in, int32 in_bytes, int32 out_kind, void *out);

extern std::atomic<int32> key_from_unicode;
extern std::atomic<int32> soft_key_typing;
extern std::atomic<int32> sleep_wake;  // set by every key press, cleared by SLEEP

// Key-hit ring: 8,192 entries, at most 8,191 wait; a full ring drops its oldest.
constexpr int32 keyhit_ring_size = 8192;
struct keyhit_entry {
  std::atomic<int32> code;
  std::atomic<int32> keypad;
};
extern keyhit_entry keyhit_ring[keyhit_ring_size];
extern std::atomic<uint32> keyhit_write, keyhit_read;
void keyhit_append(int32 code, int32 keypad);
void keyhit_clear();     // read index = write index
int32 keyhit_waiting();  // entries not taken yet

// BIOS keyboard ring in emulated memory: head 0:041A, tail 0:041C, slots 1Eh-3Dh.
void bios_ring_clear();
int32 bios_ring_put(uint8 ch, uint8 scan);     // 0 when full (the key is dropped)
int32 bios_ring_take(uint8 *ch, uint8 *scan);  // 0 when empty
int32 bios_ring_room();                        // keys that can still be added
// On: a press that finds the ring full waits, in order, for room (the system's
// editor); off (the default): it is dropped.
void bios_ring_keep_all(int32 on);
// The shift-state byte (0:0417) as it was when the key last taken was pressed.
int32 bios_taken_key_flags();

// Port 60h scan codes: 256 bytes and a count, shared under a lock.
constexpr int32 scan_code_buffer_size = 256;
int32 scan_code_take();  // INP(&H60): the oldest byte, or the last one read
int32 scan_code_count();

// ON KEY presses (and soft-key presses) whose release is swallowed.
constexpr int32 onkey_pending_slots = 256;
extern int32 onkey_pending[onkey_pending_slots];
extern int32 onkey_pending_last;

// Start-up: port 60h reads 129, an empty BIOS ring, the lock and shift keys that
// the system reports put into the held-key list, an empty key-hit ring.
void keyboard_init();
void keyboard_stores_reset();  // every store empty, port 60h reads 129
// Window thread, every event pass: Caps Lock and Num Lock as the system has them.
void key_locks_follow_system();

// --- program thread ---
vxs *vxs_inkey();
int32 inkey_text(uint8 out[2]);  // the bytes of the next INKEY$ (0, 1 or 2)
int32 func__keyhit();
// SLEEP [seconds]: until a key press, the time, or the program's stop.
void sub_sleep(int32 seconds, int32 passed);
int32 func__keydown(int32 code);
