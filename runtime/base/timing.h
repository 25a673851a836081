// Time, pacing and dates: the runtime's clock, TIMER, _LIMIT, SLEEP, _DELAY,
// DATE$ and TIME$, and the exported SDL_Delay.
#pragma once
#include <atomic>
#include <ctime>
#include "runtime/base/types.h"

struct vxs;

// Where the runtime reads time and how it sleeps; tests replace these.
struct clock_source {
  uint64 (*ticks_ms)();                                     // monotonic milliseconds since start
  bool (*local_time)(struct tm *out, int32 *milliseconds);  // calendar time of day
  void (*sleep_ms)(uint64 ms);                              // a plain sleep
};
extern clock_source runtime_clock;
extern const clock_source system_clock;

// The clock base taken at start-up: the time of day (ms since local midnight) and
// the tick count at the same moment.
extern int32 clock_start_ms;
extern uint64 clock_start_ticks;
void clock_base_take();
uint64 clock_ticks();     // runtime_clock.ticks_ms()
uint32 time_of_day_ms();  // (ticks - start ticks + start ms) mod 86,400,000

extern double limit_last_ms;  // tick time of the last _LIMIT frame

// The runtime's exported SDL_Delay: a plain sleep.
extern "C" void SDL_Delay(uint32 ms);

double func_timer(double step, int32 passed);
void sub__limit(double fps);
void sub__delay(double seconds);
vxs *func_date();
vxs *func_time();
void sub_date(vxs *text);
void sub_time(vxs *text);
