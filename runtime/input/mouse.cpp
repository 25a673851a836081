// The mouse: the message ring that the window thread writes and programs step
// through with _MOUSEINPUT, the position and button functions, relative mode,
// _MOUSEMOVE, _MOUSEHIDE/_MOUSESHOW and the arrow cursor built at start-up.
//
// The window thread writes messages and the last-written index; the program
// thread moves the read index, which the window thread also pushes on when the
// ring is full. Fields are atomics, so a reader overtaken by the ring reads a
// newer message's values, never torn ones.
#include <SDL/SDL.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "runtime/input/mouse.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/events.h"
#include "runtime/screen/screen.h"

// Event handlers turn mouse events into snapshots of pointer, buttons and movement, and the
// reading functions look at whichever snapshot the read index names. Equal indexes mean that
// nothing newer has arrived, not that there is nothing to read, so mouse_init has to fill slot 0
// before a program asks. Button events build on the newest snapshot, while readers see the current
// one, which may be far behind. Positions are kept in window pixels and converted to page
// coordinates when read, so they follow the offset and zoom in force at that moment.
mouse_message mouse_message_ring[mouse_ring_size];
std::atomic<uint32> mouse_last_written{0};
std::atomic<uint32> mouse_read_index{0};
std::atomic<int32> mouse_relative_mode{0};
std::atomic<int32> mouse_grabbed_for_relative{0};
SDL_Cursor *mouse_cursor = nullptr;

namespace {
// Masking replaces a modulo only because the ring size is a power of two: with 65536 slots, index
// 65535 + 1 wraps to 0.
constexpr uint32 ring_mask = mouse_ring_size - 1;

mouse_message &current() { return mouse_message_ring[mouse_read_index.load(std::memory_order_acquire) & ring_mask]; }
}  // namespace

// --- window thread ---

void mouse_message_write(int32 x, int32 y, int32 buttons, int32 dx, int32 dy) {
  uint32 next = (mouse_last_written.load(std::memory_order_relaxed) + 1) & ring_mask;
  uint32 r = mouse_read_index.load(std::memory_order_acquire);
  // The ring is full when the next slot is the current message, so the reader is moved on before
  // that slot is overwritten. If the exchange fails, the program thread has just advanced by
  // itself and no push is needed.
  if (next == r) mouse_read_index.compare_exchange_strong(r, (r + 1) & ring_mask, std::memory_order_acq_rel);
  mouse_message &m = mouse_message_ring[next];
  m.x.store((int16)x, std::memory_order_relaxed);
  m.y.store((int16)y, std::memory_order_relaxed);
  m.buttons.store(buttons, std::memory_order_relaxed);
  m.dx.store((int16)dx, std::memory_order_relaxed);
  m.dy.store((int16)dy, std::memory_order_relaxed);
  // Publishing the index last, with release order, makes the field values above visible to a
  // reader that acquires this index.
  mouse_last_written.store(next, std::memory_order_release);
}

static int32 newest_buttons() { return mouse_message_ring[mouse_last_written.load() & ring_mask].buttons.load(); }

// A motion gives two messages: the movement, then the same place standing still.
void mouse_event_motion(int32 x, int32 y, int32 buttons, int32 dx, int32 dy) {
  // Skipped motions still report the new position; only their movement is dropped.
  if (mouse_motion_skip > 0) {
    mouse_motion_skip--;
    dx = dy = 0;
  }
  mouse_message_write(x, y, buttons, dx, dy);
  // Without this second message, a program that has drained the ring would go on reading the last
  // movement from the current message.
  mouse_message_write(x, y, buttons, 0, 0);
}

void mouse_event_button(int32 x, int32 y, int32 button, int32 down) {
  if (button < 1 || button > 32) return;
  int32 bit = (int32)(1u << (button - 1));
  // The new state is the newest state with one bit changed, so other held buttons survive. With
  // left held (1), pressing button 3 gives 1 | 4 = 5, and releasing left then gives 4.
  int32 b = newest_buttons();
  mouse_message_write(x, y, down ? (b | bit) : (b & ~bit), 0, 0);
}

void mouse_push_state() {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  mouse_message_write(x, y, newest_buttons(), 0, 0);
  // Jumping to the newest message discards the unread ones before it.
  mouse_read_index.store(mouse_last_written.load());
}

