// The display refresh and the window: what turns the display page into the
// window surface, the statements that steer it (_DISPLAY, _AUTODISPLAY,
// _FULLSCREEN), the window's position, icon and title, and the ZELV_SCREEN
// writer of the headless seam.
#pragma once
#include <atomic>
#include <iosfwd>  // std::string declared only (runtime/program.h)
#include "runtime/base/types.h"
#include "runtime/base/thread_flags.h"

struct SDL_Surface;
struct SDL_PixelFormat;
union SDL_Event;
struct image_record;
struct vxs;

// 0 makes the next refresh redraw the whole window.
extern std::atomic<int32> window_drawn;

// What the input shares with the refresh. The input-method overlay: 0 idle, 1
// composing (shown), 2 composition ended, 3 the key that ended it is down.
extern std::atomic<int32> ime_overlay_state;
extern SDL_Surface *ime_overlay;              // 2,048 x 32, 32-bit pixels
extern std::atomic<int32> ime_overlay_width;  // the drawn part's width
extern std::atomic<int32> alt_enter_count;    // Alt+Enter presses not yet switched
extern std::atomic<int32> mouse_cursor_by_program;
extern std::atomic<int32> mouse_motion_skip;  // motions recorded without movement

// Set by start-up from the input: the mouse's grab after a full-screen change,
// the pointer as current after a video-mode change, and the soft-key bar drawn
// anew after CLS or SCREEN. Unset, each is skipped.
extern void (*mouse_grab_change)();
extern void (*mouse_state_push)();
extern void (*key_bar_redraw)();

// Asks the refresh to stand still and waits until it holds (or the program stops).
void display_hold_take();

// Start-up of the screen subsystem: font tables and glyphs, palettes, the image
// table with its reserved records, and the permanent print state.
void screen_init();

// Full-screen video modes the display offers, listed at start-up.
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

// State of the refresh. The window exists from the first refresh on.
extern uint32 refresh_count;
extern SDL_Surface *video_surface;
extern int32 video_width, video_height;
extern int32 video_swap;  // 1: the surface's channel order differs, draw into a buffer
extern int32 picture_offset_x, picture_offset_y;
extern int32 zoom_x, zoom_y;
// The largest window in pixels, as SDL 1.2 can make it: 32-bit rows of at most
// 65,535 bytes, rows that a 16-bit signed coordinate reaches, and so below
// 2 GiB of pixels.
const int32 VIDEO_MAX_WIDTH = 16383, VIDEO_MAX_HEIGHT = 32767;

// One refresh: the display page into the window.
void display_refresh();
void sub__autodisplay();
void sub__display();
// choice 0 no keyword, 1 _OFF, 2 _STRETCH, 3 _SQUAREPIXELS.
void sub__fullscreen(int32 choice);
int32 func__fullscreen();

// Picture size of an image in window pixels (cells times the font's size on a
// text page).
void picture_size(const image_record *im, int32 &width, int32 &height);
// The 32-bit colour a paletted page shows for a pixel value; SCREEN 10 in the
// given blink phase.
uint32 page_colour(const image_record *im, uint32 value, int32 phase);

// Window position, icon and title.
int32 func__screenx();
int32 func__screeny();
void sub__screenmove(int32 x, int32 y, int32 mask);  // mask 1 _MIDDLE, 2 x and y
void sub__icon(int32 image);
extern SDL_Surface *icon_surface;  // the window icon, made at the first _ICON
void sub__title(vxs *text);

// The message box drawn in the window (the platform's message_box_window_hook):
// while it shows, every refresh presents it over the page, and the window thread
// hands it the keys and mouse buttons.
int32 window_message_box(const char *text, const char *caption, int32 kind);
bool message_box_showing();
void message_box_draw(SDL_Surface *s);       // in the refresh, over the page
bool message_box_event(const SDL_Event *e);  // window thread: true when the box took it

// ZELV_SCREEN: the display page to file ("-" standard output), a text page as
// UTF-8 lines with trailing blanks trimmed, a graphics page as a BMP file.
void screen_page_write(const char *file);
// The display page's text as screen_page_write writes it; "" for a graphics
// page or while pages are replaced.
std::string screen_page_text();
// A graphics record as a 24-bit BMP file, rows from the bottom.
std::string graphics_page_bmp(const image_record *im);
