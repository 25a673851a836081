// The window thread's loop: about every 16 ms a pass answers the main-loop hold,
// keeps the BIOS tick count and the retrace flags, serves the tone queue and the
// LPRINT page, and then alternately refreshes the display or takes the window's
// events. While a SHELL waits it only waits for its end. It never runs BASIC code; all it
// hands to the program thread goes through the flags, rings and trap records.
#include <SDL/SDL.h>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include "runtime/lifecycle/startup.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/timing.h"
#include "runtime/base/dos_memory.h"
#include "runtime/io/io.h"
#include "runtime/screen/screen.h"
#include "runtime/input/keyboard.h"
#include "runtime/input/mouse.h"
#include "runtime/input/input_method.h"
#include "runtime/platform/platform.h"

static void key_repeat_set(bool on) {
  if (on && !key_repeat_on) {
    SDL_EnableKeyRepeat(500, 30);
    key_repeat_on = 1;
  } else if (!on && key_repeat_on) {
    SDL_EnableKeyRepeat(0, 0);
    key_repeat_on = 0;
  }
}

// The BIOS tick count at 0:046C: the low three bytes of ms since midnight * 0.0182.
void bios_ticks_update() {
  uint32 ticks = (uint32)(time_of_day_ms() * 0.0182);
  cmem[0x46C] = (uint8)ticks;
  cmem[0x46D] = (uint8)(ticks >> 8);
  cmem[0x46E] = (uint8)(ticks >> 16);
}

// SDL 1.2's queue holds 128 events and drops what comes beyond them, and X
// hands over a burst of keys (a fast typist, a paste by xdotool) at once: each
// event the window makes is kept here instead, in order, as SDL makes it.
static std::mutex made_lock;
static std::deque<SDL_Event> made_events;
static int window_event_keep(const SDL_Event *e) {
  std::lock_guard<std::mutex> hold(made_lock);
  made_events.push_back(*e);
  return 0;
}

// Takes every waiting window event: those put into SDL's queue (the input
// script's), then those the window made. True when a window close starts the
// shutdown.
static bool window_events_take() {
  std::deque<SDL_Event> events;
  SDL_Event e;
  while (SDL_PollEvent(&e)) events.push_back(e);
  {
    std::lock_guard<std::mutex> hold(made_lock);
    events.insert(events.end(), made_events.begin(), made_events.end());
    made_events.clear();
  }
  bool quit = false;
  for (SDL_Event &e : events) {
    if (message_box_event(&e)) continue;
    switch (e.type) {
      case SDL_KEYDOWN:
        device_event(&e);
        // The key that ends a composition, and every key during one, is not translated.
        if (ime_key_down_translates()) key_translate_down(e.key.keysym.sym, e.key.keysym.unicode);
        break;
      case SDL_KEYUP:
        device_event(&e);
        if (ime_key_up_translates()) key_translate_up(e.key.keysym.sym);
        break;
      case SDL_MOUSEMOTION:
        mouse_event_motion(e.motion.x, e.motion.y, e.motion.state, e.motion.xrel, e.motion.yrel);
        device_event(&e);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        mouse_event_button(e.button.x, e.button.y, e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
        device_event(&e);
        break;
      case SDL_JOYAXISMOTION:
      case SDL_JOYBALLMOTION:
      case SDL_JOYHATMOTION:
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP: device_event(&e); break;
      case SDL_QUIT:
        if (exit_enabled) exit_requests.fetch_or(1);
        else quit = true;
        break;
      default: break;
    }
    if (quit) return true;
  }
  return false;
}

// Caps Lock and Num Lock follow the system's toggle states (SDL 1.2 does not
// report Scroll Lock's; the keyboard toggles that one itself).
static void lock_keys_follow() {
  static const struct { int32 modifier, code, tag; } locks[] = {{KMOD_CAPS, 100301, 301}, {KMOD_NUM, 100300, 300}};
  int32 mods = SDL_GetModState();
  for (const auto &lock : locks) {
    bool on = (mods & lock.modifier) != 0;
    if (on == (key_is_down(lock.code) != 0)) continue;
    key_event_tag = lock.tag;
    if (on) key_press_code(lock.code);
    else key_release_code(lock.code);
    bios_key_flags();
  }
}

static bool event_pass() {
  uint8 app = SDL_GetAppState();
  key_repeat_set((app & SDL_APPINPUTFOCUS) && (app & SDL_APPACTIVE));
  ime_window_pass();
  script_pump();
  lock_keys_follow();
  key_locks_follow_system();
  if (window_events_take()) return true;
  sound_play_limit_check();
  return false;
}

// The main-loop hold: the asker rebuilds the device table while the loop waits.
static void main_loop_hold_answer() {
  main_loop_hold = 2;
  threads_wake();
  while (!threads_wait_until([] { return main_loop_hold != 2; }, 100)) {
  }
}

// The sleep of a pass. A display hold or main-loop hold asked meanwhile is
// answered at once rather than at the next pass, and the sleep ends as soon as
// the program has ended (close_program), so no end waits for a pass. True when
// the loop must leave for the shutdown.
static bool window_sleep(uint64 ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  auto asked = [] { return close_program || display_hold == 1 || main_loop_hold == 1; };
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    if (now >= until) return close_program != 0;
    threads_wait_until(asked, (uint64)std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1);
    if (close_program) return true;
    if (display_hold == 1) {
      display_hold = 2;  // the refresh is not running: the window thread is here
      threads_wake();
    }
    if (main_loop_hold == 1) main_loop_hold_answer();
  }
}

// While a SHELL runs the loop only waits, at most 64 ms a time: its end (whose
// writer wakes the loop) or a main-loop hold asked meanwhile ends the wait at
// once, so that what follows the SHELL (the program's end) never waits for it.
static void shell_wait() {
  threads_wait_until([] { return shell_running != -1 || main_loop_hold == 1; }, 64);
}

std::atomic<void (*)()> shell_seen_hook{nullptr};

void window_loop() {
  SDL_SetEventFilter(window_event_keep);
  int32 refresh_pass = 0;
  for (;;) {
    if (main_loop_hold == 1) main_loop_hold_answer();
    bios_ticks_update();
    if (signal_caught()) return;
    if (shell_running == -1) {
      shell_wait();
      continue;
    }
    int32 started = shell_running;
    if (started == 1) {
      if (void (*seen)() = shell_seen_hook) seen();
      // Marked seen only while it still runs: a SHELL that ended meanwhile stays
      // ended, or the loop would wait for it for ever.
      if (shell_running.compare_exchange_strong(started, -1)) {
        key_repeat_set(false);
        if (auto_refresh) display_refresh();
        retrace_active = 0;
        continue;
      }
    }
    if (window_sleep(15)) return;
    retrace_pending = 1;
    retrace_active = 1;
    if (window_sleep(1)) return;
    refresh_pass ^= 1;
    tone_queue_serve();
    lprint_window_check(time_of_day_ms() / 1000.0);
    if (refresh_pass && auto_refresh) display_refresh();
    retrace_active = 0;
    if (!refresh_pass && shell_running == 0 && event_pass()) return;
  }
}
