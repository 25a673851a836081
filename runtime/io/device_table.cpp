// The device table and its histories, and the functions that read them:
// _DEVICES, _DEVICE$, _DEVICEINPUT, _BUTTON, _BUTTONCHANGE, _AXIS, _WHEEL, the
// _LAST functions, STICK and STRIG.
#include "runtime/io/devices.h"
#include "runtime/io/device_history.h"
#include "runtime/base/errors.h"
#include "runtime/base/string_store.h"
#include "runtime/base/thread_flags.h"
#include <cmath>
#include <cstring>

// Keeps the input devices in a table, with the keyboard as record 1, the mouse as 2 and
// controllers from 3 on; record 0 is unused. In each history entry 0 is the state before, entry 1
// the current one, and later entries wait to be read. func__devices builds or refreshes the table,
// func__deviceinput moves one device on by an entry, and the button, axis and wheel functions then
// read that device. STICK and STRIG skip this queue and look at the newest entry or a latch.
// device_lock guards the records and their histories.
device_record device_table[device_table_size];
std::atomic<int32> device_records{0};
std::mutex device_lock;
// One counter serves all devices, so entries of different devices can be put in order of arrival.
uint64 device_event_counter = 0;
// 0 before the first _DEVICEINPUT and -1 after one that found nothing; both fail the range checks
// of the readers.
static int32 current_device = 0;
static bool joystick_ready = false;

int32 device_count() { return device_records; }

// Maps 1..512 one to one onto 1..512, since XOR with a constant only reorders the values. Symbol
// 97: 512 - 97 = 415, XOR 341 is 202, button 203.
int32 device_key_button(int32 symbol) { return (((512 - symbol) ^ 341) & 511) + 1; }

float device_axis_scale(int32 value) {
  // The negative range is one longer than the positive; with this both ends scale to exactly -1
  // and 1.
  if (value == -32768) value = -32767;
  float v = (float)value / 32767.0f;
  return v < -1 ? -1 : v > 1 ? 1 : v;
}

// Scales a window position to -1..1 across the picture, with the margins counted as its edges.
// Position 110 with margin 10 and extent 201 gives 100 / 200 * 2 - 1 = 0.
float device_pointer_axis(int32 position, int32 margin, int32 extent) {
  if (extent <= 1) return 0;  // a picture one pixel across has no span to scale to
  int32 p = position - margin;
  if (p < 0) p = 0;
  if (p > extent - 1) p = extent - 1;
  return (float)p / (float)(extent - 1) * 2 - 1;
}

void device_record_make(device_record &d, int32 kind, int32 buttons, int32 axes, int32 wheels) {
  d = device_record();
  d.present = 1;
  d.kind = kind;
  d.buttons = buttons;
  d.axes = axes;
  d.wheels = wheels;
  // An entry holds one byte per button, four per axis and wheel, then the 8-byte event number. The
  // mouse needs 3 + 8 + 12 + 8 = 31 bytes, so its floats are not aligned and are copied with
  // memcpy.
  d.state_size = buttons + 4 * axes + 4 * wheels + 8;
  // Two zeroed entries match the initial history_count of 2, so the states before and now exist
  // from the start.
  d.history.assign(2 * (size_t)d.state_size, 0);
}

uint8 *device_entry(device_record &d, int32 i) { return d.history.data() + (size_t)i * d.state_size; }

static void drop_first(device_record &d) {
  d.history.erase(d.history.begin(), d.history.begin() + d.state_size);
  d.history_count--;
}

uint8 *device_entry_add(device_record &d) {
  // The capacity doubles from 2 up to 256 entries for the keyboard and 1024 for others. At that
  // limit the oldest entry is dropped for each new one, so a program that never reads loses the
  // oldest input.
  if (d.history_count == d.history_capacity) {
    int32 limit = d.kind == DEVICE_KEYBOARD ? 256 : 1024;
    if (d.history_capacity < limit) d.history_capacity *= 2;
    else drop_first(d);
  }
  // This may move the storage and invalidate earlier entry pointers; the source of the copy is
  // therefore worked out afterwards.
  d.history.resize((size_t)(d.history_count + 1) * d.state_size);
  uint8 *e = device_entry(d, d.history_count);
  std::memcpy(e, e - d.state_size, d.state_size);
  uint64 n = device_event_counter++;
  std::memcpy(e + d.state_size - 8, &n, 8);
  d.history_count++;
  return e;
}

// The result may be unaligned, so go through memcpy instead of dereferencing it.
float *device_axes_of(device_record &d, uint8 *entry) { return (float *)(void *)(entry + d.buttons); }
float *device_wheels_of(device_record &d, uint8 *entry) { return (float *)(void *)(entry + d.buttons + 4 * d.axes); }

