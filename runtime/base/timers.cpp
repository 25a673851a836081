// ON TIMER: the timer table, _FREETIMER and TIMER FREE, the TIMER statements and
// the timer thread that marks due timers.
//
// The table is the only trap table that moves: it grows only while the timer
// thread is held (timer_thread_hold 1 asked, 2 holding), or when that thread is
// not running.
#include <cmath>
#include <cstring>
#include <new>
#include "runtime/base/events.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/timing.h"

timer_record *timer_records = nullptr;
std::atomic<int32> timer_count{0};
std::atomic<int32> timer_thread_running{0};
static int32 timer_capacity = 0;
static int32 *timer_free_list = nullptr;
static int32 timer_free_room = 0;
static int32 timer_free_count = 0;
static std::atomic<int32> timers_rescan{0};

static void timer_record_copy(timer_record &to, const timer_record &from) {
  to.used = from.used.load();
  to.handler = from.handler.load();
  to.argument = from.argument;
  to.state = from.state.load();
  to.pending = from.pending.load();
  to.interval = from.interval.load();
  to.last_due = from.last_due.load();
}

// Room for one more record; false when memory ran out.
static bool timer_table_grow() {
  if (timer_count < timer_capacity) return true;
  int32 room = timer_capacity ? timer_capacity * 2 : 1;
  timer_record *grown = new (std::nothrow) timer_record[room];
  if (!grown) return false;
  for (int32 i = 0; i < timer_count; i++) timer_record_copy(grown[i], timer_records[i]);
  delete[] timer_records;
  timer_records = grown;
  timer_capacity = room;
  return true;
}

void timers_init() {
  if (!timer_records) {
    timer_table_grow();
    timer_free_room = 8;
    timer_free_list = new int32[timer_free_room];
  }
  timer_count = 1;
  timer_free_count = 0;
  timer_record &t = timer_records[0];
  t.used = 1;
  t.handler = 0;
  t.state = TRAP_OFF;
  t.pending = 0;
}

int32 func__freetimer() {
  if (new_error) return 0;
  int32 n;
  if (timer_free_count > 0) {
    n = timer_free_list[--timer_free_count];
  } else {
    timer_thread_hold = 1;
    threads_wake();
    while (!threads_wait_until([] { return !timer_thread_running || timer_thread_hold == 2; }, 100)) {
    }
    bool grown = timer_table_grow();
    timer_thread_hold = 0;
    threads_wake();
    if (!grown) {
      error(257);
      return 0;
    }
    n = timer_count;
  }
  timer_record &t = timer_records[n];
  t.pending = 0;
  t.state = TRAP_OFF;
  t.handler = 0;
  t.used = 1;
  if (n == timer_count) timer_count++;
  return n;
}

int32 free_timer_number(int32 n) {
  timer_record &t = timer_records[n];
  t.used = 0;
  t.handler = 0;
  if (timer_free_count == timer_free_room) {
    int32 *grown = new (std::nothrow) int32[timer_free_room * 2];
    if (!grown) {
      error(257);
      return n;
    }
    std::memcpy(grown, timer_free_list, sizeof(int32) * timer_free_room);
    delete[] timer_free_list;
    timer_free_list = grown;
    timer_free_room *= 2;
  }
  timer_free_list[timer_free_count++] = n;
  return n;
}

static bool timer_valid(int32 n) {
  if (n < 0 || n >= timer_count || !timer_records[n].used) {
    error(5);
    return false;
  }
  return true;
}

// Whether any timer can come due: one with a handler that is on or stopped.
static bool timers_armed() {
  for (int32 i = 0; i < timer_count; i++) {
    timer_record &t = timer_records[i];
    if (t.used && t.handler && t.state != TRAP_OFF) return true;
  }
  return false;
}

// Wakes the timer thread after a timer was set up or switched on, for a thread
// with no timer armed waits for this instead of scanning every millisecond.
static void timers_changed() {
  timers_rescan = 1;
  threads_wake();
}

void ontimer_setup(int32 n, double interval, int32 handler, int64 argument) {
  if (new_error || !timer_valid(n)) return;
  timer_record &t = timer_records[n];
  uint8 due = 1;
  t.pending.compare_exchange_strong(due, 0);  // a due event that has not started is dropped
  t.interval = interval;
  t.argument = argument;
  t.handler = handler;
  t.last_due = 0;
  timers_changed();
}

void sub_timer(int32 n, int32 action, int32 passed) {
  if (new_error) return;
  if (!passed) n = 0;
  if (!timer_valid(n)) return;
  timer_record &t = timer_records[n];
  uint8 due = 1;
  switch (action) {
    case TRAP_ACTION_ON:
      t.state = TRAP_ON;
      if (t.pending == 1) vxevent = 1;
      timers_changed();
      break;
    case TRAP_ACTION_OFF:
      t.state = TRAP_OFF;
      t.pending.compare_exchange_strong(due, 0);
      t.last_due = 0;
      break;
    case TRAP_ACTION_STOP:
      t.state = TRAP_STOPPED;
      timers_changed();
      break;
    case TRAP_ACTION_FREE:
      if (n == 0) {
        error(5);
        return;
      }
      t.state = TRAP_OFF;
      t.pending.compare_exchange_strong(due, 0);
      free_timer_number(n);
      break;
  }
}

// A stopped timer is still marked, so its event runs when it is switched on; a
// timer whose event waits is not marked again, so missed intervals do not pile up.
void timer_scan(double now) {
  for (int32 i = 0; i < timer_count; i++) {
    timer_record &t = timer_records[i];
    if (t.used && t.handler && t.state != TRAP_OFF && t.pending == 0) {
      double interval = t.interval;
      if (now - t.last_due > interval) {
        double last = t.last_due + interval;
        if (std::fabs(now - last) >= interval) last = now;
        t.last_due = last;
        t.pending = 1;
        vxevent = 1;
      }
    }
    if (timer_thread_hold == 1) return;
  }
}

int timer_thread_main(void *) {
  while (!stop_program) {
    if (timer_thread_hold == 1) {
      timer_thread_hold = 2;
      threads_wake();
    }
    if (timer_thread_hold != 0) {
      threads_wait_until([] { return timer_thread_hold != 2 || stop_program; }, 100);
      continue;
    }
    timers_rescan = 0;
    if (!timers_armed()) {
      threads_wait_until([] { return stop_program || timer_thread_hold == 1 || timers_rescan; }, 100);
      continue;
    }
    timer_scan(clock_ticks() * 0.001);
    // A 1 ms wait per scan marks timers within a few milliseconds of being due;
    // yielding in between instead would keep a processor busy for the whole run.
    threads_wait_until([] { return stop_program || timer_thread_hold == 1; }, 1);
  }
  timer_thread_running = 0;
  threads_exited.fetch_or(2);
  threads_wake();
  return 0;
}
