// The display refresh: turns the display page into the window surface. It opens
// and resizes the window, chooses the full-screen size, and draws text pages
// cell by cell (only changed cells, the blinking ones and the cursor cell),
// paletted pages when their pixels or palette changed, and 32-bit pages always.
//
// It runs on the window thread while automatic refresh is on, else on the
// program thread (_DISPLAY, _FULLSCREEN); the two never overlap. It reads the
// display record without a lock; SCREEN and WIDTH hold it while they replace
// pages (display_hold).
#include <SDL/SDL.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

// One call of display_refresh answers a pending hold, settles the full-screen state, opens a
// fitting video mode, draws the page and presents it. The drawing functions write through
// video_pixels, which points at the surface or at video_swap_buffer, and compare the page with the
// shown_ copies to skip work. Setting window_drawn to 0 makes those copies count for nothing. The
// statements leave a request in a shared flag and wait for the refresh to reset it, or run the
// refresh themselves when the automatic one is off.
std::atomic<int32> window_drawn{0};
uint32 refresh_count = 0;
SDL_Surface *video_surface = nullptr;
int32 video_width = 0, video_height = 0;
int32 video_swap = 0;
int32 picture_offset_x = 0, picture_offset_y = 0;
int32 zoom_x = 1, zoom_y = 1;
std::atomic<int32> ime_overlay_state{0};
SDL_Surface *ime_overlay = nullptr;
std::atomic<int32> ime_overlay_width{0};
std::atomic<int32> alt_enter_count{0};
std::atomic<int32> mouse_cursor_by_program{0};
std::atomic<int32> mouse_motion_skip{1};
void (*mouse_grab_change)() = nullptr;
void (*mouse_state_push)() = nullptr;
void (*key_bar_redraw)() = nullptr;

namespace {

// Holds 0xRRGGBB pixels, video_width to a row, when the surface's own layout differs; present
// converts them.
std::vector<uint32> video_swap_buffer;
// Set again in each refresh that draws, after the surface is locked, because it may point into
// that surface.
uint32 *video_pixels = nullptr;
int32 video_stride = 0;  // u32 per row of video_pixels
// Makes video_mode_update reopen the mode even though the size is unchanged, as when only the
// full-screen state differs.
bool video_forced = false;

// What the window showed after the last drawing; trusted only while window_drawn is 1.
std::vector<uint16> shown_cells;
std::vector<uint8> shown_marks;
uint32 shown_text_palette[256];
int32 shown_cursor_x = -1, shown_cursor_y = -1;
int32 shown_blink_phase = 0, shown_cursor_phase = 0;
std::vector<uint8> shown_pixels;
uint32 shown_palette[256];

// Clipping is needed because a cell may reach past the edge of a window cut to the largest size.
inline void put(int32 x, int32 y, uint32 colour) {
  if (x >= 0 && y >= 0 && x < video_width && y < video_height) video_pixels[(size_t)y * video_stride + x] = colour;
}

// Rows [first, first + count) of a cell that the cursor covers; count 0 for none.
void cursor_rows(int32 s, int32 e, int32 fh, int32 &first, int32 &count) {
  // In a 16-row cell the low cursor shapes end at row 14, not 15: start 6 and stop 7 cover rows 13
  // and 14.
  int32 bottom = fh - 1 == 15 ? 14 : fh - 1;
  // A start below the cell gives no rows, and a run past the last row is cut short.
  auto from_row = [&](int32 t, int32 n) { first = t, count = t >= fh ? 0 : (t + n > fh ? fh - t : n); };
  auto to_bottom = [&](int32 t) { from_row(t, fh - t); };
  auto from_bottom = [&](int32 n) {
    first = bottom - n + 1, count = n;
    // A shape taller than the cell loses its upper rows.
    if (first < 0) count += first, first = 0;
  };
  count = 0;
  if (e == 0) {
    if (s == 0) from_row(0, 1);
  } else if (e < s) {
    // With stop above start the cursor runs from the stop line down to the cell's last row.
    to_bottom(e);
  } else if (e == s) {
    // A single line at 4 or lower is placed from the bottom, so 7 to 7 fits any font height.
    if (s <= 3) from_row(s, 1);
    else from_bottom(1);
  } else if (s >= 3) {
    if (e - s == 1) from_bottom(2);
    else if (e - s == 2) from_bottom(3);
    else first = fh - fh / 2, count = fh / 2;
  } else if (s <= 1) {
    if (e <= 3) from_row(s, e - s + 1);
    else to_bottom(s);
  } else {  // s == 2
    if (e == 3) from_row(2, 2);
    else if (e == 4) from_bottom(3);
    else to_bottom(2);
  }
}

// Ink of one glyph pixel of character c in font f (column and row in the cell).
struct glyph_source {
  int32 font;
  // Owned by this struct and freed by the next load or the destructor; bitmap only points into the
  // built-in tables.
  SDL_Surface *rendered = nullptr;
  const uint8 *bitmap = nullptr;
  bool doubled = false;