static float float_at(const uint8 *p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}

// Holds the window thread still; gives up once the program stops or the loop has ended.
static void window_hold() {
  // 1 asks for the hold and 2 is the answer waited for; func__devices ends the hold with 0.
  main_loop_hold = 1;
  threads_wake();
  while (!threads_wait_until([] { return main_loop_hold == 2 || stop_program || !threads_started; }, 100)) {
  }
}

int32 func__devices() {
  // The hold comes before the lock: waiting for it with device_lock taken could stall against a
  // thread that needs the lock in device_event.
  window_hold();
  {
    std::lock_guard<std::mutex> guard(device_lock);
    // The keyboard and mouse are made once only; a later scan leaves their histories alone.
    if (device_records == 0) {
      device_record_make(device_table[1], DEVICE_KEYBOARD, 512, 0, 0);
      device_table[1].description = "[KEYBOARD][BUTTON]";
      device_record_make(device_table[2], DEVICE_MOUSE, 3, 2, 3);
      device_table[2].description = "[MOUSE][BUTTON][AXIS][WHEEL]";
      device_records = 2;
    }
    SDL_JoystickEventState(SDL_IGNORE);
    for (int32 i = 3; i < device_records; i++) {
      device_record &d = device_table[i];
      if (d.present && d.joystick) SDL_JoystickClose(d.joystick);
      d.joystick = nullptr;
    }
    // The subsystem is restarted so that its list of controllers is drawn up afresh.
    if (joystick_ready) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    joystick_ready = true;
    for (int32 i = 3; i <= device_records; i++) {
      device_record &d = device_table[i];
      // Every controller counts as absent until device_controller_take claims its record again.
      // The description_clean flag keeps the suffix from being appended twice over repeated scans.
      d.present = 0;
      if (d.description_clean == 1) {
        d.description += "[DISCONNECTED]";
        d.description_clean = 0;
      }
    }
    int32 found = SDL_NumJoysticks();
    for (int32 j = 0; j < found; j++) device_controller_take(j);
    if (found > 0) SDL_JoystickEventState(SDL_ENABLE);
  }
  main_loop_hold = 0;
  threads_wake();
  return device_records;
}

vxs *func__device(int32 n, int32 passed) {
  if (!(passed & 1)) n = current_device;
  std::lock_guard<std::mutex> guard(device_lock);
  if (n < 1 || n > device_records) {
    error(5);
    return vxs_new_txt("");
  }
  return vxs_new_txt(device_table[n].description.c_str());
}

int32 func__deviceinput(int32 n, int32 passed) {
  // Set first, so that a bad number or an empty queue leaves no current device, and _BUTTON and
  // the like then give error 5.
  current_device = -1;
  std::lock_guard<std::mutex> guard(device_lock);
  int32 found = 0;
  if (passed & 1) {
    if (n < 1 || n > device_records) {
      error(5);
      return 0;
    }
    found = n;
  } else {
    // Entry 2 is a device's oldest unread one. The device with the lowest event number there wins:
    // with 7 waiting on the keyboard and 5 on the mouse, the mouse is read first.
    uint64 earliest = 0;
    for (int32 i = 1; i <= device_records; i++) {
      device_record &d = device_table[i];
      if (d.history_count <= 2) continue;
      uint64 e;
      std::memcpy(&e, device_entry(d, 2) + d.state_size - 8, 8);
      if (!found || e < earliest) found = i, earliest = e;
    }
    if (!found) return 0;
  }
  // A device asked for by number becomes current even when nothing waits on it.
  current_device = found;
  device_record &d = device_table[found];
  if (d.history_count <= 2) return 0;
  // Everything moves down one place: the current state becomes the one before, and the oldest
  // unread entry becomes current.
  drop_first(d);
  return (passed & 1) ? -1 : found;
}

// The current device's record when n lies in 1..its count of the kind, else error 5.
static device_record *current_with(int32 n, int32 device_record::*count) {
  if (current_device < 1 || current_device > device_records) {
    error(5);
    return nullptr;
  }
  device_record &d = device_table[current_device];
  if (n < 1 || n > d.*count) {
    error(5);
    return nullptr;
  }
  return &d;
}

int32 func__button(int32 n, int32 passed) {
  if (!(passed & 1)) n = 1;
  std::lock_guard<std::mutex> guard(device_lock);
  device_record *d = current_with(n, &device_record::buttons);
  if (!d) return 0;
  return device_entry(*d, 1)[n - 1] ? -1 : 0;
}

