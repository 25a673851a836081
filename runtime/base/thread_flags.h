// The hand-off flags between the window thread, the program thread and the timer
// thread. Each is written by the side that the comment names; all are atomics, and
// the two-writer bit sets (pause_mask, exit_requests) change with fetch_or /
// fetch_and. A side that waits for another's flag waits with threads_wait_until,
// and the writer of a flag that someone may wait for calls threads_wake after
// its store, so the waiter goes on at once rather than at its next poll.
#pragma once
#include <atomic>
#include <functional>
#include "runtime/base/types.h"

extern std::atomic<int32> stop_program;        // 1: the program must stop (window thread, at shutdown)
extern std::atomic<uint8> close_program;       // 1: an end was asked (SYSTEM, END, box No, RUN, Break)
extern std::atomic<uint8> pause_mask;          // bit 0 paused, bit 1 waiting for a queued note
extern std::atomic<int32> threads_exited;      // bit 0 program thread in end, bit 1 timer thread left
extern std::atomic<int32> threads_started;     // 1 once both threads exist
extern std::atomic<int32> display_hold;        // 0 free, 1 asked, 2 holding
extern std::atomic<int32> main_loop_hold;      // 0 free, 1 asked, 2 holding
extern std::atomic<int32> timer_thread_hold;   // 0 free, 1 asked, 2 holding
extern std::atomic<int32> auto_refresh;        // 1 on, -1 off asked, 0 off
extern std::atomic<int32> fullscreen_request;  // -1 none, 0 window, 1 stretched, 2 square pixels
extern std::atomic<int32> fullscreen_mode;     // 0 window, 1 stretched, 2 square pixels
extern std::atomic<int32> exit_enabled;        // 1: the program handles close and Break (_EXIT)
extern std::atomic<int32> exit_requests;       // bit 0 window close, bit 1 Break
extern std::atomic<int32> process_exit_code;   // the exit code of the shutdown (0, or 1 after a failed compile)
extern std::atomic<int32> shell_running;       // 1 a SHELL waits, -1 the window loop has seen it
extern std::atomic<int32> retrace_pending;     // INP(&H3DA)
extern std::atomic<int32> retrace_active;
extern std::atomic<int32> key_repeat_on;  // 1 while SDL key repeat is on

// Wakes every threads_wait_until in progress, to test its condition again.
void threads_wake();
// A SHELL's end (its waiter writes it): shell_running back to 0, and the window
// loop, which waits for that, woken.
void shell_ended();
// Waits until ready() holds, at most max_ms milliseconds; true when it holds. A
// flag stored without a wake is still seen, at the latest when the time is up.
bool threads_wait_until(const std::function<bool()> &ready, uint64 max_ms);

// The runtime's own waits: sleep ms milliseconds, returning early once stop_program
// is set, so that no wait outlasts the shutdown.
void runtime_sleep(uint64 ms);
