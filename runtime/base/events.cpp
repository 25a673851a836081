// The event traps: STRIG and KEY records, their marking and switching, and the
// run of the due traps that the statement event check (evnt) asks for: one at a
// time, STRIG first, then KEY, then TIMER. A handler's own statements call evnt
// again; the busy flags keep a kind from re-entering itself.
#include "runtime/base/events.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/timing.h"

strig_trap_record strig_traps[strig_trap_count];
key_trap_record key_traps[32];
std::atomic<int32> strig_trap_busy{0}, key_trap_busy{0};

// Controllers below this number may hold a marked STRIG record; the scan stops there.
static std::atomic<int32> strig_controllers_marked{0};

__attribute__((weak)) void event_trap_run(int32 kind, int32 handler, int64 argument) {}

// Pending counts saturate at 255 and are lowered by the program thread while a
// marking thread raises them, hence the compare-exchange loops.
template <class T> static void trap_mark(T &t) {
  if (!t.handler || t.state == TRAP_OFF) return;
  if (t.state == TRAP_STOPPED) {
    t.pending = 1;
  } else {
    uint8 p = t.pending;
    while (p < 255 && !t.pending.compare_exchange_weak(p, (uint8)(p + 1))) {
    }
  }
  vxevent = 1;
}

template <class T> static void trap_take(T &t) {
  uint8 p = t.pending;
  while (p > 0 && !t.pending.compare_exchange_weak(p, (uint8)(p - 1))) {
  }
}

void strig_trap_mark(int32 controller, int32 button) {
  if (controller < 0 || controller > 255 || button < 0 || button > 255) return;
  int32 limit = strig_controllers_marked;
  while (limit <= controller && !strig_controllers_marked.compare_exchange_weak(limit, controller + 1)) {
  }
  trap_mark(strig_traps[controller * 256 + button]);
}

void key_trap_mark(int32 n) {
  if (n >= 0 && n < 32) trap_mark(key_traps[n]);
}

template <class T> static bool trap_due(const T &t) { return t.handler && t.state == TRAP_ON && t.pending > 0; }

// Runs the due traps of one kind, the first due record each time, until none is
// due; records first to end() - 1 are scanned. The busy flag keeps a handler's own
// event checks from re-entering the kind.
template <class T, class End>
static void run_due_traps(T *traps, int32 first, End end, std::atomic<int32> &busy, int32 kind) {
  for (bool found = true; found && !busy;) {
    found = false;
    int32 records = end();
    for (int32 i = first; i < records; i++) {
      T &t = traps[i];
      if (!trap_due(t)) continue;
      busy = 1;
      trap_take(t);
      event_trap_run(kind, t.handler, t.argument);
      busy = 0;
      found = true;
      break;
    }
  }
}

void dispatch_event_traps() {
  if (error_handling) return;
  run_due_traps(
      strig_traps, 0, [] { return strig_controllers_marked * 256; }, strig_trap_busy, EVENT_TRAP_STRIG);
  run_due_traps(
      key_traps, 1, [] { return 32; }, key_trap_busy, EVENT_TRAP_KEY);
  for (int32 i = 0; i < timer_count; i++) {
    timer_record &t = timer_records[i];
    if (!t.used || !t.handler || t.state != TRAP_ON || t.pending != 1) continue;
    t.pending = 2;
    event_trap_run(EVENT_TRAP_TIMER, t.handler, t.argument);
    timer_records[i].pending = 0;  // the handler may have grown the table
  }
}

template <class T> static void trap_switch(T &t, int32 action) {
  if (action == TRAP_ACTION_ON) {
    t.state = TRAP_ON;
    if (t.pending > 0) vxevent = 1;
  } else if (action == TRAP_ACTION_OFF) {
    t.state = TRAP_OFF;
    t.pending = 0;
  } else if (action == TRAP_ACTION_STOP) {
    t.state = TRAP_STOPPED;
    if (t.pending > 0) t.pending = 1;
  }
}

int32 strig_trap_index(int32 n, int32 device, int32 device_passed) {
  if (n < 0 || n > 65535 || (device_passed && (device < 1 || device > 65535))) {
    error(5);
    return -1;
  }
  if (!device_passed) {
    device = 1;
    if (n & 2) device = 2, n -= 2;
  }
  if (n & 1) {
    error(5);
    return -1;
  }
  int32 button = n / 4 + 1;
  if (device > 256 || button > 256) return -2;
  return (device - 1) * 256 + (button - 1);
}

void sub_strig(int32 n, int32 device, int32 action, int32 passed) {
  if (new_error) return;
  if (!(passed & 1)) {
    for (strig_trap_record &t : strig_traps) trap_switch(t, action);
    return;
  }
  int32 i = strig_trap_index(n, device, passed & 2);
  if (i >= 0) trap_switch(strig_traps[i], action);
}

void onkey_setup(int32 n, int32 handler, int64 argument) {
  if (new_error) return;
  if (n < 1 || n > 31) {
    error(5);
    return;
  }
  key_trap_record &t = key_traps[n];
  t.pending = 0;
  t.argument = argument;
  t.handler = handler;
}

void sub_key(int32 n, int32 action) {
  if (new_error) return;
  if (n < 0 || n > 31) {
    error(5);
    return;
  }
  if (n == 0) {
    for (key_trap_record &t : key_traps) trap_switch(t, action);
  } else {
    trap_switch(key_traps[n], action);
  }
}

// ON KEY defaults: F1-F10, the cursor keys (with their keypad codes), F11, F12.
void event_traps_init() {
  for (int32 n = 1; n <= 10; n++) key_traps[n].key_code = 0x3B00 + (n - 1) * 0x100;
  static const int32 cursor[4][2] = {{0x4800, 100264}, {0x4B00, 100260}, {0x4D00, 100262}, {0x5000, 100258}};
  for (int32 i = 0; i < 4; i++) {
    key_traps[11 + i].key_code = cursor[i][0];
    key_traps[11 + i].key_code2 = cursor[i][1];
  }
  key_traps[30].key_code = 0x8500;
  key_traps[31].key_code = 0x8600;
  timers_init();
}
