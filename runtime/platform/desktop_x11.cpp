// The desktop through X11: the root window's pixels, and a click and key presses
// simulated with XTest. Each call opens its own connection to the display named by
// DISPLAY; without one (or without XTest for input) every call answers false.
#include "runtime/platform/platform.h"
#include <cstdlib>

#ifdef ZELV_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#ifdef ZELV_HAVE_XTEST
#include <X11/extensions/XTest.h>
#endif

namespace {

// A connection for the length of one call.
struct x_display {
  Display *d = nullptr;
  x_display() {
    const char *name = std::getenv("DISPLAY");
    // An unset or empty DISPLAY leaves d null without trying a connection, and the destructor then
    // has nothing to close.
    if (name && *name) d = XOpenDisplay(name);
  }
  ~x_display() {
    if (d) XCloseDisplay(d);
  }
};

// The 8-bit channel that a visual's mask selects.
uint32 channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  // Counts the zero bits below the mask, and ends only because a zero mask has already returned.
  // For 0xF800 the shift is 11.
  int shift = 0;
  while (!(mask >> shift & 1)) shift++;
  unsigned long top = mask >> shift;
  unsigned long v = (pixel & mask) >> shift;
  // Narrower or wider channels are stretched so that their full value becomes 255: with mask
  // 0xF800 top is 31, so 31 gives 255 and 16 gives 131.
  return top == 255 ? (uint32)v : (uint32)(v * 255 / top);
}

}  // namespace

// Copies the root window with one XGetImage. The outputs are written only after that succeeds, so
// a false answer leaves the caller's values as they were.
bool desktop_capture(std::vector<uint32> &pixels, int32 *width, int32 *height) {
  x_display x;
  if (!x.d) return false;
  int screen = DefaultScreen(x.d);
  int w = DisplayWidth(x.d, screen), h = DisplayHeight(x.d, screen);
  XImage *image = XGetImage(x.d, RootWindow(x.d, screen), 0, 0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!image) return false;
  pixels.assign((size_t)w * h, 0);
  unsigned long rm = image->red_mask, gm = image->green_mask, bm = image->blue_mask;
  // The common layout already has red, green and blue where the result wants them, so its rows can
  // be read as whole 32-bit words. Other layouts go through XGetPixel.
  bool plain =
      image->bits_per_pixel == 32 && rm == 0xFF0000 && gm == 0xFF00 && bm == 0xFF && image->byte_order == LSBFirst;
  for (int y = 0; y < h; y++) {
    uint32 *row = pixels.data() + (size_t)y * w;
    if (plain) {
      // Rows are found by bytes_per_line, since an image row may be padded beyond its w pixels.
      const uint32 *from = (const uint32 *)(image->data + (size_t)y * image->bytes_per_line);
      // The top byte carries no colour under these masks, so it is replaced by a full alpha.
      for (int x0 = 0; x0 < w; x0++) row[x0] = 0xFF000000u | (from[x0] & 0xFFFFFF);
      continue;
    }
    for (int x0 = 0; x0 < w; x0++) {
      unsigned long p = XGetPixel(image, x0, y);
      row[x0] = 0xFF000000u | channel(p, rm) << 16 | channel(p, gm) << 8 | channel(p, bm);
    }
  }
  XDestroyImage(image);
  *width = w, *height = h;
  return true;
}

#ifdef ZELV_HAVE_XTEST

namespace {

bool xtest_present(Display *d) {
  int event, error, major, minor;
  return XTestQueryExtension(d, &event, &error, &major, &minor);
}

// The named keys start at 0x100, above the printable range, so the two groups cannot clash. Other
// codes give NoSymbol, which desktop_type skips.
KeySym key_symbol(int32 key) {
  switch (key) {
    case DESKTOP_KEY_BACKSPACE: return XK_BackSpace;
    case DESKTOP_KEY_TAB: return XK_Tab;
    case DESKTOP_KEY_ENTER: return XK_Return;
    case DESKTOP_KEY_HOME: return XK_Home;
    case DESKTOP_KEY_UP: return XK_Up;
    case DESKTOP_KEY_PAGE_UP: return XK_Page_Up;
    case DESKTOP_KEY_LEFT: return XK_Left;
    case DESKTOP_KEY_RIGHT: return XK_Right;
    case DESKTOP_KEY_END: return XK_End;
    case DESKTOP_KEY_DOWN: return XK_Down;
    case DESKTOP_KEY_PAGE_DOWN: return XK_Page_Down;
    case DESKTOP_KEY_INSERT: return XK_Insert;
    case DESKTOP_KEY_DELETE: return XK_Delete;
  }
  return key >= 32 && key <= 126 ? (KeySym)key : NoSymbol;  // Latin-1 symbols are the codes
}

void press(Display *d, KeyCode code, bool down) { XTestFakeKeyEvent(d, code, down, CurrentTime); }

}  // namespace

bool desktop_click(int32 x, int32 y) {
  x_display xd;
  if (!xd.d || !xtest_present(xd.d)) return false;
  // The pointer moves first because a button event carries no position and acts where the pointer
  // is.
  XTestFakeMotionEvent(xd.d, DefaultScreen(xd.d), x, y, CurrentTime);
  XTestFakeButtonEvent(xd.d, 1, True, CurrentTime);
  XTestFakeButtonEvent(xd.d, 1, False, CurrentTime);
  // Sends the buffered requests and waits until the server has handled them, so they are done
  // before the caller goes on.
  XSync(xd.d, False);
  return true;
}

// Plays the keys in order over one connection. A key that the keyboard lacks is passed over and
// the answer is still true.
bool desktop_type(const std::vector<desktop_key> &keys) {
  x_display xd;
  if (!xd.d || !xtest_present(xd.d)) return false;
  Display *d = xd.d;
  KeyCode shift = XKeysymToKeycode(d, XK_Shift_L), ctrl = XKeysymToKeycode(d, XK_Control_L);
  for (const desktop_key &k : keys) {
    KeySym symbol = key_symbol(k.key);
    KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(d, symbol);
    if (!code) continue;  // not on this keyboard
    // For "A" the key's unshifted symbol is "a", so Shift is added; with Ctrl asked for, only the
    // caller's own shift flag counts.
    bool with_shift = k.shift;
    // A character that is not the key's unshifted symbol is its shifted one.
    if (k.key < 0x100 && !k.ctrl && XkbKeycodeToKeysym(d, code, 0, 0) != symbol) with_shift = true;
    // Modifiers go down before the key and come up after it, in reverse order, so none stays held
    // for the next entry.
    if (k.ctrl && ctrl) press(d, ctrl, true);
    if (with_shift && shift) press(d, shift, true);
    press(d, code, true);
    press(d, code, false);
    if (with_shift && shift) press(d, shift, false);
    if (k.ctrl && ctrl) press(d, ctrl, false);
  }
  XSync(d, False);
  return true;
}

#else

bool desktop_click(int32 x, int32 y) { return false; }
bool desktop_type(const std::vector<desktop_key> &keys) { return false; }

#endif

#else

bool desktop_capture(std::vector<uint32> &pixels, int32 *width, int32 *height) { return false; }
bool desktop_click(int32 x, int32 y) { return false; }
bool desktop_type(const std::vector<desktop_key> &keys) { return false; }

#endif