  // A marked cell takes its code page 437 glyph whatever _MAPUNICODE maps; the
  // built-in glyphs are that page's already.
  void load(uint8 c, bool marked) {
    if (rendered) ttf_glyph_free(rendered), rendered = nullptr;
    bitmap = nullptr;
    // Fonts 9, 15 and 17 are 8, 14 and 16 with each column shown twice, so ink halves x.
    doubled = font == 9 || font == 15 || font == 17;
    int32 base = doubled ? font - 1 : font;
    if (base == 8) bitmap = font8_glyphs + c * 64;
    else if (base == 16) bitmap = font16_glyphs + c * 128;
    else if (base == 14) bitmap = font16_glyphs + c * 128 + 8;
    else if (font >= 32 && marked) rendered = ttf_code_point_render(font, cp437_code_points[c]);
    else if (font >= 32) rendered = ttf_glyph_render(font, c, false);
  }
  bool ink(int32 x, int32 y) const {
    if (bitmap) return bitmap[y * 8 + (doubled ? x / 2 : x)] != 0;
    // Row 0 of a rendered glyph is never shown: cell row 0 takes surface row 1. Anything outside
    // the surface is background.
    if (!rendered || y + 1 >= rendered->h || x >= rendered->w) return false;
    return ((const uint8 *)rendered->pixels)[(y + 1) * rendered->pitch + x] != 0;
  }
  ~glyph_source() {
    if (rendered) ttf_glyph_free(rendered);
  }
};

// A text page; true when a cell was redrawn.
bool draw_text_page(image_record *im) {
  int32 font = im->font_number, fw = font_width[font], fh = font_height[font];
  int32 columns = im->image_width, rows = im->image_height;
  size_t cells_count = (size_t)columns * rows;
  const uint16 *cells = (const uint16 *)im->image_data;
  const uint8 *marks = im->cell_marks;
  const uint32 *pal = im->image_palette;
  if (shown_cells.size() != cells_count) shown_cells.resize(cells_count), shown_marks.assign(cells_count, 0);
  // A palette change may alter any cell, so it makes every cell count as changed.
  bool valid = window_drawn == 1 && memcmp(pal, shown_text_palette, sizeof shown_text_palette) == 0;
  if (!valid) memcpy(shown_text_palette, pal, sizeof shown_text_palette);
  int32 cx = im->cursor_column - 1, cy = im->cursor_row - 1;
  // The cursor phase flips every 4 refreshes and the blink phase every 8.
  int32 cursor_phase = (refresh_count & 4) ? 1 : 0, blink_phase = (refresh_count & 8) ? 1 : 0;
  bool cursor_moved = cx != shown_cursor_x || cy != shown_cursor_y;
  int32 cursor_first = 0, cursor_count = 0;
  cursor_rows(im->cursor_start_line, im->cursor_stop_line, fh, cursor_first, cursor_count);
  glyph_source glyph{font};
  bool drawn = false;
  for (int32 y = 0; y < rows; y++)
    for (int32 x = 0; x < columns; x++) {
      int32 left = picture_offset_x + x * fw, top = picture_offset_y + y * fh;
      if (left >= video_width || top >= video_height) continue;  // beyond the largest window
      size_t i = (size_t)y * columns + x;
      uint16 cell = cells[i];
      uint8 c = cell & 255, a = cell >> 8, mark = marks ? marks[i] : 0;
      bool is_cursor = x == cx && y == cy;
      // A cell is skipped only if its code, attribute and mark are unchanged, it has no blink bit
      // or the blink phase held, it is not the cursor cell in a new cursor phase, and the cursor
      // has not just left it. The last test wipes the old cursor away.
      if (valid && cell == shown_cells[i] && mark == shown_marks[i] && (blink_phase == shown_blink_phase || a < 128) &&
          (cursor_phase == shown_cursor_phase || !is_cursor) &&
          !(cursor_moved && x == shown_cursor_x && y == shown_cursor_y))
        continue;
      shown_cells[i] = cell;
      shown_marks[i] = mark;
      drawn = true;
      int32 fore = a & 15, back = (a >> 4) & 7;
      // Blinking text is hidden by drawing it in its background colour.
      if ((a & 128) && blink_phase) fore = back;
      uint32 fc = pal[fore], bc = pal[back];
      glyph.load(c, mark != 0);
      for (int32 gy = 0; gy < fh; gy++)
        for (int32 gx = 0; gx < fw; gx++) put(left + gx, top + gy, glyph.ink(gx, gy) ? fc : bc);
      // The cursor uses the attribute's foreground rather than fore, so it stays visible while the
      // character under it is blinked out.
      if (is_cursor && im->cursor_visible == 1 && cursor_phase)
        for (int32 gy = cursor_first; gy < cursor_first + cursor_count; gy++)
          for (int32 gx = 0; gx < fw; gx++) put(left + gx, top + gy, pal[a & 15]);
    }
  shown_blink_phase = blink_phase;
  shown_cursor_phase = cursor_phase;
  shown_cursor_x = cx, shown_cursor_y = cy;
  window_drawn = 1;
  return drawn;
}

// Writes one row of picture values at the picture offset, zoomed.
template <typename Colour> void draw_rows(int32 w, int32 h, Colour colour) {
  // Each picture pixel becomes a block of zoom_x by zoom_y: with zoom 2 and offset 64, column 10
  // fills window columns 84 and 85. Parts outside the window are dropped.
  for (int32 y = 0; y < h; y++)
    for (int32 zy = 0; zy < zoom_y; zy++) {
      int32 wy = picture_offset_y + y * zoom_y + zy;
      if (wy < 0 || wy >= video_height) continue;
      uint32 *row = video_pixels + (size_t)wy * video_stride;
      for (int32 x = 0; x < w; x++) {
        uint32 c = colour(y, x);
        for (int32 zx = 0; zx < zoom_x; zx++) {
          int32 wx = picture_offset_x + x * zoom_x + zx;
          if (wx >= 0 && wx < video_width) row[wx] = c;
        }
      }
    }
}

void draw_32bit_page(image_record *im) {
  const uint32 *px = (const uint32 *)im->image_data;
  int32 w = im->image_width;
  draw_rows(w, im->image_height, [&](int32 y, int32 x) { return px[(size_t)y * w + x]; });
}

// A paletted page; true when it was redrawn.
bool draw_paletted_page(image_record *im) {
  uint32 *pal = im->image_palette;
  if (im->screen_mode == 10) {
    // The phase changes every 512 milliseconds. The rewritten entries then differ from
    // shown_palette, and that is what triggers the redraw.
    int32 phase = (SDL_GetTicks() >> 9) & 1;
    for (int32 i = 0; i < 4; i++) pal[i] = screen10_levels[phase][pal[i + 4] <= 8 ? pal[i + 4] : 0];
  }
  int32 colours = 1 << im->pixel_bits;
  size_t count = (size_t)im->image_width * im->image_height;
  bool same = shown_pixels.size() == count;
  if (!same) shown_pixels.resize(count);
  // The size test comes first, so the comparison cannot run past the end of the copy.
  same = same && window_drawn == 1 && memcmp(shown_pixels.data(), im->image_data, count) == 0 &&
         memcmp(shown_palette, pal, colours * sizeof(uint32)) == 0;
  if (same) return false;
  // Drawing is done from the copy, since the program may write pixels meanwhile; such a write then
  // differs from the copy and is picked up by the next refresh.
  memcpy(shown_pixels.data(), im->image_data, count);
  memcpy(shown_palette, pal, colours * sizeof(uint32));
  const uint8 *px = shown_pixels.data();
  int32 w = im->image_width;
  uint32 mask = (uint32)colours - 1;
  draw_rows(w, im->image_height, [&](int32 y, int32 x) { return shown_palette[px[(size_t)y * w + x] & mask]; });
  return true;
}

// Full-screen sizes: the best one and the best with 4:3 pixels (-1 for none).
void fullscreen_choice(int32 pw, int32 ph, int32 &best, int32 &best_square) {
  // Small pictures are judged at double size, as display_refresh will show them: 320 x 200 counts
  // as 640 x 400.
  if (pw <= 512 && ph <= 384) pw *= 2, ph *= 2;
  best = best_square = -1;
  int64 best_waste = 0, square_waste = 0;
  for (int32 i = 0; i < fullscreen_mode_count; i++) {
    int32 w = fullscreen_modes[i].w, h = fullscreen_modes[i].h;
    if (w < 640 || w < pw || h < ph) continue;
    // Waste is unused columns plus unused rows: 640 x 400 wastes 80 on 640 x 480 but 360 on 800 x
    // 600. Among equals the later mode wins.
    int64 waste = (int64)(w - pw) + (h - ph);
    if (best < 0 || waste <= best_waste) best = i, best_waste = waste;
    if (w / 4 == h / 3 && (best_square < 0 || waste <= square_waste)) best_square = i, square_waste = waste;
  }
}

// Only records the new state; the mode itself is opened later in the same refresh by
// video_mode_update.
void go_fullscreen(int32 mode) {
  fullscreen_mode = mode;
  if (mode && mouse_grab_change) mouse_grab_change();
  video_forced = true;
  window_drawn = 0;
  if (!mouse_cursor_by_program) SDL_ShowCursor(mode ? SDL_DISABLE : SDL_ENABLE);
}

void fullscreen_switch(int32 best, int32 best_square) {
  int32 request = fullscreen_request;
  if (request < 0 || request > 2) {
    request = -1;
    // Alt+Enter presses wait while a statement's request is served, then one is used per refresh,
    // going from 0 to 1 to 2 and back to 0.
    if (alt_enter_count > 0) {
      alt_enter_count--;
      request = fullscreen_mode == 0 ? 1 : fullscreen_mode == 1 ? 2 : 0;
    }
  }
  if (request == 0) go_fullscreen(0);
  else if (request == 1 && best >= 0) go_fullscreen(1);
  else if (request == 2) go_fullscreen(best_square >= 0 && best_square != best ? 2 : 0);
  // Reset last: fullscreen_ask wakes on -1 and its caller then reads fullscreen_mode.
  fullscreen_request = -1;
}

// Opens the video mode when the size or the full-screen state changed; false
// when there is no surface to draw on.
bool video_mode_update(int32 w, int32 h) {
  if (video_surface && !video_forced && w == video_width && h == video_height) return true;
  video_forced = false;
  // Changing the mode can bring mouse motions nobody made, so the skip count is high during the
  // change and drops to 4 after it.
  mouse_motion_skip = 65536;
  SDL_Surface *s = SDL_SetVideoMode(w, h, 32, fullscreen_mode ? SDL_FULLSCREEN : 0);
  if (!s && fullscreen_mode) {  // no such full-screen mode: back to the window
    fullscreen_mode = 0;
    s = SDL_SetVideoMode(w, h, 32, 0);
  }
  if (mouse_state_push) mouse_state_push();
  mouse_motion_skip = 4;
  if (!s) {
    // With no surface kept, the next refresh tries to open the mode again.
    video_surface = nullptr;
    video_width = video_height = 0;
    return false;
  }
  video_surface = s;
  video_width = w, video_height = h;
  // A new surface holds none of the old picture, so everything must be drawn again.
  window_drawn = 0;
  const SDL_PixelFormat *f = s->format;
  video_swap = !(f->BytesPerPixel == 4 && f->Bmask == 0xFF && f->Gmask == 0xFF00 && f->Rmask == 0xFF0000);
  if (video_swap) video_swap_buffer.assign((size_t)w * h, 0);
  else video_swap_buffer.clear();
  return true;
}

// The byte of a surface pixel that a channel mask selects.
int32 mask_byte(uint32 mask) { return mask == 0xFF ? 0 : mask == 0xFF00 ? 1 : mask == 0xFF0000 ? 2 : 3; }

void present() {
  SDL_Surface *s = video_surface;
  if (video_swap) {
    const SDL_PixelFormat *f = s->format;
    int32 bb = mask_byte(f->Bmask), gb = mask_byte(f->Gmask), rb = mask_byte(f->Rmask);
    int32 bpp = f->BytesPerPixel;
    for (int32 y = 0; y < video_height; y++) {
      uint8 *row = (uint8 *)s->pixels + (size_t)y * s->pitch;
      const uint32 *src = video_swap_buffer.data() + (size_t)y * video_width;
      for (int32 x = 0; x < video_width; x++) {
        uint8 *p = row + x * bpp;
        uint32 c = src[x];
        // A channel whose byte lies beyond the pixel size is left out, so a narrow pixel never
        // spills into the next one.
        if (bb < bpp) p[bb] = (uint8)c;
        if (gb < bpp) p[gb] = (uint8)(c >> 8);
        if (rb < bpp) p[rb] = (uint8)(c >> 16);
      }
    }
  }
  // The input-method composition stands in the window's top-right corner.
  if (ime_overlay_state == 1 && ime_overlay) {
    int32 w = ime_overlay_width;
    SDL_Rect from, to;
    from.x = from.y = 0, from.w = (Uint16)std::min(std::max(w, 0), 2048), from.h = 32;
    to.x = (Sint16)(s->w - from.w), to.y = 0, to.w = to.h = 0;
    SDL_BlitSurface(ime_overlay, &from, s, &to);
  }
  // Drawn after the composition, so the box lies on top of it.
  if (message_box_showing()) message_box_draw(s);
  SDL_UpdateRect(s, 0, 0, 0, 0);
}

// Every way out of display_refresh passes here, so threads waiting for a hold or for _DISPLAY are
// answered even when nothing could be drawn.
void refresh_end() {
  if (display_hold == 1) {
    display_hold = 2;
    threads_wake();
  }
  int32 off_asked = -1;
  // Only -1 becomes 0; a plain store could overwrite a 1 that _AUTODISPLAY has just set.
  if (auto_refresh.compare_exchange_strong(off_asked, 0)) threads_wake();
}

}  // namespace

