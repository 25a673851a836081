// Keyboard: window key events through the translation into the key-hit ring,
// INKEY$, the held-key list, port 60h, ON KEY traps and soft-key texts.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/base/base.h"
#include "runtime/input/input.h"
#include "runtime/base/events.h"
#include "runtime/base/thread_flags.h"
#include "runtime/screen/screen.h"

namespace {

// One step of a scripted key sequence. Only 'd' reads uni, so the other kinds leave it 0.
struct ev {
  char kind;   // 'd' key down, 'u' key up, 'p' key_press of a code, 'r' key_release
  int32 sym;   // SDL key symbol, or the code for 'p' and 'r'
  uint32 uni;  // Unicode character of a key down
};

// Puts the globals that key handling shares back to a known state. It runs in SetUp and again
// before each table row, because half-typed alt codes, a pause or pending trap counts would
// otherwise change what the next sequence gives.
void reset_keyboard() {
  keyboard_stores_reset();
  alt_code_state = 0;
  alt_code_value = 0;
  pause_mask = 0;
  close_program = 0;
  exit_enabled = 0;
  exit_requests = 0;
  alt_enter_count = 0;
  // The trap tests fill in just the fields they need and rely on the others being 0.
  for (key_trap_record &t : key_traps) {
    t.handler = 0;
    t.state = 0;
    t.pending = 0;
    t.key_code = t.key_code2 = 0;
    t.scan_code = 0;
    t.shift_mask = 0;
  }
  soft_key_texts_clear();
  new_error = 0;
}

// Plays the events in order. 'd' and 'u' go through the translation of window key symbols, while
// 'p' and 'r' hand a finished code straight to key_press and key_release, so a row can test codes
// that no window event in the table gives.
void run(const std::vector<ev> &events) {
  for (const ev &e : events) {
    switch (e.kind) {
      case 'd': key_translate_down(e.sym, e.uni); break;
      case 'u': key_translate_up(e.sym); break;
      case 'p': key_press((uint32)e.sym); break;
      case 'r': key_release((uint32)e.sym); break;
    }
  }
}

// Drains the key-hit ring, oldest first. Presses are positive codes and releases the same code
// negated. As 0 means empty, character 0 needs a code of its own: the table expects 200013 for it.
std::vector<int32> keyhits() {
  std::vector<int32> v;
  while (int32 c = func__keyhit()) v.push_back(c);
  return v;
}

// Drains the INKEY$ ring. inkey_text returns the bytes it wrote, 1 or 2, and 0 when nothing waits.
// The length must be passed on to std::string, because an extended key starts with a zero byte
// that would end a C string.
std::vector<std::string> inkeys() {
  std::vector<std::string> v;
  uint8 b[2];
  while (int32 n = inkey_text(b)) v.push_back(std::string((char *)b, n));
  return v;
}

// The loop has to test the count and not the byte, since taking from an empty buffer returns the
// last byte again.
std::vector<int32> port60() {
  std::vector<int32> v;
  while (scan_code_count()) v.push_back(scan_code_take());
  return v;
}

std::string x(int c) { return std::string(1, (char)c); }
// The text of an extended key: a zero byte, then the scan code. F1 is ext(59), the bytes 0 and 59.
std::string ext(int sc) { return std::string(1, '\0') + x(sc); }

// One row: the events go in, then both readers are drained and compared. Releases and modifiers
// show up in hits but add nothing to keys.
struct key_case {
  const char *name;
  std::vector<ev> events;
  std::vector<int32> hits;
  std::vector<std::string> keys;
};

class Keyboard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fonts_init();
    strings_init();
  }
  void SetUp() override { reset_keyboard(); }
};

