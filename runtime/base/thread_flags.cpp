// The thread hand-off flags (see thread_flags.h for who writes each).
#include "runtime/base/thread_flags.h"
#include <chrono>
#include <condition_variable>
#include <mutex>

std::atomic<int32> stop_program{0};
std::atomic<uint8> close_program{0};
std::atomic<uint8> pause_mask{0};
std::atomic<int32> threads_exited{0};
std::atomic<int32> threads_started{0};
std::atomic<int32> display_hold{0};
std::atomic<int32> main_loop_hold{0};
std::atomic<int32> timer_thread_hold{0};
std::atomic<int32> auto_refresh{1};
std::atomic<int32> fullscreen_request{-1};
std::atomic<int32> fullscreen_mode{0};
std::atomic<int32> exit_enabled{0};
std::atomic<int32> exit_requests{0};
std::atomic<int32> process_exit_code{0};
std::atomic<int32> shell_running{0};
std::atomic<int32> retrace_pending{0};
std::atomic<int32> retrace_active{0};
std::atomic<int32> key_repeat_on{0};

// One condition for every hand-over. The writer's store comes before it takes the
// lock, and a waiter tests under the lock, so a wake is never lost between a
// waiter's test and its sleep.
namespace {
std::mutex wake_lock;
std::condition_variable wake_signal;
}  // namespace

void threads_wake() {
  { std::lock_guard<std::mutex> hold(wake_lock); }
  wake_signal.notify_all();
}

void shell_ended() {
  shell_running = 0;
  threads_wake();
}

bool threads_wait_until(const std::function<bool()> &ready, uint64 max_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
  std::unique_lock<std::mutex> hold(wake_lock);
  return wake_signal.wait_until(hold, deadline, ready);
}
