// The thread hand-off flags (see thread_flags.h for who writes each).
#include "runtime/core/thread_flags.h"

// These flags have constant initial values, so they are set before any constructor or thread runs.
// Each is atomic only by itself: a change to two of them can be seen half done by another thread.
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