TEST_F(Keyboard, WindowEventSequences) {
  const int32 lshift = sym_lshift, lctrl = sym_lctrl, lalt = sym_lalt;
  // Alt with keypad digits gives nothing until Alt goes up, after its own release code. Digits 3,
  // 2, 1 make 321, and 321 - 256 = 65 is the A expected. A letter in between drops the digits, so
  // that row ends with just -100308. Keypad symbols here are 256 plus the digit, and the event's
  // character tells whether Num Lock is on: 261 with '5' is the digit, with 0 the code 0x4C00.
  const std::vector<key_case> cases = {
      {"ctrl+a", {{'d', lctrl, 0}, {'d', 'a', 1}, {'u', 'a', 0}, {'u', lctrl, 0}}, {100306, 97, -97, -100306}, {x(1)}},
      {"ctrl+shift+a", {{'d', lctrl, 0}, {'d', lshift, 0}, {'d', 'a', 1}}, {100306, 100304, 65}, {x(1)}},
      {"ctrl+a with caps lock", {{'d', sym_capslock, 0}, {'d', lctrl, 0}, {'d', 'a', 1}}, {100301, 100306, 65}, {x(1)}},
      {"shift+a", {{'d', lshift, 0}, {'d', 'a', 'A'}, {'u', 'a', 0}}, {100304, 65, -65}, {"A"}},
      {"plain a", {{'d', 'a', 'a'}, {'u', 'a', 0}}, {97, -97}, {"a"}},
      {"f1", {{'d', sym_f1, 0}, {'u', sym_f1, 0}}, {15104, -15104}, {ext(59)}},
      {"f11", {{'d', sym_f11, 0}}, {0x8500}, {ext(133)}},
      {"f12 with shift", {{'d', lshift, 0}, {'d', sym_f12, 0}}, {100304, 0x8600}, {ext(134)}},
      {"keypad 5 without num lock", {{'d', 261, 0}, {'u', 261, 0}}, {0x4C00, -0x4C00}, {ext(76)}},
      {"keypad 5 with num lock", {{'d', 261, '5'}, {'u', 261, 0}}, {'5', -'5'}, {"5"}},
      {"keypad 7 with num lock and shift", {{'d', lshift, 0}, {'d', 263, '7'}}, {100304, '7'}, {ext(71)}},
      {"keypad enter", {{'d', sym_kp_enter, 13}}, {13}, {x(13)}},
      {"keypad divide", {{'d', 267, 0}}, {'/'}, {"/"}},
      {"alt+6+5 gives A at the release",
       {{'d', lalt, 0}, {'d', 262, '6'}, {'u', 262, 0}, {'d', 261, '5'}, {'u', 261, 0}, {'u', lalt, 0}},
       {100308, -100308, 65, -65},
       {"A"}},
      {"alt+3+2+1 wraps to A",
       {{'d', lalt, 0}, {'d', 259, 0}, {'d', 258, 0}, {'d', 257, 0}, {'u', lalt, 0}},
       {100308, -100308, 65, -65},
       {"A"}},
      {"alt code cancelled by a letter",
       {{'d', lalt, 0}, {'d', 262, '6'}, {'d', 261, '5'}, {'d', 'x', 'x'}, {'u', 'x', 0}, {'u', lalt, 0}},
       {100308, 'x', -'x', -100308},
       {ext(45)}},
      {"backspace reported as 127", {{'d', sym_backspace, 127}}, {8}, {x(8)}},
      {"delete", {{'d', sym_delete, 127}}, {0x5300}, {ext(83)}},
      {"shift alone", {{'d', lshift, 0}, {'u', lshift, 0}}, {100304, -100304}, {}},
      {"alt+f1", {{'d', lalt, 0}, {'d', sym_f1, 0}}, {100308, 0x3B00}, {ext(104)}},
      {"shift+f1", {{'d', lshift, 0}, {'d', sym_f1, 0}}, {100304, 0x3B00}, {ext(84)}},
      {"ctrl+6 reported as 30", {{'d', lctrl, 0}, {'d', '6', 30}}, {100306, '6'}, {x(30)}},
      {"ctrl+[", {{'d', lctrl, 0}, {'d', '[', 27}}, {100306, '['}, {x(27)}},
      {"ctrl+enter", {{'d', lctrl, 0}, {'d', sym_return, 10}}, {100306, 13}, {x(10)}},
      {"shift+tab without a character", {{'d', lshift, 0}, {'d', sym_tab, 0}}, {100304, 9}, {ext(15)}},
      {"up arrow", {{'d', sym_up, 0}}, {0x4800}, {ext(72)}},
      {"ctrl+home", {{'d', lctrl, 0}, {'d', sym_home, 0}}, {100306, 0x4700}, {ext(0x77)}},
      {"character without a key", {{'d', 0, 'q'}}, {'q', -'q'}, {"q"}},
      {"full-width A", {{'d', 0, 0xFF21}}, {65, -65}, {"A"}},
      {"character outside the set", {{'d', 0, 0x4E00}}, {0x40004E00, -0x40004E00}, {}},
      {"character 0", {{'p', 0, 0}, {'r', 0, 0}}, {200013, -200013}, {x(0)}},
      {"keypad 7 code without num lock", {{'p', 200007, 0}}, {0x4700}, {ext(71)}},
      {"keypad 7 code with num lock", {{'p', 100263, 0}}, {55}, {"7"}},
      {"media key", {{'p', 0x1000, 0}}, {0x1000}, {ext(16)}},
  };
  for (const key_case &c : cases) {
    reset_keyboard();
    run(c.events);
    // The two rings are separate, so INKEY$ still has its keys after keyhits() has emptied the
    // other one.
    EXPECT_EQ(keyhits(), c.hits) << c.name;
    EXPECT_EQ(inkeys(), c.keys) << c.name;
  }
}

