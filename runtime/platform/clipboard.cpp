// Clipboard: a process-local buffer, joined to the X11 CLIPBOARD selection when a
// display is present. One thread owns the X connection: it takes ownership, serves
// other programs' requests and fetches the selection on the program's behalf; the
// program thread talks to it through a pipe and a condition variable.
#include "runtime/platform/platform.h"
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// The buffer keeps text as bytes of the current character table and converts it only when it is
// exchanged with another program. A set or get stores its wish in a flag under clip_mutex and
// writes to the pipe; the X thread wakes, takes the flags, makes the X calls and handles the
// events that follow. A fetch ends in finish_fetch, which wakes the waiting clipboard_get. If X
// cannot be started, set and get work on the buffer alone.
static std::mutex clip_mutex;
static std::string clip_text;  // what this process put on the clipboard
static const uint16 *clip_map = nullptr;

// Only the pointer is kept, so the table must outlive its use. It is read at indexes 128 to 255;
// null means that there is no table.
void clipboard_code_points(const uint16 *map) { clip_map = map; }

namespace {
uint32 code_point_of(uint8 b) { return b < 128 || !clip_map ? b : clip_map[b]; }

// The byte whose character is cp; '?' when the table has none.
char byte_of(uint32 cp) {
  if (cp < 128) return (char)cp;
  if (!clip_map) return cp < 256 ? (char)cp : '?';
  // If two bytes map to the same character, the lower one is chosen.
  for (int32 i = 128; i < 256; i++)
    if (clip_map[i] == cp) return (char)i;
  return '?';
}
}  // namespace

std::string clipboard_to_utf8(const std::string &bytes) {
  if (!clip_map) return bytes;
  std::string out;
  for (unsigned char b : bytes) {
    uint32 cp = code_point_of(b);
    // Code points come from 16-bit entries, so three bytes are enough. 00E9h becomes C3h A9h.
    if (cp < 0x80) out += (char)cp;
    else if (cp < 0x800) out += (char)(0xC0 | cp >> 6), out += (char)(0x80 | (cp & 63));
    else out += (char)(0xE0 | cp >> 12), out += (char)(0x80 | (cp >> 6 & 63)), out += (char)(0x80 | (cp & 63));
  }
  return out;
}

std::string clipboard_from_utf8(const std::string &text) {
  if (!clip_map) return text;
  std::string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char b = text[i];
    // The number of continuation bytes the lead byte promises; -1 marks a byte that cannot start a
    // character.
    int32 more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    uint32 cp = more == 0 ? b : more == 1 ? b & 31 : more == 2 ? b & 15 : b & 7;
    // The last promised byte must still lie within the text, which also keeps the loop below from
    // reading past its end.
    bool whole = more >= 0 && i + more < text.size();
    for (int32 k = 1; whole && k <= more; k++) {
      unsigned char c = text[i + k];
      if ((c & 0xC0) != 0x80) whole = false;
      cp = cp << 6 | (c & 63);
    }
    if (!whole) {
      // One '?' for one byte, then decoding resumes at the next: C3h 41h becomes "?A", so a broken
      // character does not swallow the one after it.
      out += '?';
      i++;
      continue;
    }
    // A code point above FFFFh matches no 16-bit table entry and becomes '?'.
    out += byte_of(cp);
    i += more + 1;
  }
  return out;
}

std::string clipboard_to_latin1(const std::string &bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    uint32 cp = code_point_of(b);
    out += cp < 256 ? (char)cp : '?';
  }
  return out;
}

std::string clipboard_from_latin1(const std::string &text) {
  std::string out;
  // A Latin-1 byte is its own code point, so it goes straight to the table search.
  for (unsigned char b : text) out += byte_of(b);
  return out;
}

#ifdef ZELV_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
// The display, window and atoms are set before the X thread starts and do not change afterwards.
// The flags, the progress count and the fetched text pass between the threads and are guarded by
// clip_mutex.
struct x_clipboard {
  Display *display = nullptr;
  Window window = 0;
  Atom clipboard, utf8, targets, text_atom, property, incr;
  int wake[2] = {-1, -1};
  bool owned = false;       // this process holds the selection
  bool want_own = false;    // program thread asked to take it
  bool want_fetch = false;  // program thread asked for the selection's text
  bool fetch_done = false;
  uint64 fetch_progress = 0;  // INCR parts taken so far
  std::string fetched;
  std::condition_variable done;
};
x_clipboard xc;
std::once_flag x_started;
// Stays false if any step of the start fails; call_once does not try again.
bool x_ready = false;

