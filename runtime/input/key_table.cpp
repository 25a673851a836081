// key_table: the PC keyboard (US layout, scan-code set 1) as the BIOS reports it:
// each record's scan code and the word that each shift state puts in the BIOS ring.
#include "runtime/input/keyboard.h"

namespace {

// Fills, at compile time, the 528-record table that the keyboard model indexes with a key code.
// Records start out zeroed and build fills them through set and pair, so zero means nothing to
// report: for a key with a scan code a zero word keeps the press out of the BIOS ring, and a zero
// plain word marks an extended or keypad record as unassigned. A word with a nonzero high byte
// stands for an extended key with that scan code, while a smaller one is a character that goes out
// with the record's own scan code.
struct table {
  key_table_record r[key_table_records];
};

// These values must match the state numbers that bios_press computes, including 7 for a keypad
// digit with Num Lock and Shift together; words 5 and 6 stay zero.
enum { plain, shift, ctrl, alt, numlock, numlock_shift = 7 };

constexpr void set(table &t, int32 i, int32 scan, int32 p, int32 s, int32 c, int32 a) {
  key_table_record &k = t.r[i];
  k.scan = scan;
  k.word[plain] = p;
  k.word[shift] = s;
  k.word[ctrl] = c;
  k.word[alt] = a;
}

// A pair of characters on one key ("1" and "!"): both records type themselves.
constexpr void pair(table &t, char a, char b, int32 scan, int32 c, int32 alt_word) {
  set(t, (uint8)a, scan, (uint8)a, (uint8)a, c, alt_word);
  set(t, (uint8)b, scan, (uint8)b, (uint8)b, c, alt_word);
}

constexpr table build() {
  table t{};
  for (int32 i = 0; i < key_table_records; i++) t.r[i].identity = i;

  set(t, 8, 14, 8, 8, 127, 0x0E00);
  set(t, 9, 15, 9, 0x0F00, 0x9400, 0);
  set(t, 13, 28, 13, 13, 10, 0);
  set(t, 27, 1, 27, 27, 27, 0);
  set(t, 32, 57, 32, 32, 32, 0);

  constexpr int32 letter_scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (int32 i = 0; i < 26; i++) {
    // For 'c', i is 2: scan code 46, Ctrl word 3 and Alt word 46 * 256 = 0x2E00, the same for both
    // cases of the letter.
    int32 sc = letter_scan[i];
    set(t, 'a' + i, sc, 'a' + i, 'a' + i, i + 1, sc * 256);
    set(t, 'A' + i, sc, 'A' + i, 'A' + i, i + 1, sc * 256);
  }

  // From '1' to '=' the high byte of the Alt word is the scan code plus 118, here 2 + 118 = 0x78;
  // from '[' on it is the scan code itself.
  pair(t, '1', '!', 2, 0, 0x7800);
  pair(t, '2', '@', 3, 0x0300, 0x7900);
  pair(t, '3', '#', 4, 0, 0x7A00);
  pair(t, '4', '$', 5, 0, 0x7B00);
  pair(t, '5', '%', 6, 0, 0x7C00);
  pair(t, '6', '^', 7, 30, 0x7D00);
  pair(t, '7', '&', 8, 0, 0x7E00);
  pair(t, '8', '*', 9, 0, 0x7F00);
  pair(t, '9', '(', 10, 0, 0x8000);
  pair(t, '0', ')', 11, 0, 0x8100);
  pair(t, '-', '_', 12, 31, 0x8200);
  pair(t, '=', '+', 13, 0, 0x8300);
  pair(t, '[', '{', 26, 27, 0x1A00);
  pair(t, ']', '}', 27, 29, 0x1B00);
  pair(t, '\\', '|', 43, 28, 0x2B00);
  pair(t, ';', ':', 39, 0, 0x2700);
  pair(t, '\'', '"', 40, 0, 0x2800);
  pair(t, '`', '~', 41, 0, 0x2900);
  pair(t, ',', '<', 51, 0, 0x3300);
  pair(t, '.', '>', 52, 0, 0x3400);
  pair(t, '/', '?', 53, 0, 0x3500);

  // Extended keys: record 256 + h for the code h * 256.
  for (int32 h = 59; h <= 68; h++) set(t, 256 + h, h, h * 256, (h + 25) * 256, (h + 35) * 256, (h + 45) * 256);
  set(t, 256 + 133, 87, 0x8500, 0x8500, 0x8900, 0x8B00);
  set(t, 256 + 134, 88, 0x8600, 0x8600, 0x8A00, 0x8C00);
  struct nav {
    int32 h, c, a;
  };
  constexpr nav navs[] = {{71, 0x7700, 0x9700}, {72, 0x8D00, 0x9800}, {73, 0x8400, 0x9900}, {75, 0x7300, 0x9B00},
                          {77, 0x7400, 0x9D00}, {79, 0x7500, 0x9F00}, {80, 0x9100, 0xA000}, {81, 0x7600, 0xA100},
                          {82, 0x9200, 0xA200}, {83, 0x9300, 0xA300}};
  for (const nav &n : navs) set(t, 256 + n.h, n.h, n.h * 256, n.h * 256, n.c, n.a);

  // Keypad: digits 0-9 and period type their character with Shift or Num Lock.
  struct pad {
    int32 scan, p, c;
  };
  constexpr pad digits[11] = {{82, 0x5200, 0x9200}, {79, 0x4F00, 0x7500}, {80, 0x5000, 0x9100}, {81, 0x5100, 0x7600},
                              {75, 0x4B00, 0x7300}, {76, 0x4C00, 0x8F00}, {77, 0x4D00, 0x7400}, {71, 0x4700, 0x7700},
                              {72, 0x4800, 0x8D00}, {73, 0x4900, 0x8400}, {83, 0x5300, 0x9300}};
  for (int32 n = 0; n < 11; n++) {
    int32 ch = n < 10 ? '0' + n : '.';
    set(t, 512 + n, digits[n].scan, digits[n].p, ch, digits[n].c, 0);
    // Shift reverses Num Lock: keypad 7 gives '7' with Num Lock alone and 0x4700 with both.
    t.r[512 + n].word[numlock] = ch;
    t.r[512 + n].word[numlock_shift] = digits[n].p;
  }
  struct op {
    int32 scan, ch, c, a;
  };
  constexpr op ops[5] = {{53, '/', 0x9500, 0xA400},
                         {55, '*', 0x9600, 0x3700},
                         {74, '-', 0x8E00, 0x4A00},
                         {78, '+', 0x9000, 0x4E00},
                         {28, 13, 10, 0xA600}};
  // The order of ops must follow key codes 100267 to 100271, which keypad_index turns into records
  // 523 to 527.
  for (int32 n = 0; n < 5; n++) {
    set(t, 523 + n, ops[n].scan, ops[n].ch, ops[n].ch, ops[n].c, ops[n].a);
    t.r[523 + n].word[numlock] = ops[n].ch;
    t.r[523 + n].word[numlock_shift] = ops[n].ch;
  }
  return t;
}

constexpr table built = build();

}  // namespace

// The header's extern declaration gives this const pointer external linkage; without that include
// it would be local to this file.
const key_table_record *const key_table = built.r;