// A keypad key is held under two codes: 200007 makes both itself and 0x4700 read as down, and its
// single release must clear 0x4700 too.
TEST_F(Keyboard, KeypadFlagAndHeldKeys) {
  key_press(200007);
  // After a reset and one press, the read index points at the entry just written, so its keypad
  // mark can be seen without taking the key.
  uint32 r = keyhit_read;
  EXPECT_EQ(keyhit_ring[r].keypad.load(), 1);
  EXPECT_EQ(func__keydown(0x4700), -1);  // keypad 7 counts as Home
  EXPECT_EQ(func__keydown(200007), -1);
  key_release(200007);
  EXPECT_EQ(func__keydown(0x4700), 0);

  key_press(100271);  // keypad Enter
  EXPECT_EQ(func__keydown(13), -1);
  // Code 0 is no key: the answer is 0 and error 5 is raised.
  EXPECT_EQ(func__keydown(0), 0);
  EXPECT_EQ(new_error.load(), 5);
}

// Each call of vxs_inkey takes one key. F1 comes first as the characters 0 and 59, and the q
// behind it must survive the call made while an error is pending.
TEST_F(Keyboard, InkeyString) {
  key_press(0x3B00);
  key_press('q');
  vxs *s = vxs_inkey();
  ASSERT_EQ(s->len, 2u);
  EXPECT_EQ(s->chr[0], 0);
  EXPECT_EQ(s->chr[1], 59);
  new_error = 5;  // an error pending leaves the ring alone
  EXPECT_EQ(vxs_inkey()->len, 0u);
  new_error = 0;
  s = vxs_inkey();
  ASSERT_EQ(s->len, 1u);
  EXPECT_EQ(s->chr[0], 'q');
  EXPECT_EQ(vxs_inkey()->len, 0u);
  vxs_cleanup(1, 0);
}

// The press records code 65 because Shift is down. When the key goes up Shift is already released,
// so a release worked out from the shift state of that moment would be -97 and leave 65 held.
TEST_F(Keyboard, ReleaseFreesWhatThePressAdded) {
  key_translate_down(sym_lshift, 0);
  key_translate_down('a', 'A');
  key_translate_up(sym_lshift);
  EXPECT_EQ(func__keydown(65), -1);  // still held though Shift is up
  key_translate_up('a');
  EXPECT_EQ(func__keydown(65), 0);
  EXPECT_EQ(keyhits(), (std::vector<int32>{100304, 65, -100304, -65}));
}

