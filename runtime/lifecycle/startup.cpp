// Runtime start-up and shutdown: runtime_main builds the global state, starts
// the program thread (VXMAIN) and the timer thread, and turns the first thread
// into the window thread. When the loop ends, the shutdown stops the other two,
// prints a pending LPRINT page, closes all files and exits.
#include <SDL/SDL.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "runtime/lifecycle/startup.h"
#include "runtime/lifecycle/program_end.h"
#include "runtime/base/errors.h"
#include "runtime/base/events.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/timing.h"
#include "runtime/base/string_store.h"
#include "runtime/input/keyboard.h"
#include "runtime/input/mouse.h"
#include "runtime/input/soft_keys.h"
#include "runtime/machine/x86.h"
#include "runtime/input/input_method.h"
#include "runtime/screen/screen.h"
#include "runtime/io/io.h"
#include "runtime/platform/platform.h"

extern char **environ;

SDL_Thread *program_thread = nullptr;
SDL_Thread *timer_thread = nullptr;
int32 environ_count = 1;

static void fullscreen_modes_list() {
  SDL_Rect **modes = SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_HWSURFACE);
  if (modes == (SDL_Rect **)-1) {
    fullscreen_any_size = 1;
    return;
  }
  if (!modes) return;
  int32 n = 0;
  while (modes[n]) n++;
  fullscreen_modes = new fullscreen_mode_rect[n > 0 ? n : 1];
  for (int32 i = 0; i < n; i++) fullscreen_modes[i] = {modes[i]->x, modes[i]->y, modes[i]->w, modes[i]->h};
  fullscreen_mode_count = n;
}

// The program thread's root: end() unwinds to here, and RESUME label unwinds to
// here to enter the main module again at its label.
static void program_thread_body(void *) {
  try {
    for (;;) {
      try {
        VXMAIN(nullptr);
        break;
      } catch (resume_unwind &) {
      }
    }
    close_program = 1;  // a main module that returns ends like SYSTEM
    end();
  } catch (program_thread_unwind &) {
  }
}

// A recursion that uses up the stack comes back here, with the stack free again.
static int program_thread_main(void *) {
  if (!stack_guard_run(program_thread_body, nullptr)) error(256);
  return 0;
}

// The program thread runs the program's SUBs and FUNCTIONs, which may recurse tens
// of thousands of levels deep. SDL creates its threads with the default attributes,
// so the stack size is made the default while the program thread is created; the
// process's own default serves when a stack of that size cannot be had. The guard
// below the stack is made wide enough that no routine's frame steps over it.
static constexpr size_t program_thread_stack = size_t(256) << 20;
static constexpr size_t program_thread_guard = size_t(1) << 20;

static SDL_Thread *program_thread_create() {
  pthread_attr_t previous, sized;
  bool changed = false;
  if (pthread_getattr_default_np(&previous) != 0) return SDL_CreateThread(program_thread_main, nullptr);
  if (pthread_attr_init(&sized) == 0) {
    changed = pthread_attr_setstacksize(&sized, program_thread_stack) == 0 &&
              pthread_attr_setguardsize(&sized, program_thread_guard) == 0 && pthread_setattr_default_np(&sized) == 0;
    pthread_attr_destroy(&sized);
  }
  SDL_Thread *thread = SDL_CreateThread(program_thread_main, nullptr);
  if (changed) {
    pthread_setattr_default_np(&previous);
    if (!thread) thread = SDL_CreateThread(program_thread_main, nullptr);
  }
  pthread_attr_destroy(&previous);
  return thread;
}

