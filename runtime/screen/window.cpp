// The window's place on the desktop, its icon and its title: _SCREENX,
// _SCREENY, _SCREENMOVE, _ICON and _TITLE. Placement goes through the
// platform's window services; without window information it does nothing.
#include <SDL/SDL.h>
#include <string>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"
#include "runtime/platform/platform.h"

SDL_Surface *icon_surface = nullptr;
static std::string window_title;  // the last _TITLE text and a CHR$(0)

int32 func__screenx() {
  window_rect r;
  return window_outer_rect(&r) ? r.x : 0;
}

int32 func__screeny() {
  window_rect r;
  return window_outer_rect(&r) ? r.y : 0;
}

void sub__screenmove(int32 x, int32 y, int32 mask) {
  if (new_error) return;
  if ((mask & 3) == 0 || (mask & 3) == 3) {
    error(5);
    return;
  }
  if (fullscreen_mode) return;
  window_rect outer, client;
  if (!window_outer_rect(&outer)) return;
  SDL_Delay(100);
  if (mask & 2) {
    window_move(x, y);
    return;
  }
  // Frame sizes settle once the window manager has framed the window.
  int32 frame_w = -1, frame_h = -1;
  for (int32 tries = 0; tries < 100 && (frame_w < 0 || frame_h < 0); tries++) {
    if (tries) SDL_Delay(10);
    if (!window_outer_rect(&outer) || !window_client_rect(&client)) return;
    frame_w = outer.w - client.w, frame_h = outer.h - client.h;
  }
  if (frame_w < 0 || frame_h < 0) return;
  int32 bx = frame_w / 2, by = frame_h - bx;
  int32 pw = 0, ph = 0, dw = 0, dh = 0;
  if (display_image.index) picture_size(display_image.rec, pw, ph);
  if (!window_desktop_size(&dw, &dh)) return;
  window_move(dw / 2 - pw / 2 - bx, dh / 2 - ph / 2 - by);
}

// The 32-bit colour of a pixel of any graphics image.
static uint32 image_colour_at(const image_record *im, int32 x, int32 y) {
  size_t at = (size_t)y * im->image_width + x;
  if (im->pixel_bytes == 4) return ((const uint32 *)im->image_data)[at];
  return page_colour(im, im->image_data[at], 0);
}

void sub__icon(int32 image) {
  if (new_error) return;
  int32 index = image_handle_resolve(image);
  if (!index) return;
  image_record *im = image_at(index);
  if (im->is_text) {
    error(5);
    return;
  }
  if (!icon_surface) {
    icon_surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 32, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    if (!icon_surface) return;
  }
  // The whole image scaled to 32 x 32 (nearest pixel); alpha becomes 0 or 255.
  if (SDL_MUSTLOCK(icon_surface)) SDL_LockSurface(icon_surface);
  for (int32 y = 0; y < 32; y++) {
    uint32 *row = (uint32 *)((uint8 *)icon_surface->pixels + y * icon_surface->pitch);
    for (int32 x = 0; x < 32; x++) {
      uint32 c =
          image_colour_at(im, (int32)((int64)x * im->image_width / 32), (int32)((int64)y * im->image_height / 32));
      row[x] = (c & 0xFFFFFF) | ((c >> 24) >= 127 ? 0xFF000000u : 0);
    }
  }
  if (SDL_MUSTLOCK(icon_surface)) SDL_UnlockSurface(icon_surface);
  SDL_WM_SetIcon(icon_surface, nullptr);
}

void sub__title(vxs *text) {
  if (new_error) return;
  window_title.assign((const char *)text->chr, text->len);
  window_title.push_back('\0');
  SDL_WM_SetCaption(window_title.c_str(), window_title.c_str());
}
