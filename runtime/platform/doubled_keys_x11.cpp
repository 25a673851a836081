// Doubled keys through X11. SDL 1.2 takes a key release followed within 2 ms by
// a press of the same key for X's auto-repeat and drops both, so a key typed
// twice that fast (a typing tool, a bar-code scanner) arrived once. With X's
// detectable auto-repeat a held key sends presses only, which SDL's unchanged-
// state rule drops (its own repeat then runs), so every release X sends is a
// real one: each is dated 2 ms earlier as Xlib reads it, before SDL looks.
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include "runtime/platform/platform.h"

#if defined(ZELV_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace {

// Xlib's own conversion of a KeyRelease from the wire, which the one below wraps.
Bool (*release_from_wire)(Display *, XEvent *, xEvent *) = nullptr;

Bool release_dated_earlier(Display *d, XEvent *e, xEvent *wire) {
  Bool kept = release_from_wire(d, e, wire);
  if (kept && e->type == KeyRelease) e->xkey.time -= 2;
  return kept;
}

}  // namespace

bool doubled_keys_keep() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return false;
  Display *d = info.info.x11.display;
  info.info.x11.lock_func();
  Bool detectable = False;
  bool kept = release_from_wire != nullptr;
  // Without detectable auto-repeat X's repeats are release and press pairs that
  // only SDL's rule tells from typed keys: they are left to it.
  if (!kept && XkbSetDetectableAutoRepeat(d, True, &detectable) && detectable) {
    release_from_wire = XESetWireToEvent(d, KeyRelease, release_dated_earlier);
    kept = true;
  }
  info.info.x11.unlock_func();
  return kept;
}

#else

bool doubled_keys_keep() { return false; }

#endif
