// The keyboard's stores: the held-key list, the key-hit ring, the BIOS keyboard
// ring and flag bytes in emulated memory, the port-60h scan-code buffer, and the
// 8-bit/Unicode conversions.
//
// The window thread writes all of them; the program thread reads the held-key
// list (_KEYDOWN), takes from the rings and drains the scan-code buffer. The
// held-key list and the scan-code buffer are guarded by locks; the rings publish
// their indices with release stores and read the other side's with acquire loads.
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>
#include "runtime/input/keyboard.h"
#include "runtime/base/events.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/dos_memory.h"
#include "runtime/screen/screen.h"

// --- held-key list ---

namespace {
std::mutex held_lock;
struct held_key {
  int32 code;
  int32 tag;
};
std::vector<held_key> held_keys;

bool held_locked(int32 code) {
  for (const held_key &k : held_keys)
    if (k.code == code) return true;
  return false;
}
}  // namespace

int32 key_event_tag = 0;

void key_held_add(int32 code) {
  std::lock_guard<std::mutex> hold(held_lock);
  if (held_locked(code)) return;
  held_keys.push_back({code, key_event_tag});
  key_event_tag = 0;
}

void key_held_remove(int32 code) {
  std::lock_guard<std::mutex> hold(held_lock);
  for (size_t i = 0; i < held_keys.size(); i++)
    if (held_keys[i].code == code) {
      held_keys.erase(held_keys.begin() + i);
      return;
    }
}

void key_held_release_tagged(int32 tag) {
  int32 code = 0;
  bool found = false;
  {
    std::lock_guard<std::mutex> hold(held_lock);
    for (const held_key &k : held_keys)
      if (k.tag == tag) {
        code = k.code;
        found = true;
        break;
      }
  }
  if (found) key_release((uint32)code);
}

// Keypad equivalent of a code for the second look-up of key_is_down, or 0.
static int32 keypad_equivalent(int32 code) {
  if (code >= '0' && code <= '9') return 100256 + code - '0';
  switch (code) {
    case '.': return 100266;
    case '/': return 100267;
    case '*': return 100268;
    case '-': return 100269;
    case '+': return 100270;
    case 13: return 100271;
  }
  if (code >= 256 && code <= 65535) {
    static const int32 nav[13] = {200007, 200008, 200009, 0,      200004, 200005, 200006,
                                  0,      200001, 200002, 200003, 200000, 200010};
    int32 h = (code >> 8) & 255;
    if (h >= 71 && h <= 83) return nav[h - 71];
  }
  return 0;
}

int32 key_is_down(uint32 code) {
  std::lock_guard<std::mutex> hold(held_lock);
  if (held_locked((int32)code)) return 1;
  int32 alt = keypad_equivalent((int32)code);
  return alt && held_locked(alt) ? 1 : 0;
}

// --- key-hit ring ---

keyhit_entry keyhit_ring[keyhit_ring_size];
std::atomic<uint32> keyhit_write{0}, keyhit_read{0};

void keyhit_append(int32 code, int32 keypad) {
  uint32 w = keyhit_write.load(std::memory_order_relaxed);
  uint32 next = (w + 1) & (keyhit_ring_size - 1);
  uint32 r = keyhit_read.load(std::memory_order_acquire);
  // A full ring drops its oldest entry; the reader may have taken it meanwhile.
  if (next == r) keyhit_read.compare_exchange_strong(r, (r + 1) & (keyhit_ring_size - 1), std::memory_order_acq_rel);
  keyhit_ring[w].code.store(code, std::memory_order_relaxed);
  keyhit_ring[w].keypad.store(keypad, std::memory_order_relaxed);
  keyhit_write.store(next, std::memory_order_release);
}

void keyhit_clear() { keyhit_read.store(keyhit_write.load(std::memory_order_acquire)); }

int32 keyhit_waiting() {
  uint32 w = keyhit_write.load(std::memory_order_acquire), r = keyhit_read.load(std::memory_order_acquire);
  return (int32)((w - r) & (keyhit_ring_size - 1));
}

