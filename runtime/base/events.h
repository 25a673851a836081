// The statement event check (evnt) and the event traps: ON STRIG, ON KEY and ON
// TIMER records, the statements that set them up and switch them, _FREETIMER and
// the timer thread that marks due timers.
//
// Marking a trap (window thread, keyboard code, timer thread) and running it
// (program thread, in evnt) meet only through the atomic state and pending fields.
#pragma once
#include <atomic>
#include "runtime/base/types.h"

// Trap states, and the actions of the switching statements.
enum : uint8 { TRAP_OFF = 0, TRAP_ON = 1, TRAP_STOPPED = 2 };
enum : int32 { TRAP_ACTION_ON = 1, TRAP_ACTION_OFF = 2, TRAP_ACTION_STOP = 3, TRAP_ACTION_FREE = 4 };
// Kinds passed to the generated handler dispatch.
enum : int32 { EVENT_TRAP_STRIG = 1, EVENT_TRAP_KEY = 2, EVENT_TRAP_TIMER = 3 };

// STRIG and KEY records count waiting events in pending (at most 255).
struct strig_trap_record {
  std::atomic<int32> handler{0};  // 0 no handler
  int64 argument = 0;
  std::atomic<uint8> state{TRAP_OFF};
  std::atomic<uint8> pending{0};
};
constexpr int32 strig_trap_count = 65536;  // controller * 256 + button
extern strig_trap_record strig_traps[strig_trap_count];

struct key_trap_record {
  std::atomic<int32> handler{0};
  int64 argument = 0;
  std::atomic<uint8> state{TRAP_OFF};
  std::atomic<uint8> pending{0};
  int32 key_code = 0;  // the key codes and scan code that mark the trap
  int32 key_code2 = 0;
  std::atomic<uint8> scan_code{0};
  std::atomic<uint8> shift_mask{0};
};
extern key_trap_record key_traps[32];

// A timer's pending is 0 none, 1 due, 2 its handler runs.
struct timer_record {
  std::atomic<uint8> used{0};
  std::atomic<int32> handler{0};
  int64 argument = 0;
  std::atomic<uint8> state{TRAP_OFF};
  std::atomic<uint8> pending{0};
  std::atomic<double> interval{0};  // seconds
  std::atomic<double> last_due{0};  // seconds of the tick clock
};
extern timer_record *timer_records;
extern std::atomic<int32> timer_count;
extern std::atomic<int32> strig_trap_busy, key_trap_busy;
extern std::atomic<int32> timer_thread_running;

// Runs the due traps (the statement event check calls it).
void dispatch_event_traps();

// The generated handler dispatch of the program (kind EVENT_TRAP_*, the record's
// handler number and argument). The runtime's default has no handlers; the
// generated-program shell defines its own.
void event_trap_run(int32 kind, int32 handler, int64 argument);

// Marking: STRIG record of controller k (counted in device-table order) and button
// b, and KEY record n; both only when the trap has a handler and is not off.
void strig_trap_mark(int32 controller, int32 button);
void key_trap_mark(int32 n);

// The record of STRIG n (and device), -1 after error 5, -2 when it lies beyond
// 256 controllers or buttons (ignored without an error).
int32 strig_trap_index(int32 n, int32 device, int32 device_passed);
void sub_strig(int32 n, int32 device, int32 action, int32 passed);
void onkey_setup(int32 n, int32 handler, int64 argument);
void sub_key(int32 n, int32 action);

int32 func__freetimer();
int32 free_timer_number(int32 n);
void ontimer_setup(int32 n, double interval, int32 handler, int64 argument);
void sub_timer(int32 n, int32 action, int32 passed);

// Start-up: the ON KEY defaults and timer 0. Body of the timer thread, and one
// scan of it at the given tick time in seconds.
void event_traps_init();
void timers_init();  // timer 0 used, the free list empty
int timer_thread_main(void *);
void timer_scan(double now);
