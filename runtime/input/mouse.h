// Mouse: the message ring that the window thread fills, the _MOUSE functions that
// programs read it with, relative mode, the pointer's visibility and the arrow
// cursor.
#pragma once
#include <atomic>
#include "runtime/base/types.h"

// One message: the pointer in window pixels, the buttons (bit 0 left, 1 middle,
// 2 right, 3 wheel up, 4 wheel down) and the movement of a motion event.
struct mouse_message {
  std::atomic<int16> x, y;
  std::atomic<int32> buttons;
  std::atomic<int16> dx, dy;
};
constexpr int32 mouse_ring_size = 65536;
extern mouse_message mouse_message_ring[mouse_ring_size];
extern std::atomic<uint32> mouse_last_written;  // the newest message
extern std::atomic<uint32> mouse_read_index;    // the current message

extern std::atomic<int32> mouse_relative_mode;
extern std::atomic<int32> mouse_grabbed_for_relative;
extern const char *const mouse_cursor_picture[37];

// Window thread: a message after the newest (a full ring loses its oldest), and
// the window's motion and button events.
void mouse_message_write(int32 x, int32 y, int32 buttons, int32 dx, int32 dy);
void mouse_event_motion(int32 x, int32 y, int32 buttons, int32 dx, int32 dy);
void mouse_event_button(int32 x, int32 y, int32 button, int32 down);
void mouse_push_state();  // after a video-mode change: the pointer as current
void mouse_grab_update();

// Start-up: message 0 holds the pointer, and the arrow cursor is made current.
void mouse_init();
struct SDL_Cursor;
SDL_Cursor *mouse_cursor_build(const char *const *picture);
extern SDL_Cursor *mouse_cursor;  // the cursor made at start-up

// Programs.
int32 func__mouseinput();
float func__mousex();
float func__mousey();
int32 func__mousebutton(int32 n);
int32 func__mousewheel();
float func__mousemovementx();
float func__mousemovementy();
void sub__mousemove(float x, float y);
void sub__mousehide();
void sub__mouseshow();

// A window pixel position as _MOUSEX/_MOUSEY report it on a page: offset is
// where the picture starts, zoom 1 or 2, size the page's width or height in
// cells (text) or pixels, cell the font's cell width or height (0 graphics).
float mouse_page_coordinate(int32 window_pos, int32 offset, int32 zoom, int32 size, int32 cell);