int32 func__keyhit() {
  for (;;) {
    uint32 r = keyhit_read.load(std::memory_order_acquire);
    if (r == keyhit_write.load(std::memory_order_acquire)) return 0;
    int32 code = keyhit_ring[r].code.load(std::memory_order_relaxed);
    if (keyhit_read.compare_exchange_weak(r, (r + 1) & (keyhit_ring_size - 1), std::memory_order_acq_rel)) return code;
  }
}

// --- BIOS keyboard ring: head and tail are offsets from 0:0400 ---

namespace {
constexpr int32 bios_head = 0x41A, bios_tail = 0x41C;
uint8 load_byte(int32 at) { return __atomic_load_n(&cmem[at], __ATOMIC_ACQUIRE); }
void store_byte(int32 at, uint8 v) { __atomic_store_n(&cmem[at], v, __ATOMIC_RELEASE); }
}  // namespace

// The system's own editor loses no typed key: with keep_all set, a press that
// finds the ring full waits in order in the overflow until the reader has made
// room, and every write of the ring's tail is made under overflow_lock, by
// the window thread's put or the reader's refill. Built programs keep the
// ring of 15 that drops a key when full.
namespace {
struct waiting_key {
  uint8 ch, scan, flags;
};
std::mutex overflow_lock;
std::deque<waiting_key> overflow;
std::atomic<bool> keep_all{false}, overflow_used{false};
constexpr size_t overflow_limit = 1 << 16;
}  // namespace

void bios_ring_clear() {
  std::lock_guard<std::mutex> hold(overflow_lock);
  overflow.clear();
  overflow_used = false;
  cmem[bios_head + 1] = 0;
  cmem[bios_tail + 1] = 0;
  store_byte(bios_head, 30);
  store_byte(bios_tail, 30);
}

void bios_ring_keep_all(int32 on) { keep_all = on != 0; }

// The shift-state byte (0:0417) at the press of the key in each ring slot, and
// of the key taken last: a modifier released before the program reads the key
// still counts for it.
static std::atomic<uint8> bios_slot_flags[32];
static std::atomic<int32> taken_key_flags{0};

static bool ring_put(const waiting_key &k) {
  uint8 tail = load_byte(bios_tail);
  uint8 next = (uint8)(tail + 2);
  if (next == 62) next = 30;
  if (next == load_byte(bios_head)) return false;
  cmem[0x400 + tail] = k.ch;
  cmem[0x400 + tail + 1] = k.scan;
  bios_slot_flags[(tail / 2) & 31] = k.flags;
  store_byte(bios_tail, next);
  return true;
}

// Moves waiting keys into the ring while it has room; overflow_lock held.
static void overflow_refill() {
  while (!overflow.empty() && ring_put(overflow.front())) overflow.pop_front();
  overflow_used = !overflow.empty();
}

int32 bios_ring_put(uint8 ch, uint8 scan) {
  waiting_key k = {ch, scan, cmem[0x417]};
  if (!keep_all) return ring_put(k) ? 1 : 0;
  std::lock_guard<std::mutex> hold(overflow_lock);
  overflow_refill();
  if (overflow.empty() && ring_put(k)) return 1;
  if (overflow.size() >= overflow_limit) return 0;
  overflow.push_back(k);
  overflow_used = true;
  return 1;
}

int32 bios_ring_take(uint8 *ch, uint8 *scan) {
  uint8 head = load_byte(bios_head);
  if (head == load_byte(bios_tail)) return 0;
  *ch = cmem[0x400 + head];
  *scan = cmem[0x400 + head + 1];
  taken_key_flags = bios_slot_flags[(head / 2) & 31];
  uint8 next = (uint8)(head + 2);
  if (next == 62) next = 30;
  store_byte(bios_head, next);
  if (overflow_used) {
    std::lock_guard<std::mutex> hold(overflow_lock);
    overflow_refill();
  }
  return 1;
}

int32 bios_taken_key_flags() { return taken_key_flags; }

int32 bios_ring_room() {
  if (overflow_used) return 0;
  int32 head = load_byte(bios_head), tail = load_byte(bios_tail);
  int32 waiting = (tail >= head ? tail - head : tail + 32 - head) / 2;
  int32 room = 15 - waiting;
  return room < 0 ? 0 : room > 15 ? 15 : room;
}