int32 func__buttonchange(int32 n, int32 passed) {
  if (!(passed & 1)) n = 1;
  std::lock_guard<std::mutex> guard(device_lock);
  device_record *d = current_with(n, &device_record::buttons);
  if (!d) return 0;
  bool now = device_entry(*d, 1)[n - 1] != 0, before = device_entry(*d, 0)[n - 1] != 0;
  // -1 for a button that has just gone down, 1 for one just released, 0 for no change between
  // entries 0 and 1.
  return now && !before ? -1 : !now && before ? 1 : 0;
}

float func__axis(int32 n, int32 passed) {
  if (!(passed & 1)) n = 1;
  std::lock_guard<std::mutex> guard(device_lock);
  device_record *d = current_with(n, &device_record::axes);
  if (!d) return 0;
  return float_at(device_entry(*d, 1) + d->buttons + 4 * (n - 1));
}

float func__wheel(int32 n, int32 passed) {
  if (!(passed & 1)) n = 1;
  std::lock_guard<std::mutex> guard(device_lock);
  device_record *d = current_with(n, &device_record::wheels);
  if (!d) return 0;
  // Skips the button bytes and the axes: the mouse's wheel 3 starts at byte 3 + 8 + 8 = 19.
  return float_at(device_entry(*d, 1) + d->buttons + 4 * d->axes + 4 * (n - 1));
}

static int32 last_of(int32 d, int32 passed, int32 device_record::*count) {
  if (!(passed & 1)) d = current_device;
  std::lock_guard<std::mutex> guard(device_lock);
  if (d < 1 || d > device_records) {
    error(5);
    return 0;
  }
  return device_table[d].*count;
}

int32 func__lastbutton(int32 d, int32 passed) { return last_of(d, passed, &device_record::buttons); }
int32 func__lastaxis(int32 d, int32 passed) { return last_of(d, passed, &device_record::axes); }
int32 func__lastwheel(int32 d, int32 passed) { return last_of(d, passed, &device_record::wheels); }

// Controller number `n` in table order (from 0), present or not; null when there is none.
static device_record *controller(int32 n) {
  // Callers hold device_lock. Absent controllers are counted too, so unplugging one does not
  // renumber the rest.
  for (int32 i = 3; i <= device_records; i++)
    if (device_table[i].kind == DEVICE_CONTROLLER && n-- == 0) return &device_table[i];
  return nullptr;
}

int32 func_stick(int32 n, int32 b, int32 passed) {
  if (!(passed & 1)) b = 1;
  if (b < 1 || b > 65535 || n < 0 || n > 65535) {
    error(5);
    return 0;
  }
  // Must come before the lock, which func__devices takes itself.
  if (device_records == 0) func__devices();
  std::lock_guard<std::mutex> guard(device_lock);
  device_record *d = controller(n / 2);
  // n picks the controller and the axis within a pair, b the pair: n = 3, b = 2 is the second
  // controller's axis 3, counted from 0.
  int32 axis = 2 * (b - 1) + (n & 1);
  if (!d || axis >= d->axes) return 128;
  float v = float_at(device_entry(*d, d->history_count - 1) + d->buttons + 4 * axis);
  if (v > -0.01f && v <= 0.01f) v = 0;
  // -1 gives 0, raised to 1 below; rest gives 127 and full deflection 254. 0.5 gives 63.5, rounded
  // to 64, so 191.
  int32 r = (int32)std::nearbyint((double)v * 127) + 127;
  return r < 1 ? 1 : r > 254 ? 254 : r;
}

int32 func_strig(int32 n, int32 b, int32 passed) {
  if (n < 0 || n > 65535) {
    error(5);
    return 0;
  }
  if (!(passed & 1)) {
    b = 1;
    // Without b, the 2 in n selects the second controller: n = 6 becomes n = 4, b = 2, its second
    // button.
    if (n & 2) n -= 2, b = 2;
  } else if (b < 1 || b > 65535) {
    error(5);
    return 0;
  }
  if (device_records == 0) func__devices();
  std::lock_guard<std::mutex> guard(device_lock);
  int32 k = n / 4;
  device_record *d = controller(b - 1);
  if (!d || d->buttons <= k) return 0;
  // Odd n asks whether the button is down now. Even n asks whether it was pressed since the last
  // such call, and the answer clears the latch.
  if (n & 1) return device_entry(*d, d->history_count - 1)[k] ? -1 : 0;
  if (k >= 256 || !d->strig_latch[k]) return 0;
  d->strig_latch[k] = 0;
  return -1;
}
