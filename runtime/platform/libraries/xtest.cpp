// XTest, loaded at the first simulated key or mouse event.
#ifdef ZELV_HAVE_XTEST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include "runtime/platform/libraries/on_demand.h"

// Forwards the XTest calls to the library, each through an address looked up at its first call and
// kept.
#define F(result, name, params, args, fallback) ON_DEMAND_FUNCTION(xtest_library, result, name, params, args, fallback)
extern "C" {
// The False fallback makes a missing library look like a server without the extension, so
// desktop_click and desktop_type stop before they send an event.
F(Bool, XTestQueryExtension, (Display * dpy, int *event_base, int *error_base, int *major, int *minor),
  (dpy, event_base, error_base, major, minor), False)
F(int, XTestFakeKeyEvent, (Display * dpy, unsigned int keycode, Bool is_press, unsigned long delay),
  (dpy, keycode, is_press, delay), 0)
F(int, XTestFakeButtonEvent, (Display * dpy, unsigned int button, Bool is_press, unsigned long delay),
  (dpy, button, is_press, delay), 0)
F(int, XTestFakeMotionEvent, (Display * dpy, int screen, int x, int y, unsigned long delay), (dpy, screen, x, y, delay),
  0)
}
#endif