// A release byte is the press byte plus 128: F1 gives 59 and 187, left Shift 42 and 170. The
// auto-repeat is missing here but counts in the other two readers, with two hits of 15104 and two
// INKEY$ keys.
TEST_F(Keyboard, Port60ScanCodes) {
  key_translate_down(sym_f1, 0);
  key_translate_down(sym_f1, 0);  // auto-repeat adds no byte
  key_translate_up(sym_f1);
  key_translate_down(sym_lshift, 0);
  key_translate_up(sym_lshift);
  EXPECT_EQ(port60(), (std::vector<int32>{59, 187, 42, 170}));
  EXPECT_EQ(keyhits(), (std::vector<int32>{15104, 15104, -15104, 100304, -100304}));
  EXPECT_EQ(inkeys().size(), 2u);
  EXPECT_EQ(scan_code_take(), 170);  // an empty buffer keeps its last byte
}

TEST_F(Keyboard, Port60BufferDropsOldest) {
  // Even i press 31 and odd i press 30. Of 300 bytes the first 44 are pushed out of 256 places, so
  // i = 44 is the oldest left, and being even it reads 31.
  for (int i = 0; i < 300; i++) port60_press(i % 2 ? 30 : 31);
  EXPECT_EQ(scan_code_count(), 256);
  EXPECT_EQ(scan_code_take(), 31);  // byte 45 of 300 is now first
}

// 0x80000001 is negative once read as int32 and 0x7FFFFFFF is the largest positive one, so a table
// index worked out from either would land far outside. Neither may leave an INKEY$ text or a port
// 60h byte.
TEST_F(Keyboard, CodesOutsideTheSchemeReachNoTable) {
  key_press(0x80000001u);
  key_release(0x80000001u);
  key_press(0x7FFFFFFFu);
  EXPECT_TRUE(inkeys().empty());
  EXPECT_EQ(scan_code_count(), 0);
}

TEST_F(Keyboard, RingLimits) {
  for (int i = 0; i < 20; i++) key_press('a');
  EXPECT_EQ(inkeys().size(), 15u);  // the BIOS ring keeps 15, the rest are lost
  // This ring behaves the other way round: it gives up its oldest entries. The 20 hits of 'a' and
  // the codes 1 to 809 are pushed out, which leaves 810 to 9000, 8191 entries.
  for (int i = 1; i <= 9000; i++) keyhit_append(i, 0);
  std::vector<int32> h = keyhits();
  ASSERT_EQ(h.size(), 8191u);
  EXPECT_EQ(h.front(), 9000 - 8190);
  EXPECT_EQ(h.back(), 9000);
}

// The system's editor keeps every key that finds the ring full, in order and
// with the shift state of its press, taken as the ring gets room; built
// programs keep the ring's 15.
TEST_F(Keyboard, KeysBeyondAFullRingWaitWhenKeptAll) {
  struct Case {
    const char *what;
    bool keepall;
    int first, taken, second;  // presses, keys read between, presses again
    // Keys that come out in the end, those read early included: 20 + 40 = 60 in the last row.
    size_t arrive;
  };
  const Case cases[] = {
      {"dropped when full", false, 200, 0, 0, 15},
      {"kept", true, 200, 0, 0, 200},
      {"kept while the reader takes some", true, 20, 3, 40, 60},
  };
  for (const Case &c : cases) {
    reset_keyboard();
    bios_ring_keep_all(c.keepall);
    std::string typed, got;
    // Types n letters that run on from a to z by the total typed so far, so the order can be
    // checked from the text. Keys 3, 10, 17 and so on are wrapped in Shift, which is up again
    // before a key is read; flags looked up at reading time would therefore be wrong.
    auto type = [&](int n) {
      for (int i = 0; i < n; i++) {
        char ch = (char)('a' + typed.size() % 26);
        bool shifted = typed.size() % 7 == 3;
        if (shifted) key_press(100304);  // a shift held for every seventh key
        key_press((uint32)ch);
        key_release((uint32)ch);
        if (shifted) key_release(100304);
        typed += ch;
      }
    };
    std::vector<int32> shifts;
    // Reads up to n keys and stops early when none waits. The flags belong to the key just taken,
    // so they must be fetched before the next read; bit 2 is the left Shift.
    auto take = [&](int n) {
      uint8 b[2];
      for (int i = 0; i < n && inkey_text(b); i++) {
        got += (char)b[0];
        shifts.push_back(bios_taken_key_flags() & 2);
      }
    };
    type(c.first);
    // The first batch is at least 15 keys in each row, so the ring is full here whether or not the
    // rest is kept.
    EXPECT_EQ(bios_ring_room(), 0) << c.what;
    take(c.taken);
    type(c.second);
    // Far more than was typed, so this reads until nothing is left, waiting keys included.
    take(1 << 20);
    // Switched back before the assertions, because ASSERT_EQ leaves the test at once and later
    // tests could inherit the setting.
    bios_ring_keep_all(0);
    ASSERT_EQ(got.size(), c.arrive) << c.what;
    EXPECT_EQ(got, typed.substr(0, c.arrive)) << c.what << ": in order";
    for (size_t i = 0; i < got.size(); i++) EXPECT_EQ(shifts[i], i % 7 == 3 ? 2 : 0) << c.what << ": key " << i;
    EXPECT_EQ(bios_ring_room(), 15) << c.what;
  }
}