void bios_key_flags() {
  uint8 f1 = 0, f2 = 0, f3 = 0x10;
  if (key_is_down(100303)) f1 |= 1;
  if (key_is_down(100304)) f1 |= 2;
  if (key_is_down(100306) || key_is_down(100305)) f1 |= 4;
  if (key_is_down(100308) || key_is_down(100307)) f1 |= 8;
  if (key_is_down(key_code_scroll_state)) f1 |= 16;
  if (key_is_down(100300)) f1 |= 32;
  if (key_is_down(100301)) f1 |= 64;
  if (key_is_down(key_code_insert_state)) f1 |= 128;
  if (key_is_down(100306)) f2 |= 1;
  if (key_is_down(100308)) f2 |= 2;
  if (key_is_down(100317)) f2 |= 4;
  if (key_is_down(100019)) f2 |= 8;
  if (key_is_down(100302)) f2 |= 16;
  if (key_is_down(0x5200)) f2 |= 128;
  if (key_is_down(100305)) f3 |= 1;
  if (key_is_down(100307)) f3 |= 2;
  store_byte(0x417, f1);
  store_byte(0x418, f2);
  store_byte(0x496, f3);
}

// --- port-60h scan codes ---

namespace {
std::mutex scan_lock;
uint8 scan_code_buffer[scan_code_buffer_size] = {0x81};
int32 scan_count = 0;

void scan_append(uint8 b) {
  std::lock_guard<std::mutex> hold(scan_lock);
  if (scan_count > 0 && scan_code_buffer[scan_count - 1] == b) return;  // auto-repeat
  if (scan_count == scan_code_buffer_size) {
    std::memmove(scan_code_buffer, scan_code_buffer + 1, scan_code_buffer_size - 1);
    scan_count = scan_code_buffer_size - 1;
  }
  scan_code_buffer[scan_count++] = b;
}
}  // namespace

void port60_press(int32 scan) { scan_append((uint8)scan); }
void port60_release(int32 scan) { scan_append((uint8)(scan + 128)); }

int32 scan_code_take() {
  std::lock_guard<std::mutex> hold(scan_lock);
  int32 v = scan_code_buffer[0];
  if (scan_count == 0) return v;
  if (scan_count > 1) std::memmove(scan_code_buffer, scan_code_buffer + 1, scan_code_buffer_size - 1);
  scan_count--;
  return v;
}

int32 scan_code_count() {
  std::lock_guard<std::mutex> hold(scan_lock);
  return scan_count;
}

static void scan_code_reset() {
  std::lock_guard<std::mutex> hold(scan_lock);
  std::memset(scan_code_buffer, 0, sizeof scan_code_buffer);
  scan_code_buffer[0] = 0x81;
  scan_count = 0;
}

// --- character sets ---

int32 unicode_to_cp437(int32 u) {
  for (int32 i = 0; i < 256; i++)
    if (code_point_map[i] == u) return i;
  return 0;
}

int32 convert_unicode(int32 in_kind, const void *in, int32 in_bytes, int32 out_kind, void *out) {
  if (in_bytes < 0) in_bytes = 0;
  int32 units = in_kind == 16 ? in_bytes / 2 : in_kind == 32 ? in_bytes / 4 : in_bytes;
  for (int32 i = 0; i < units; i++) {
    uint32 v;
    if (in_kind == 16) {
      uint16 w;
      std::memcpy(&w, (const uint8 *)in + i * 2, 2);
      v = w;
    } else if (in_kind == 32) {
      std::memcpy(&v, (const uint8 *)in + i * 4, 4);
    } else {
      v = code_point_map[((const uint8 *)in)[i]];
    }
    if (out_kind == 16) {
      uint16 w = (uint16)v;
      std::memcpy((uint8 *)out + i * 2, &w, 2);
    } else {
      std::memcpy((uint8 *)out + i * 4, &v, 4);
    }
  }
  int32 size = out_kind == 16 ? 2 : 4;
  std::memset((uint8 *)out + units * size, 0, size);
  return units * size;
}

// --- start-up ---

void keyboard_stores_reset() {
  {
    std::lock_guard<std::mutex> hold(held_lock);
    held_keys.clear();
  }
  key_event_tag = 0;
  keyhit_clear();
  bios_ring_clear();
  scan_code_reset();
  onkey_pending_last = -1;
  std::memset(onkey_pending, 0, sizeof onkey_pending);
}
