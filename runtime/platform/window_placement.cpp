// Window placement through X11: the window's outer and client rectangles, the
// desktop size and moving the window, reached through SDL_GetWMInfo. Without an
// X11 window (the dummy video driver, no display) every call answers false.
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include "runtime/platform/platform.h"

#if defined(ZELV_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>

namespace {

// The X11 side of the SDL window, locked for the caller's Xlib calls.
struct x11_window {
  SDL_SysWMinfo info;
  bool ok = false;
  x11_window() {
    SDL_VERSION(&info.version);
    ok = SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display;
    if (ok) info.info.x11.lock_func();
  }
  ~x11_window() {
    if (ok) info.info.x11.unlock_func();
  }
  Display *display() const { return info.info.x11.display; }
};

// The top-level ancestor of a window: the window manager's frame, or the window
// itself without a window manager.
Window frame_of(Display *d, Window w) {
  for (;;) {
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return w;
    if (children) XFree(children);
    if (parent == root || parent == 0) return w;
    w = parent;
  }
}

bool rect_on_root(Display *d, Window w, window_rect *r) {
  Window root, child;
  int x, y, rx, ry;
  unsigned int width, height, border, depth;
  if (!XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth)) return false;
  if (!XTranslateCoordinates(d, w, root, 0, 0, &rx, &ry, &child)) return false;
  r->x = rx - (int)border, r->y = ry - (int)border;
  r->w = (int32)(width + 2 * border), r->h = (int32)(height + 2 * border);
  return true;
}

}  // namespace

bool window_outer_rect(window_rect *r) {
  x11_window x;
  return x.ok && rect_on_root(x.display(), frame_of(x.display(), x.info.info.x11.wmwindow), r);
}

bool window_client_rect(window_rect *r) {
  x11_window x;
  return x.ok && rect_on_root(x.display(), x.info.info.x11.window, r);
}

bool window_desktop_size(int32 *w, int32 *h) {
  x11_window x;
  if (!x.ok) return false;
  int screen = DefaultScreen(x.display());
  *w = DisplayWidth(x.display(), screen), *h = DisplayHeight(x.display(), screen);
  return true;
}

bool window_move(int32 x_pos, int32 y_pos) {
  x11_window x;
  if (!x.ok) return false;
  // By the window manager's default (north-west) gravity the position asked
  // for is the frame's outer corner.
  Display *d = x.display();
  XMoveWindow(d, x.info.info.x11.wmwindow, x_pos, y_pos);
  XSync(d, False);
  return true;
}

#else

bool window_outer_rect(window_rect *) { return false; }
bool window_client_rect(window_rect *) { return false; }
bool window_desktop_size(int32 *, int32 *) { return false; }
bool window_move(int32, int32) { return false; }

#endif