// For example 80 x 25 cells of an 8 x 16 font make 640 x 400.
void picture_size(const image_record *im, int32 &width, int32 &height) {
  if (im->is_text) {
    width = im->image_width * font_width[im->font_number];
    height = im->image_height * font_height[im->font_number];
  } else {
    width = im->image_width, height = im->image_height;
  }
}

// Looks mode 10's level up from entries 4 to 7, so it does not depend on the phase last drawn into
// entries 0 to 3. The phase must be 0 or 1.
uint32 page_colour(const image_record *im, uint32 value, int32 phase) {
  const uint32 *pal = im->image_palette;
  value &= im->pixel_mask;
  if (im->screen_mode == 10 && value < 4) return screen10_levels[phase][pal[value + 4] <= 8 ? pal[value + 4] : 0];
  return pal[value];
}

void display_refresh() {
  refresh_count++;
  // Answered before the page is looked at, because the holder may replace pages as soon as it sees
  // 2.
  if (display_hold == 1) {
    display_hold = 2;
    threads_wake();
  }
  image_record *im = display_image.rec;
  if (display_hold != 0 || !display_image.index || !im || !im->image_in_use || !im->image_data) {
    refresh_end();
    return;
  }
  int32 pw, ph;
  picture_size(im, pw, ph);
  int32 best, best_square;
  fullscreen_choice(pw, ph, best, best_square);
  // Must come before the size is worked out, which depends on fullscreen_mode.
  fullscreen_switch(best, best_square);

  picture_offset_x = picture_offset_y = 0;
  zoom_x = zoom_y = 1;
  int32 vw = pw, vh = ph;
  if (fullscreen_mode) {
    int32 chosen = fullscreen_mode == 2 ? best_square : best;
    if (chosen < 0) chosen = best;
    if (pw <= 512 && ph <= 384) pw *= 2, ph *= 2, zoom_x = zoom_y = 2;
    if (chosen >= 0) vw = fullscreen_modes[chosen].w, vh = fullscreen_modes[chosen].h;
    else vw = pw, vh = ph;
    // The picture is centred: 320 x 200 doubled to 640 x 400 in a 640 x 480 mode starts at row 40.
    picture_offset_x = (vw - pw) / 2;
    picture_offset_y = (vh - ph) / 2;
  }
  if (im->is_text) zoom_x = zoom_y = 1;
  // A picture larger than SDL 1.2 can make a window shows its top-left part.
  vw = std::min(vw, VIDEO_MAX_WIDTH), vh = std::min(vh, VIDEO_MAX_HEIGHT);
  if (vw < 1 || vh < 1 || !video_mode_update(vw, vh)) {
    refresh_end();
    return;
  }
  SDL_Surface *s = video_surface;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) < 0) {
    refresh_end();
    return;
  }
  // The stride counts pixels, while the surface's pitch counts bytes and may include padding.
  if (video_swap) video_pixels = video_swap_buffer.data(), video_stride = video_width;
  else video_pixels = (uint32 *)s->pixels, video_stride = s->pitch / 4;
  // The drawing functions touch only the picture, so the borders around it must be blacked out
  // here.
  if (window_drawn == 0) {
    if (video_swap) std::fill(video_swap_buffer.begin(), video_swap_buffer.end(), 0u);
    for (int32 y = 0; y < video_height; y++) memset((uint8 *)s->pixels + (size_t)y * s->pitch, 0, (size_t)s->pitch);
  }
  bool show;
  if (im->is_text) show = draw_text_page(im);
  else if (im->pixel_bytes == 4) draw_32bit_page(im), show = true;
  else show = draw_paletted_page(im);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  // While the overlay shows, every refresh presents, and the next one redraws what it covered.
  bool overlay = (ime_overlay_state == 1 && ime_overlay) || message_box_showing();
  if (show || overlay) {
    present();
    window_drawn = overlay ? 0 : 1;
  }
  refresh_end();
}

