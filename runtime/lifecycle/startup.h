// Process start-up and shutdown, the program thread's body and the window loop.
#pragma once
#include <atomic>
#include <iosfwd>  // std::string declared only (runtime/program.h)
#include "runtime/base/types.h"

struct vxs;
struct SDL_Thread;

// Runs start-up, the window loop and the shutdown (called by the platform entry).
int32 runtime_main(int32 argc, char **argv);

// The main module: the compiled program, or the system's compiler and editor.
void *VXMAIN(void *arg);

extern SDL_Thread *program_thread;
extern SDL_Thread *timer_thread;
extern int32 environ_count;  // environment entries + 1, for ENVIRON$

// The BIOS tick count at 0:046C from the clock; the window loop keeps it current.
void bios_ticks_update();
// The window thread's loop (returns when the shutdown must begin) and the shutdown.
void window_loop();
// A test's seam: runs on the window thread when it has seen a SHELL start, before
// it marks the SHELL seen.
extern std::atomic<void (*)()> shell_seen_hook;
[[noreturn]] void runtime_shutdown();
