// Clipboard: a process-local buffer, joined to the X11 CLIPBOARD selection when a
// display is present. One thread owns the X connection: it takes ownership, serves
// other programs' requests and fetches the selection on the program's behalf; the
// program thread talks to it through a pipe and a condition variable.
#include "runtime/platform/platform.h"
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

static std::mutex clip_mutex;
static std::string clip_text;  // what this process put on the clipboard

#ifdef ZELV_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
struct x_clipboard {
  Display *display = nullptr;
  Window window = 0;
  Atom clipboard, utf8, targets, text_atom, property;
  int wake[2] = {-1, -1};
  bool owned = false;        // this process holds the selection
  bool want_own = false;     // program thread asked to take it
  bool want_fetch = false;   // program thread asked for the selection's text
  bool fetch_done = false;
  std::string fetched;
  std::condition_variable done;
};
x_clipboard xc;
std::once_flag x_started;
bool x_ready = false;

void serve_request(const XSelectionRequestEvent &rq) {
  XSelectionEvent reply = {};
  reply.type = SelectionNotify;
  reply.display = rq.display;
  reply.requestor = rq.requestor;
  reply.selection = rq.selection;
  reply.target = rq.target;
  reply.time = rq.time;
  reply.property = None;
  Atom prop = rq.property != None ? rq.property : rq.target;
  if (rq.target == xc.targets) {
    Atom list[] = {xc.targets, xc.utf8, XA_STRING, xc.text_atom};
    XChangeProperty(xc.display, rq.requestor, prop, XA_ATOM, 32, PropModeReplace, (unsigned char *)list, 4);
    reply.property = prop;
  } else if (rq.target == xc.utf8 || rq.target == XA_STRING || rq.target == xc.text_atom) {
    std::lock_guard<std::mutex> g(clip_mutex);
    XChangeProperty(xc.display, rq.requestor, prop, rq.target, 8, PropModeReplace,
                    (const unsigned char *)clip_text.data(), (int)clip_text.size());
    reply.property = prop;
  }
  XSendEvent(xc.display, rq.requestor, False, 0, (XEvent *)&reply);
  XFlush(xc.display);
}

void finish_fetch(const std::string &text) {
  std::lock_guard<std::mutex> g(clip_mutex);
  xc.fetched = text;
  xc.fetch_done = true;
  xc.done.notify_all();
}

void read_property() {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = nullptr;
  std::string text;
  if (XGetWindowProperty(xc.display, xc.window, xc.property, 0, 1 << 24, True, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success && data) {
    if (format == 8) text.assign((const char *)data, count);
    XFree(data);
  }
  finish_fetch(text);
}

void x_thread() {
  for (;;) {
    bool own = false, fetch = false;
    {
      std::lock_guard<std::mutex> g(clip_mutex);
      std::swap(own, xc.want_own);
      std::swap(fetch, xc.want_fetch);
    }
    if (own) {
      XSetSelectionOwner(xc.display, xc.clipboard, xc.window, CurrentTime);
      bool mine = XGetSelectionOwner(xc.display, xc.clipboard) == xc.window;
      std::lock_guard<std::mutex> g(clip_mutex);
      xc.owned = mine;
    }
    if (fetch) {
      if (XGetSelectionOwner(xc.display, xc.clipboard) == None) finish_fetch("");
      else XConvertSelection(xc.display, xc.clipboard, xc.utf8, xc.property, xc.window, CurrentTime);
    }
    XFlush(xc.display);
    while (XPending(xc.display)) {
      XEvent ev;
      XNextEvent(xc.display, &ev);
      if (ev.type == SelectionRequest) serve_request(ev.xselectionrequest);
      else if (ev.type == SelectionClear) {
        std::lock_guard<std::mutex> g(clip_mutex);
        xc.owned = false;
      }
      else if (ev.type == SelectionNotify) {
        if (ev.xselection.property == None) finish_fetch("");
        else read_property();
      }
    }
    struct pollfd fds[2] = {{ConnectionNumber(xc.display), POLLIN, 0}, {xc.wake[0], POLLIN, 0}};
    if (poll(fds, 2, -1) > 0 && (fds[1].revents & POLLIN)) {
      char buf[64];
      while (read(xc.wake[0], buf, sizeof buf) > 0) {
      }
    }
  }
}

void x_start() {
  if (!getenv("DISPLAY")) return;
  xc.display = XOpenDisplay(nullptr);
  if (!xc.display) return;
  if (pipe2(xc.wake, O_CLOEXEC | O_NONBLOCK) != 0) return;
  xc.window = XCreateSimpleWindow(xc.display, DefaultRootWindow(xc.display), 0, 0, 1, 1, 0, 0, 0);
  xc.clipboard = XInternAtom(xc.display, "CLIPBOARD", False);
  xc.utf8 = XInternAtom(xc.display, "UTF8_STRING", False);
  xc.targets = XInternAtom(xc.display, "TARGETS", False);
  xc.text_atom = XInternAtom(xc.display, "TEXT", False);
  xc.property = XInternAtom(xc.display, "ZELV_CLIPBOARD", False);
  x_ready = true;
  std::thread(x_thread).detach();
}

void x_wake() {
  char c = 1;
  if (write(xc.wake[1], &c, 1) < 0) {
  }
}
}  // namespace

void clipboard_set(const std::string &text) {
  std::call_once(x_started, x_start);
  std::lock_guard<std::mutex> g(clip_mutex);
  clip_text = text;
  if (!x_ready) return;
  xc.want_own = true;
  x_wake();
}

std::string clipboard_get() {
  std::call_once(x_started, x_start);
  std::unique_lock<std::mutex> g(clip_mutex);
  if (!x_ready || xc.owned) return clip_text;
  xc.want_fetch = true;
  xc.fetch_done = false;
  x_wake();
  if (!xc.done.wait_for(g, std::chrono::milliseconds(500), [] { return xc.fetch_done; })) return "";
  return xc.fetched;
}

#else

void clipboard_set(const std::string &text) {
  std::lock_guard<std::mutex> g(clip_mutex);
  clip_text = text;
}

std::string clipboard_get() {
  std::lock_guard<std::mutex> g(clip_mutex);
  return clip_text;
}

#endif