void mouse_grab_update() {
  if (fullscreen_mode == 0) {
    if (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) SDL_ShowCursor(SDL_DISABLE);
    if (SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_OFF) SDL_WM_GrabInput(SDL_GRAB_ON);
    // Remembers that relative mode wants the grab, so that the branch below releases it once when
    // the mode changes, and leaves other grabs alone.
    mouse_grabbed_for_relative = 1;
  } else if (mouse_grabbed_for_relative == 1) {
    mouse_grabbed_for_relative = 0;
    if (SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON) SDL_WM_GrabInput(SDL_GRAB_OFF);
  }
}

// --- program thread ---

int32 func__mouseinput() {
  for (;;) {
    uint32 r = mouse_read_index.load(std::memory_order_acquire);
    if (r == mouse_last_written.load(std::memory_order_acquire)) return 0;
    // The window thread may push the read index between the load and this step. The exchange then
    // fails and the loop starts again from the new index, where a plain store could move it
    // backwards.
    if (mouse_read_index.compare_exchange_weak(r, (r + 1) & ring_mask, std::memory_order_acq_rel)) return -1;
  }
}

float mouse_page_coordinate(int32 window_pos, int32 offset, int32 zoom, int32 size, int32 cell) {
  int32 p = window_pos - offset;
  if (p < 0) p = 0;
  if (zoom > 0) p /= zoom;
  int32 limit = cell ? size * cell : size;
  // Positions past the picture count as its last pixel: 80 cells of 8 pixels give a limit of 640,
  // so p is at most 639.
  if (p >= limit) p = limit - 1;
  if (!cell) return (float)p;
  int32 c = p / cell + 1;
  // The result is fractional, with whole numbers at cell centres. In 8-pixel cells, p = 20 gives
  // 20 / 8 + 0.5 = 3.0, the middle of cell 3.
  float f = (float)p / (float)cell + 0.5f;
  float r = std::nearbyint(f);
  // A program that rounds the result must get cell c. At p = 16 with 8-pixel cells, f is 2.5,
  // which rounds to the even 2 although c is 3, so it becomes 2.501.
  if (r > (float)c) f -= 0.001f;
  if (r < (float)c) f += 0.001f;
  return f;
}

// The current message's position on the display page, across or down.
static float mouse_position(bool down) {
  image_record *im = display_image.rec;
  mouse_message &m = current();
  int32 at = (down ? m.y : m.x).load(std::memory_order_relaxed);
  // With no display image there is no page to convert to, and the window position is returned as
  // it is.
  if (!im) return (float)at;
  int32 cell = !im->is_text ? 0 : down ? font_height[im->font_number] : font_width[im->font_number];
  return down ? mouse_page_coordinate(at, picture_offset_y, zoom_y, im->image_height, cell)
              : mouse_page_coordinate(at, picture_offset_x, zoom_x, im->image_width, cell);
}

float func__mousex() { return mouse_position(false); }
float func__mousey() { return mouse_position(true); }

int32 func__mousebutton(int32 n) {
  if (n < 1) {
    error(5);
    return 0;
  }
  static const int32 bit[4] = {0, 1, 4, 2};  // left, right, middle
  // Numbers above 3 read as not pressed, while those below 1 raise an error.
  if (n > 3) return 0;
  return current().buttons.load(std::memory_order_relaxed) & bit[n] ? -1 : 0;
}

int32 func__mousewheel() {
  // The wheel arrives as buttons 4 and 5, whose bits are 8 and 16; the release message clears the
  // bit again. Both bits together count as no movement.
  int32 b = current().buttons.load(std::memory_order_relaxed) & 24;
  if (b == 8) return -1;
  if (b == 16) return 1;
  return 0;
}

float func__mousemovementx() {
  // Asking for movement is what switches relative mode on; the grab is brought up to date before
  // the current message is read.
  mouse_relative_mode = 1;
  mouse_grab_update();
  return current().dx.load(std::memory_order_relaxed);
}

float func__mousemovementy() {
  mouse_relative_mode = 1;
  mouse_grab_update();
  return current().dy.load(std::memory_order_relaxed);
}

