// SLEEP: the program waits for a key press, or for the time when one is given,
// whichever comes first.
#include "runtime/input/keyboard.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/timing.h"
#include "runtime/platform/platform.h"

void sub_sleep(int32 seconds, int32 passed) {
  if (new_error) return;
  sleep_wake = 0;
  if (!passed) seconds = 0;
  if (seconds < 1) {
    key_wait_begin();
    while (!sleep_wake && !stop_program) runtime_clock.sleep_ms(32);
    key_wait_end();
    return;
  }
  // The longest wait the 32-bit tick count of old could hold.
  if ((uint64)seconds * 1000 >= 4294966296ull) {
    error(6);
    return;
  }
  uint64 deadline = clock_ticks() + (uint64)seconds * 1000;
  while (!sleep_wake && !stop_program) {
    uint64 now = clock_ticks();
    if (now >= deadline) break;
    runtime_clock.sleep_ms(deadline - now <= 64 ? 0 : 32);
  }
}
