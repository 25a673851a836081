// Linux stand-ins for the host services the runtime expects: message boxes, the
// module path, the end of the program thread, the process exit, and the headless
// test seam (ZELV_SCRIPT input, ZELV_SCREEN output). Public face of runtime/platform.
#pragma once
#include <iosfwd>  // std::string declared only (runtime/program.h)
#include <vector>
#include "runtime/base/types.h"

// --- clipboard ---
// The clipboard: this process's text, or the X11 CLIPBOARD selection when a
// display is present. Line ends and bytes below 128 travel unchanged; bytes of
// 128 and up go to other programs as the characters the code-point table maps
// them to (UTF-8, or Latin-1 for STRING), and come back through the same table.
void clipboard_set(const std::string &text);
std::string clipboard_get();
// The program's 256-entry code-point table, read at each transfer; none (the
// default) passes every byte unchanged.
void clipboard_code_points(const uint16 *map);
std::string clipboard_to_utf8(const std::string &bytes);
std::string clipboard_from_utf8(const std::string &text);  // unknown characters as "?"
std::string clipboard_to_latin1(const std::string &bytes);
std::string clipboard_from_latin1(const std::string &text);

// --- message boxes ---
// The text always goes to standard error. A Yes/No box's answer comes from the
// next "box" line of ZELV_SCRIPT when a script runs, otherwise from a box in the window when
// the display code offers one, otherwise No (Yes/No boxes) or OK.
enum { BOX_OK = 0, BOX_YESNO = 4 };
enum { BOX_ANSWER_OK = 1, BOX_ANSWER_YES = 6, BOX_ANSWER_NO = 7 };
int32 message_box(const char *text, const char *caption, int32 kind);
// Debugging box with a number; returns the box's answer.
int32 showvalue(int64 value);
// Filled by the display code: a modal box drawn in the program's window, for runs
// with a display and no script; returns a BOX_ANSWER_*, or 0 when it cannot show one.
extern int32 (*message_box_window_hook)(const char *text, const char *caption, int32 kind);

// --- module path ---
std::string module_path();    // the executable, from /proc/self/exe
std::string module_folder();  // its folder, without the final "/"
// The current folder when the process started, before the runtime entered
// module_folder(); launch_folder_take() records it once, at start-up.
void launch_folder_take();
const std::string &launch_folder();

// --- process exit ---
// The normal exit: writes the ZELV_SCREEN page, then exit(code) (the registered
// quit routines run).
[[noreturn]] void process_exit(int32 code);
// At once, from any thread: flushes standard output and error, then _Exit(code).
[[noreturn]] void process_exit_now(int32 code);

// --- signals ---
// SIGTERM, SIGINT and SIGHUP are recorded (start-up installs the handlers before
// SDL starts); the window loop then shuts the program down with 128 + the signal.
void signals_install();
int32 signal_caught();  // the signal that ends the program, 0 none
// Run on the window thread when a signal ends the program, before the files close
// (the compiler removes a partial build with it).
extern void (*signal_exit_hook)();

// --- the program thread's stack ---
// Runs body(argument) on the calling thread with its stack guarded: false when
// the stack ran out (body was abandoned where it stood), true when body returned.
bool stack_guard_run(void (*body)(void *), void *argument);

// --- ZELV_SCREEN ---
// Filled by the display code: writes the display page to file ("-" standard
// output), a text page as UTF-8 lines, a graphics page as a BMP file.
extern void (*screen_write_hook)(const char *file);
void screen_write(const char *file);  // through the hook, when one is set
// The display page's text lines as screen_write writes them, "" for a graphics page.
extern std::string (*screen_text_hook)();

// --- ZELV_SCRIPT ---
// Opens the script named by ZELV_SCRIPT (start-up, before the threads); the
// thread that calls it is the window thread.
void script_open();
bool on_window_thread();
bool script_active();     // a script was given
bool script_exhausted();  // every line has been served
// No input can come any more: the dummy video driver, and no script lines left
// (or none given), so that every key wait gets a window close.
bool input_unattended();
// Window thread, once per event pass: pushes the script's due input into SDL's
// event queue, and the window close that a headless key wait gets.
void script_pump();
// Waits for a key (INPUT, INPUT$, SLEEP, END's wait) bracket themselves with these,
// so that a used-up script, or a headless run without one, delivers a window close.
void key_wait_begin();
void key_wait_end();
// The answer of the next "box" line for a box on the calling thread: 1 yes/ok,
// 0 no, -1 no script answer (the script has none left, or the program stops).
int32 script_box_answer();
// Hooks for lines that later parts serve: "type TEXT" (default: one key press
// and release per character) and "snap FILE" (default: screen_write).
extern void (*script_type_hook)(const char *text);
extern void (*script_snap_hook)(const char *file);
// The keys the program's BIOS key ring can still take (15 when empty), which
// start-up points at the keyboard's count; unset, the ring counts as empty.
extern int32 (*script_key_room)();
// The entries waiting in the program's _KEYHIT ring, which start-up points at the
// keyboard's count; unset, the script never learns that the program takes its keys there.
extern int32 (*script_keyhit_waiting)();

// --- doubled keys ---
// Makes a key pressed again at once after its release arrive twice through
// X11, where SDL took the pair for auto-repeat; false without an X11 window
// or where the server cannot tell its auto-repeat from typed keys.
bool doubled_keys_keep();

// --- window placement ---
// The program's window on the desktop through the window system (X11), when a
// display is present; each returns false when no window information exists.
struct window_rect {
  int32 x, y, w, h;
};
bool window_outer_rect(window_rect *r);   // the frame's outer rectangle on the desktop
bool window_client_rect(window_rect *r);  // the drawing area on the desktop
bool window_desktop_size(int32 *w, int32 *h);
bool window_move(int32 x, int32 y);  // the outer top-left corner to (x, y)

// --- the desktop ---
// The whole desktop and simulated input through X11 and XTest when a display is
// present; each answers false when that is not available.
// The desktop's pixels as 0xFFRRGGBB, rows from the top.
bool desktop_capture(std::vector<uint32> &pixels, int32 *width, int32 *height);
bool desktop_click(int32 x, int32 y);  // a left click at desktop pixel (x, y)
// One key press and release, with Shift and Ctrl held around it.
struct desktop_key {
  int32 key;   // a character 32..126 (its own key), or a DESKTOP_KEY_* name
  bool shift;  // printable characters add Shift where the keyboard needs it
  bool ctrl;
};
enum : int32 {
  DESKTOP_KEY_BACKSPACE = 0x100,
  DESKTOP_KEY_TAB,
  DESKTOP_KEY_ENTER,
  DESKTOP_KEY_HOME,
  DESKTOP_KEY_UP,
  DESKTOP_KEY_PAGE_UP,
  DESKTOP_KEY_LEFT,
  DESKTOP_KEY_RIGHT,
  DESKTOP_KEY_END,
  DESKTOP_KEY_DOWN,
  DESKTOP_KEY_PAGE_DOWN,
  DESKTOP_KEY_INSERT,
  DESKTOP_KEY_DELETE
};
bool desktop_type(const std::vector<desktop_key> &keys);  // into the focused window