void sub__mousemove(float x, float y) {
  image_record *im = display_image.rec;
  if (!im) return;
  int32 px, py;
  if (im->is_text) {
    int32 fw = font_width[im->font_number], fh = font_height[im->font_number];
    int32 cols = im->image_width, rows = im->image_height;
    // Cell n covers n - 0.5 to n + 0.5, so 80 columns accept 0.5 to 80.5.
    if (x < 0.5f || y < 0.5f || x > cols + 0.5f || y > rows + 0.5f) {
      error(5);
      return;
    }
    // Inverse of the cell formula in mouse_page_coordinate: with 8-pixel cells, x = 3 gives 8 *
    // 2.5 = 20. The upper edge, 80.5, gives 640 and is clamped to 639 below.
    px = (int32)std::nearbyint(fw * (x - 0.5f));
    py = (int32)std::nearbyint(fh * (y - 0.5f));
    if (px < 0) px = 0;
    if (py < 0) py = 0;
    if (px > fw * cols - 1) px = fw * cols - 1;
    if (py > fh * rows - 1) py = fh * rows - 1;
  } else {
    float rx = std::nearbyint(x), ry = std::nearbyint(y);
    // The ranges are tested in negated form so that a NaN, which fails every comparison, is
    // refused too.
    if (!(rx >= 0 && rx <= im->image_width - 1) || !(ry >= 0 && ry <= im->image_height - 1)) {
      error(5);
      return;
    }
    px = (int32)rx;
    py = (int32)ry;
  }
  SDL_WarpMouse((uint16)(px * zoom_x + picture_offset_x), (uint16)(py * zoom_y + picture_offset_y));
}

// Warping to where the pointer already is around the change keeps SDL's idea
// of its position current.
static void mouse_visibility(int32 show) {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  SDL_WarpMouse((uint16)x, (uint16)y);
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  SDL_WarpMouse((uint16)x, (uint16)y);
}

void sub__mousehide() {
  mouse_cursor_by_program = 1;
  mouse_visibility(0);
}

void sub__mouseshow() {
  // Showing the pointer also ends relative mode, and the grab is released whoever took it.
  mouse_relative_mode = 0;
  mouse_cursor_by_program = 1;
  if (SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON) SDL_WM_GrabInput(SDL_GRAB_OFF);
  mouse_visibility(1);
}

// --- the arrow cursor ---

const char *const mouse_cursor_picture[37] = {
    "    32    32        3            1",
    "X c #000000",
    ". c #ffffff",
    "  c None",
    "X                               ",
    "XX                              ",
    "X.X                             ",
    "X..X                            ",
    "X...X                           ",
    "X....X                          ",
    "X.....X                         ",
    "X......X                        ",
    "X.......X                       ",
    "X........X                      ",
    "X.........X                     ",
    "X......XXXXX                    ",
    "X...X..X                        ",
    "X..XX..X                        ",
    "X.X  X..X                       ",
    "XX   X..X                       ",
    "X     X..X                      ",
    "      X..X                      ",
    "       X..X                     ",
    "       X..X                     ",
    "        XX                      ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "0,0",
};

// Strings 0 to 3 of the picture are its header and are not parsed, so the picture must be 32 by 32
// and use 'X' and '.' for black and white. Strings 4 to 35 are the pixel rows, and string 36 is
// the hot spot.
SDL_Cursor *mouse_cursor_build(const char *const *picture) {
  uint8 data[4 * 32] = {0}, mask[4 * 32] = {0};
  for (int32 row = 0; row < 32; row++) {
    const char *line = picture[4 + row];
    for (int32 col = 0; col < 32 && line[col]; col++) {
      // Pixels are packed eight to a byte, leftmost in the high bit: column 10 lands in the row's
      // second byte as 0x80 >> 2 = 0x20.
      uint8 bit = (uint8)(0x80 >> (col & 7));
      int32 i = row * 4 + col / 8;
      // SDL draws data 1 with mask 1 as black, data 0 with mask 1 as white, and leaves pixels with
      // both bits 0 transparent.
      if (line[col] == 'X') data[i] |= bit, mask[i] |= bit;
      else if (line[col] == '.') mask[i] |= bit;
    }
  }
  int hot_x = 0, hot_y = 0;
  std::sscanf(picture[36], "%d,%d", &hot_x, &hot_y);
  return SDL_CreateCursor(data, mask, 32, 32, hot_x, hot_y);
}

void mouse_init() {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  mouse_message &m = mouse_message_ring[0];
  m.x = (int16)x, m.y = (int16)y;
  m.buttons = 0, m.dx = 0, m.dy = 0;
  mouse_last_written = 0;
  mouse_read_index = 0;
  mouse_cursor = mouse_cursor_build(mouse_cursor_picture);
  // If the cursor could not be created, SDL's present one stays in use.
  if (mouse_cursor) SDL_SetCursor(mouse_cursor);
}