int32 runtime_main(int32 argc, char **argv) {
  fatal_error_exit = fatal_error_end;
  mouse_grab_change = mouse_grab_update;
  mouse_state_push = mouse_push_state;
  key_bar_redraw = key_bar_redraw_all;
  event_traps_init();
  launch_folder_take();
  std::string folder = module_folder();
  if (!folder.empty() && chdir(folder.c_str()) != 0) {
  }
  for (char **e = environ; e && *e; e++) environ_count++;
  screen_init();   // font tables, palettes, the image table with its reserved records
  strings_init();  // emulated memory, the string store and the permanent strings
  command_line_build(argc, argv);
  signals_install();

  // Audio starts with the first sound (the mixer's open) and TrueType with the first
  // font (font_load_ttf): a program that uses neither never opens the audio
  // device or loads their libraries. SDL's timers (a thread of their own) and its
  // CD-ROM part (a scan of the mount tables) serve nothing here: SDL_GetTicks
  // counts without them.
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    std::fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
    std::exit(100);
  }
  std::atexit(SDL_Quit);
  clock_base_take();
  bios_ticks_update();  // current before the program's first PEEK
  keyboard_init();      // lock and shift keys held at start, empty rings, port 60h 129
  if (!ime_overlay_create()) std::exit(601);
  if (InputMethod_Init() != 0) std::exit(602);
  platform_input_method.init();
  fullscreen_modes_list();
  SDL_EnableKeyRepeat(500, 30);
  key_repeat_on = 1;
  doubled_keys_keep();
  SDL_EnableUNICODE(1);
  SDL_WM_SetCaption("Untitled", "Untitled");
  mouse_init();
  x86_init();  // the register file and its tables
  argb32_format_capture();
  vxg_screen(0, 0, 0, 0, 0, 1);
  script_key_room = bios_ring_room;
  script_keyhit_waiting = keyhit_waiting;
  script_open();

  timer_thread_running = 1;
  program_thread = program_thread_create();
  if (program_thread) timer_thread = SDL_CreateThread(timer_thread_main, nullptr);
  if (!program_thread || !timer_thread) {
    std::fprintf(stderr, "Unable to create thread: %s\n", SDL_GetError());
    process_exit_now(1);
  }
  threads_started = 1;
  window_loop();
  runtime_shutdown();
}

// After a signal, the threads get a bounded time to end: a program thread blocked
// in a read of a device may never see stop_program.
static bool threads_end_within(int32 ms) {
  return threads_wait_until([] { return threads_exited == 3; }, ms);
}

// The last close of the files. An error still pending (the program ended at the
// box of an unhandled error) must not make CLOSE skip it, or held writes are lost;
// held writes that fail here make the exit code a failure.
static void files_close_at_end() {
  new_error = 0;
  sub_close(0, 0);
  if (new_error && !process_exit_code) process_exit_code = 1;
  new_error = 0;
}

void runtime_shutdown() {
  main_loop_hold = 2;  // a _DEVICES call waiting for the hold goes on, however the loop ended
  stop_program = 1;
  vxevent = 1;
  threads_wake();
  if (int32 sig = signal_caught()) {
    // The group's end is waited for, so that nothing it started (a compiler, a
    // linker that may still write) outlives this process.
    if (int32 group = shell_hidden_group_now()) shell_group_end(group);
    else if (int32 shell = shell_waited_now()) kill(shell, SIGTERM);
    if (signal_exit_hook) signal_exit_hook();
    if (!threads_end_within(2000)) {
      std::fprintf(stderr, "The program did not stop within 2 seconds of the signal; it is ended.\n");
      files_close_at_end();
      screen_write(std::getenv("ZELV_SCREEN"));
      process_exit_now(128 + sig);
    }
  }
  SDL_WaitThread(program_thread, nullptr);
  while (!threads_wait_until([] { return threads_exited == 3; }, 1000)) {
  }
  SDL_WaitThread(timer_thread, nullptr);
  lprint_shutdown();
  files_close_at_end();
  SDL_ShowCursor(SDL_DISABLE);
  if (mouse_cursor) SDL_FreeCursor(mouse_cursor);
  mouse_cursor = nullptr;
  int32 sig = signal_caught();  // taken again: a signal may have come during the shutdown
  process_exit(sig ? 128 + sig : (int32)process_exit_code);
}