// These are bytes of the BIOS data area: 0x417 holds shift and lock states, 0x418 the keys now
// down. Right Shift (1) and Ctrl (4) make 5.
TEST_F(Keyboard, BiosFlagsAndLockStates) {
  key_translate_down(sym_rshift, 0);
  key_translate_down(sym_lctrl, 0);
  EXPECT_EQ(cmem[0x417], 1 | 4);
  EXPECT_EQ(cmem[0x418], 1);
  EXPECT_EQ(cmem[0x496], 0x10);
  key_translate_up(sym_lctrl);
  key_translate_up(sym_rshift);
  key_translate_down(sym_insert, 0);
  key_translate_down(sym_insert, 0);  // a repeat does not toggle again
  EXPECT_EQ(cmem[0x417], 0x80);
  EXPECT_EQ(cmem[0x418], 0x80);
  key_translate_up(sym_insert);
  // The second real press turns Insert off at 0x417. It is not released afterwards, so its 0x80
  // stays at 0x418 and joins the 0x10 of Scroll Lock.
  key_translate_down(sym_insert, 0);
  EXPECT_EQ(cmem[0x417], 0);
  key_translate_down(sym_scrollock, 0);
  EXPECT_EQ(cmem[0x417], 0x10);
  EXPECT_EQ(cmem[0x418], 0x80 | 0x10);
}

TEST_F(Keyboard, BreakPauseAndAltEnter) {
  key_translate_down(sym_lctrl, 0);
  key_translate_down(sym_scrollock, 0);
  EXPECT_EQ(close_program.load(), 1);
  close_program = 0;
  // With exit_enabled set, the break no longer closes the program but is left in exit_requests as
  // 2.
  exit_enabled = 1;
  key_press(100318);
  EXPECT_EQ(close_program.load(), 0);
  EXPECT_EQ(exit_requests.load(), 2);
  key_translate_up(sym_lctrl);
  // Empties the ring so that the exact list below holds just what the pause leaves.
  keyhits();

  // The presses of Pause and of the key that ends it are both swallowed, but their releases still
  // come through, hence two negative codes without a press.
  key_translate_down(sym_pause, 0);
  EXPECT_EQ(pause_mask.load() & 1, 1);
  key_translate_up(sym_pause);
  key_translate_down('z', 'z');  // ends the pause and is consumed
  EXPECT_EQ(pause_mask.load() & 1, 0);
  key_translate_up('z');
  EXPECT_EQ(keyhits(), (std::vector<int32>{-100019, -'z'}));
  EXPECT_TRUE(inkeys().empty());

  key_translate_down(sym_lalt, 0);
  key_translate_down(sym_return, 13);
  EXPECT_EQ(alt_enter_count.load(), 1);
  EXPECT_TRUE(inkeys().empty());
}