void serve_request(const XSelectionRequestEvent &rq) {
  XSelectionEvent reply = {};
  reply.type = SelectionNotify;
  reply.display = rq.display;
  reply.requestor = rq.requestor;
  reply.selection = rq.selection;
  reply.target = rq.target;
  reply.time = rq.time;
  // None tells the requestor that the request was refused; it stays so for a target not handled
  // below.
  reply.property = None;
  // Older clients may name no property; by X convention the target's name then serves as the
  // property.
  Atom prop = rq.property != None ? rq.property : rq.target;
  if (rq.target == xc.targets) {
    Atom list[] = {xc.targets, xc.utf8, XA_STRING, xc.text_atom};
    XChangeProperty(xc.display, rq.requestor, prop, XA_ATOM, 32, PropModeReplace, (unsigned char *)list, 4);
    reply.property = prop;
  } else if (rq.target == xc.utf8 || rq.target == XA_STRING || rq.target == xc.text_atom) {
    std::string sent;
    {
      std::lock_guard<std::mutex> g(clip_mutex);
      // Copied and converted under the lock, which is released before the X calls so that they do
      // not hold up the program thread.
      sent = rq.target == XA_STRING ? clipboard_to_latin1(clip_text) : clipboard_to_utf8(clip_text);
    }
    // TEXT leaves the encoding to the owner, so the reply's type names the one used, UTF8_STRING.
    XChangeProperty(xc.display, rq.requestor, prop, rq.target == xc.text_atom ? xc.utf8 : rq.target, 8, PropModeReplace,
                    (const unsigned char *)sent.data(), (int)sent.size());
    reply.property = prop;
  }
  // Sent for a refusal too, or the requestor would be left waiting.
  XSendEvent(xc.display, rq.requestor, False, 0, (XEvent *)&reply);
  XFlush(xc.display);
}

void finish_fetch(const std::string &text) {
  std::lock_guard<std::mutex> g(clip_mutex);
  xc.fetched = text;
  // Set under the same lock as the text, so a waiter that sees the flag also sees the matching
  // text.
  xc.fetch_done = true;
  xc.done.notify_all();
}

// A large text comes in parts (INCR): each part is a new value of the property,
// taken and deleted in turn, until an empty one ends it.
bool incr_receiving = false;
std::string incr_bytes;
Atom incr_type = None;

std::string decoded(const std::string &bytes, Atom type) {
  // The owner's reply type decides, since UTF-8 was only what was asked for.
  return type == XA_STRING ? clipboard_from_latin1(bytes) : clipboard_from_utf8(bytes);
}

// Takes (and deletes) the property: false when it holds no text.
bool take_property(Atom &type, std::string &bytes) {
  int format = 0;
  unsigned long count, after;
  unsigned char *data = nullptr;
  bytes.clear();
  type = None;
  // The length counts 32-bit units, so up to 64 MiB is read; True deletes the property once it has
  // been read to its end.
  if (XGetWindowProperty(xc.display, xc.window, xc.property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                         &after, &data) != Success)
    return false;
  if (data) {
    if (format == 8) bytes.assign((const char *)data, count);
    XFree(data);
  }
  // The INCR announcement is not 8-bit data, so it is accepted by its type.
  return format == 8 || type == xc.incr;
}

void read_property() {
  Atom type;
  std::string bytes;
  bool got = take_property(type, bytes);
  if (got && type == xc.incr) {
    // Deleting the property above asks the owner for the first part.
    incr_receiving = true;
    incr_bytes.clear();
    incr_type = None;
    std::lock_guard<std::mutex> g(clip_mutex);
    // Counts as progress, so that clipboard_get keeps waiting for the first part.
    xc.fetch_progress++;
    return;
  }
  // A failure also finishes the fetch, with empty text, rather than leaving the waiter to its
  // timeout.
  finish_fetch(got ? decoded(bytes, type) : std::string());
}

