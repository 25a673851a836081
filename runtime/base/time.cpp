// Time, pacing and dates. All time of day comes from one clock: a 64-bit
// monotonic millisecond count offset by the base that start-up takes, so TIMER,
// the BIOS tick count and every deadline agree and nothing wraps after 49.7 days.
// The waits here use runtime_sleep, which returns early when the program stops.
#include <SDL/SDL.h>
#include <sys/time.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include "runtime/base/timing.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/string_store.h"

static uint64 monotonic_ms() {
  static const uint64 start = [] {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64)ts.tv_sec * 1000 + (uint64)ts.tv_nsec / 1000000;
  }();
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64)ts.tv_sec * 1000 + (uint64)ts.tv_nsec / 1000000 - start;
}

static bool system_local_time(struct tm *out, int32 *milliseconds) {
  timeval tv;
  if (gettimeofday(&tv, nullptr) != 0) return false;
  time_t seconds = tv.tv_sec;
  if (!localtime_r(&seconds, out)) return false;
  if (milliseconds) *milliseconds = (int32)(tv.tv_usec / 1000);
  return true;
}

static void plain_sleep(uint64 ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  timespec ts{(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

const clock_source system_clock = {monotonic_ms, system_local_time, plain_sleep};
clock_source runtime_clock = system_clock;

int32 clock_start_ms = 0;
uint64 clock_start_ticks = 0;
double limit_last_ms = 0;

uint64 clock_ticks() { return runtime_clock.ticks_ms(); }

// The time of day in milliseconds is read directly, with the tick count of the
// same moment, so TIMER matches the wall clock without waiting for a whole second.
void clock_base_take() {
  struct tm local;
  int32 ms = 0;
  clock_start_ticks = clock_ticks();
  if (runtime_clock.local_time(&local, &ms))
    clock_start_ms = ((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000) + ms;
  else clock_start_ms = 0;
}

uint32 time_of_day_ms() { return (uint32)((clock_ticks() - clock_start_ticks + (uint64)clock_start_ms) % 86400000u); }

void runtime_sleep(uint64 ms) {
  // Short steps, so a stop request ends the sleep within a few milliseconds.
  for (;;) {
    if (stop_program) return;
    uint64 step = ms < 16 ? ms : 16;
    runtime_clock.sleep_ms(step);
    ms -= step;
    if (ms == 0) return;
  }
}

// The exported SDL_Delay: a plain sleep.
void SDL_Delay(Uint32 ms) { plain_sleep(ms); }

double func_timer(double step, int32 passed) {
  if (new_error) return 0;
  double s = time_of_day_ms() / 1000.0;
  double f = 18.2;
  if (passed) {
    if (step <= 0) {
      error(5);
      return 0;
    }
    f = 1.0 / step;
  }
  long double v = std::nearbyint((long double)s * f);  // halves to even
  double result = (double)(v / f);
  if (!passed) result = (float)result;
  return result;
}

void sub__limit(double fps) {
  if (new_error) return;
  if (fps <= 0) {
    error(5);
    return;
  }
  double interval = 1000.0 / fps;
  if (interval > 60000) {
    error(5);
    return;
  }
  double now = (double)clock_ticks();
  if (limit_last_ms == 0 || limit_last_ms > now) {
    limit_last_ms = now;
    return;
  }
  double elapsed = now - limit_last_ms;
  if (elapsed < interval) {
    runtime_sleep((uint64)(interval - elapsed + 1));
    limit_last_ms += interval;
  } else if (elapsed <= interval + 16) {
    limit_last_ms += interval;  // a frame late by at most 16 ms keeps the schedule
  } else {
    limit_last_ms = now;  // a late frame starts a new schedule
  }
}

void sub__delay(double seconds) {
  if (new_error) return;
  if (!(seconds >= 0 && seconds <= 2147483.647)) {  // NaN too
    error(5);
    return;
  }
  runtime_sleep((uint64)(seconds * 1000));
}

static vxs *date_text(bool date) {
  struct tm local;
  if (!runtime_clock.local_time(&local, nullptr)) {
    error(5);
    return vxs_new(0, 1);
  }
  char text[40];
  if (date)
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, (local.tm_year + 1900) % 10000);
  else std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  vxs *s = vxs_new((uint32)std::strlen(text), 1);
  std::memcpy(s->chr, text, s->len);
  return s;
}

vxs *func_date() { return date_text(true); }
vxs *func_time() { return date_text(false); }

// The system clock is never set.
void sub_date(vxs *text) {}
void sub_time(vxs *text) {}