void sub__autodisplay() { auto_refresh = 1; }

void sub__display() {
  if (auto_refresh == 0) {
    display_refresh();
    return;
  }
  // Asks for one last automatic refresh; refresh_end then sets 0, so from here on the page is
  // shown only on request.
  auto_refresh = -1;
  while (!threads_wait_until([] { return auto_refresh == 0 || stop_program; }, 100)) {
  }
}

int32 func__fullscreen() { return fullscreen_mode; }

// Asks the refresh for a full-screen state and waits until it has answered.
static void fullscreen_ask(int32 state) {
  fullscreen_request = state;
  // With automatic refresh off no other thread would answer, so the caller runs the refresh
  // itself.
  if (auto_refresh != 1) {
    display_refresh();
    return;
  }
  while (!threads_wait_until([] { return fullscreen_request == -1 || stop_program; }, 100)) {
  }
}

void sub__fullscreen(int32 choice) {
  // No keyword and _STRETCH both mean state 1.
  int32 wanted = choice == 1 ? 0 : choice == 3 ? 2 : 1;
  if (wanted == fullscreen_mode) return;
  fullscreen_ask(wanted);
  if (fullscreen_mode == wanted || stop_program) return;
  // If the wanted state was refused the other one is tried: _SQUAREPIXELS without its own 4:3 mode
  // ends in state 1 when a mode fits.
  if (wanted == 1) fullscreen_ask(2);
  else if (wanted == 2) fullscreen_ask(1);
}