void read_part() {
  Atom type;
  std::string bytes;
  if (!take_property(type, bytes)) {
    incr_receiving = false;
    finish_fetch("");
    return;
  }
  if (bytes.empty()) {
    incr_receiving = false;
    // Decoded only when complete, because a UTF-8 character may be split between two parts.
    finish_fetch(decoded(incr_bytes, incr_type));
    incr_bytes.clear();
    return;
  }
  incr_type = type;
  incr_bytes += bytes;
  std::lock_guard<std::mutex> g(clip_mutex);
  xc.fetch_progress++;
}

void x_thread() {
  for (;;) {
    bool own = false, fetch = false;
    {
      std::lock_guard<std::mutex> g(clip_mutex);
      // Taken and cleared in one step under the lock; several requests made before the thread
      // wakes become one.
      std::swap(own, xc.want_own);
      std::swap(fetch, xc.want_fetch);
    }
    // Ownership comes before a fetch: a get right after a set then asks this same window, and the
    // event loop below answers it from the buffer.
    if (own) {
      XSetSelectionOwner(xc.display, xc.clipboard, xc.window, CurrentTime);
      // Asking the server again shows whether the claim took effect; only then does clipboard_get
      // use the buffer directly.
      bool mine = XGetSelectionOwner(xc.display, xc.clipboard) == xc.window;
      std::lock_guard<std::mutex> g(clip_mutex);
      xc.owned = mine;
    }
    if (fetch) {
      if (XGetSelectionOwner(xc.display, xc.clipboard) == None) finish_fetch("");
      else {
        // Drops an earlier transfer in parts that has not finished, so that its parts are not
        // mixed into the new one.
        incr_receiving = false;
        XConvertSelection(xc.display, xc.clipboard, xc.utf8, xc.property, xc.window, CurrentTime);
      }
    }
    XFlush(xc.display);
    // Xlib may already have read events into its own queue, where poll cannot see them, so the
    // queue is emptied before sleeping.
    while (XPending(xc.display)) {
      XEvent ev;
      XNextEvent(xc.display, &ev);
      if (ev.type == SelectionRequest) serve_request(ev.xselectionrequest);
      else if (ev.type == SelectionClear) {
        std::lock_guard<std::mutex> g(clip_mutex);
        xc.owned = false;
      } else if (ev.type == SelectionNotify) {
        if (ev.xselection.property == None) finish_fetch("");
        else read_property();
      } else if (ev.type == PropertyNotify && incr_receiving && ev.xproperty.window == xc.window &&
                 ev.xproperty.atom == xc.property && ev.xproperty.state == PropertyNewValue) {
        read_part();
      }
    }
    struct pollfd fds[2] = {{ConnectionNumber(xc.display), POLLIN, 0}, {xc.wake[0], POLLIN, 0}};
    if (poll(fds, 2, -1) > 0 && (fds[1].revents & POLLIN)) {
      char buf[64];
      // The pipe does not block, so the read fails once it is empty and earlier wake-ups do not
      // cause further passes.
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
  xc.incr = XInternAtom(xc.display, "INCR", False);
  // Without this mask no PropertyNotify would arrive, and a text in parts would stop after its
  // announcement.
  XSelectInput(xc.display, xc.window, PropertyChangeMask);
  // Set before the thread starts and inside call_once, so every caller that comes back from
  // call_once sees the final value.
  x_ready = true;
  std::thread(x_thread).detach();
}

void x_wake() {
  char c = 1;
  // A full pipe makes the write fail, but then it already holds bytes that will wake the thread.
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
  // Cleared under the lock before the wake-up, so the result of an earlier fetch is not taken for
  // this one.
  xc.fetch_done = false;
  x_wake();
  // A text in parts may take longer: the wait goes on while parts arrive.
  for (uint64 seen = xc.fetch_progress;;) {
    if (xc.done.wait_for(g, std::chrono::milliseconds(500), [] { return xc.fetch_done; })) return xc.fetched;
    // Half a second without a new part ends the wait with empty text; each part that arrives in
    // time allows another half second.
    if (xc.fetch_progress == seen) return "";
    seen = xc.fetch_progress;
  }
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