TEST_F(Keyboard, SoftKeyTextTypesItself) {
  // The reset cleared the codes, so key 1 is tied to F1 again. Its text then replaces the key: A
  // and B arrive as presses and releases, and 15104 does not appear.
  key_traps[1].key_code = 0x3B00;
  soft_key_text_set(1, "AB");
  key_translate_down(sym_f1, 0);
  key_translate_up(sym_f1);
  EXPECT_EQ(keyhits(), (std::vector<int32>{'A', -'A', 'B', -'B'}));
  EXPECT_EQ(inkeys(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(Keyboard, OnKeyTrapsCountPresses) {
  key_traps[1].key_code = 0x3B00;
  key_traps[1].handler = 1;
  key_traps[1].state = 1;
  soft_key_text_set(1, "AB");  // the trap goes first
  vxevent = 0;
  key_translate_down(sym_f1, 0);
  key_translate_up(sym_f1);
  key_translate_down(sym_f1, 0);
  EXPECT_EQ(key_traps[1].pending.load(), 2);
  EXPECT_EQ(vxevent.load(), 1);
  EXPECT_TRUE(keyhits().empty());  // presses and releases are swallowed
  EXPECT_TRUE(inkeys().empty());

  key_traps[1].pending = 0;
  // State 2 notes that the key was pressed but not how often: three presses leave 1.
  key_traps[1].state = 2;
  for (int i = 0; i < 3; i++) key_press(0x3B00);
  EXPECT_EQ(key_traps[1].pending.load(), 1);

  key_traps[1].state = 1;
  // 250 + 10 = 260 would wrap to 4 in eight bits.
  key_traps[1].pending = 250;
  for (int i = 0; i < 10; i++) key_press(0x3B00);
  EXPECT_EQ(key_traps[1].pending.load(), 255);  // saturates
}

// Scan code and shift state must both match. Plain A lacks Ctrl and Ctrl+Shift+A has one flag too
// many, so only Ctrl+A counts.
TEST_F(Keyboard, UserKeyNeedsItsShiftState) {
  key_trap_record &t = key_traps[15];
  t.scan_code = 30;  // KEY 15, CHR$(4) + CHR$(30): Ctrl+A
  t.shift_mask = 4;
  t.handler = 1;
  t.state = 1;
  key_translate_down('a', 'a');
  key_translate_up('a');
  EXPECT_EQ(t.pending.load(), 0);
  // A Shift pressed and let go must leave no trace in the state that Ctrl+A is compared with.
  key_translate_down(sym_lshift, 0);
  key_translate_up(sym_lshift);
  key_translate_down(sym_lctrl, 0);
  key_translate_down('a', 1);
  EXPECT_EQ(t.pending.load(), 1);
  key_translate_up('a');
  key_translate_down(sym_lshift, 0);
  key_translate_down('a', 1);
  EXPECT_EQ(t.pending.load(), 1);  // Ctrl+Shift+A is another key
}

// Lengths and results are in bytes and leave out the closing zero: three characters become 6
// bytes, and the zero takes a fourth unit that the output must have room for.
TEST_F(Keyboard, ConvertUnicode) {
  const uint8 text[3] = {'H', 'i', 0xE9};
  uint16 out16[4];
  EXPECT_EQ(convert_unicode(1, text, 3, 16, out16), 6);
  EXPECT_EQ(out16[0], 'H');
  EXPECT_EQ(out16[2], code_point_map[0xE9]);
  EXPECT_EQ(out16[3], 0);
  const uint16 in16[2] = {0x4E00, 0x41};
  uint32 out32[3];
  // Three bytes hold one whole 16-bit unit, so 0x41 is not converted and a zero follows 0x4E00.
  EXPECT_EQ(convert_unicode(16, in16, 3, 32, out32), 4);  // odd length rounds down
  EXPECT_EQ(out32[0], 0x4E00u);
  EXPECT_EQ(out32[1], 0u);
}

}  // namespace
