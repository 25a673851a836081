// Process start-up and shutdown, the program thread's body and the window loop.
#pragma once
#include <string>
#include "runtime/base/types.h"

struct vxs;
struct SDL_Thread;
struct SDL_PixelFormat;

// Runs start-up, the window loop and the shutdown (called by the platform entry).
int32 runtime_main(int32 argc, char **argv);

// The main module: the compiled program, or the system's compiler and editor.
void *VXMAIN(void *arg);

extern SDL_Thread *program_thread;
extern SDL_Thread *timer_thread;
extern std::string command_line_text;  // COMMAND$: the arguments after the program name
extern int32 environ_count;            // environment entries + 1, for ENVIRON$

// Full-screen video modes the display offers.
struct fullscreen_mode_rect {
  int16 x, y;
  uint16 w, h;
};
extern fullscreen_mode_rect *fullscreen_modes;
extern int32 fullscreen_mode_count;
extern int32 fullscreen_any_size;       // 1: any size is offered
extern SDL_PixelFormat *argb32_format;  // 0xAARRGGBB pixels, taken at start-up
void argb32_format_capture();
// SCREEN 10's nine attribute values as 0xRRGGBB in the two blink phases.
extern const uint32 screen10_levels[2][9];

// Arguments 1 to argc-1 joined by single spaces.
void command_line_build(int32 argc, char **argv);

// The BIOS tick count at 0:046C from the clock; the window loop keeps it current.
void bios_ticks_update();
// The window thread's loop (returns when the shutdown must begin) and the shutdown.
void window_loop();
[[noreturn]] void runtime_shutdown();
