// The scenario session: Xvfb, the installation copy, zelv's process and the X
// requests that tests make from outside the program.
#include "system_session.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace {

// Seconds on the monotonic clock, so a wait's deadline holds even if the wall clock is set
// meanwhile. The value has meaning only as a difference between two calls.
double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

void pause_ms(int ms) { usleep((useconds_t)ms * 1000); }

}  // namespace

// Must return true before the other calls are used, as they rely on the display connection and the
// folders made here. After a false return the destructor still clears whatever was set up by then.
bool SystemSession::begin(const std::string &scenario) {
  artefacts_ = std::string(ZELV_BUILD_DIR) + "/system/" + scenario;
  // Pages left by an earlier run would otherwise satisfy wait_file and wait_text at once.
  remove_folder(artefacts_);
  std::system(("mkdir -p '" + artefacts_ + "'").c_str());
  if (!x_.start()) {
    why_ = "Xvfb cannot start here (xvfb and x11-apps from tools/deps.sh)";
    return false;
  }
  // The server writes its number before it takes clients on a busy machine.
  for (int i = 0; i < 50 && !dpy_; i++) {
    // Up to 50 tries with 100 ms between them, so about five seconds before giving up.
    dpy_ = XOpenDisplay(x_.name().c_str());
    if (!dpy_) pause_ms(100);
  }
  if (!dpy_) {
    why_ = "Xvfb started but takes no connection";
    return false;
  }
  install_ = make_test_install("system_" + scenario, true);
  start_ = make_scratch_folder("system_" + scenario + "_start");
  if (install_.empty() || start_.empty()) {
    why_ = "the installation copy cannot be made";
    return false;
  }
  return true;
}

// Order matters: zelv is ended first because it uses the display and runs from the copy, and the
// connection is closed while its server still lives, since Xlib ends the process on a lost
// connection. The artefacts folder is kept.
SystemSession::~SystemSession() {
  // A pid of 0 or below would make kill signal a whole process group instead of one process.
  if (zelv_.pid > 0) {
    kill(zelv_.pid, SIGKILL);
    program_finish(zelv_, 5);
  }
  if (dpy_) XCloseDisplay(dpy_);
  x_.stop();
  if (!install_.empty()) remove_folder(install_);
  if (!start_.empty()) remove_folder(start_);
}

// Returns without waiting for a window; callers follow with wait_windows.
void SystemSession::start(const std::vector<std::string> &args, const std::string &script_name,
                          const std::string &script, const std::string &screen, std::vector<std::string> env) {
  std::string script_file = artefact(script_name);
  std::ofstream(script_file, std::ios::binary) << script;
  // A screen page from an earlier start under the same name must not be read as this run's.
  unlink(artefact(screen).c_str());
  env.insert(env.begin(), {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x_.name(), "ZELV_SCRIPT=" + script_file,
                           "ZELV_SCREEN=" + artefact(screen), "ASAN_OPTIONS=detect_leaks=0"});
  char here[4096];
  // The child inherits the working directory, which belongs to the whole test process, so it is
  // switched just for the spawn. The old path is read first, since without it there is no way
  // back.
  bool back = getcwd(here, sizeof here) != nullptr && chdir(start_.c_str()) == 0;
  zelv_ = program_spawn(install_ + "/zelv", args, env);
  if (back && chdir(here) != 0) {
  }
}

program_run SystemSession::finish(double timeout) { return program_finish(zelv_, timeout); }

// The window gets about three seconds (30 checks, 100 ms apart) to vanish; one still mapped then
// is taken to be asking about saving and gets "n".
program_run SystemSession::close_zelv(unsigned long window, double timeout) {
  close_window(window);
  auto shown = [&] {
    std::vector<unsigned long> w = windows();
    return std::find(w.begin(), w.end(), window) != w.end();
  };
  for (int i = 0; i < 30 && shown(); i++) pause_ms(100);
  if (shown()) key(window, "n");
  return finish(timeout);
}

// XQueryTree lists the root's children from bottom to top, and that order is kept, so back() is
// the topmost window.
std::vector<unsigned long> SystemSession::windows() {
  std::vector<unsigned long> found;
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count)) return found;
  for (unsigned int i = 0; i < count; i++) {
    XWindowAttributes a;
    // Unmapped windows and those at most 16 pixels wide are left out of the count.
    if (XGetWindowAttributes(dpy_, children[i], &a) && a.map_state == IsViewable && a.width > 16)
      found.push_back(children[i]);
  }
  if (children) XFree(children);
  return found;
}

// Looks every 100 ms and returns the topmost window, which need not be the one that completed the
// count. count must be at least 1, as back() needs a non-empty list.
unsigned long SystemSession::wait_windows(size_t count, double seconds) {
  for (double end = now() + seconds; now() < end; pause_ms(100)) {
    std::vector<unsigned long> w = windows();
    if (w.size() >= count) return w.back();
  }
  return 0;
}

bool SystemSession::wait_file(const std::string &path, double seconds) {
  for (double end = now() + seconds; now() < end; pause_ms(100)) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && st.st_size > 0) return true;
  }
  return false;
}

bool SystemSession::wait_text(const std::string &path, const std::string &text, double seconds) {
  for (double end = now() + seconds; now() < end; pause_ms(100))
    if (read_file(path).find(text) != std::string::npos) return true;
  return false;
}

bool SystemSession::shoot(unsigned long window, const std::string &name, xwd_image *image) {
  std::string xwd = artefact(name + ".xwd");
  std::string cmd = "xwd -silent -display " + x_.name() + " -id " + std::to_string(window) + " -out '" + xwd + "'";
  if (std::system(cmd.c_str()) != 0) return false;
  // Loading comes before the conversion below, which deletes the XWD on success. Without an image
  // to fill, this counts as loaded.
  bool loaded = !image || image->load(xwd);
  // The PNG is the artefact; the XWD goes unless it cannot be converted.
  if (xwd_to_png(xwd, artefact(name + ".png"))) unlink(xwd.c_str());
  return loaded;
}

bool SystemSession::shoot_at_snap(unsigned long window, const std::string &snap, const std::string &name,
                                  xwd_image *image) {
  if (!wait_file(snap, 30)) return false;
  pause_ms(300);  // the window's next refresh
  return shoot(window, name, image);
}

// Names are pressed left to right and released in reverse: "ctrl+v" gives ctrl down, v down, v up,
// ctrl up. XTest keys go to the focused window, hence the focus request first.
void SystemSession::key(unsigned long window, const std::string &keys, bool quick) {
  XWindowAttributes a;
  if (XGetWindowAttributes(dpy_, window, &a)) {
    XWarpPointer(dpy_, None, window, 0, 0, 0, 0, a.width / 2, a.height / 2);
    XSetInputFocus(dpy_, window, RevertToPointerRoot, CurrentTime);
  }
  std::vector<KeyCode> held;
  std::stringstream parts(keys);
  std::vector<std::string> names;
  for (std::string part; std::getline(parts, part, '+');) names.push_back(part);
  for (size_t i = 0; i < names.size(); i++) {
    const std::string &n = names[i];
    // Other names are X keysym names, where case counts: "Return", not "return".
    KeySym sym = n == "ctrl"    ? XK_Control_L
                 : n == "shift" ? XK_Shift_L
                 : n == "alt"   ? XK_Alt_L
                                : XStringToKeysym(n.c_str());
    KeyCode code = XKeysymToKeycode(dpy_, sym);
    XTestFakeKeyEvent(dpy_, code, True, i ? 10 : 0);
    held.push_back(code);
  }
  // The key goes up at once, the modifiers a second later, so that a program
  // on a loaded machine still finds them held when it reads the key.
  for (size_t i = held.size(); i-- > 0;)
    XTestFakeKeyEvent(dpy_, held[i], False, quick ? 1 : i + 1 == held.size() ? 30 : 1000);
  XFlush(dpy_);
  // The delays run in the server, so this outlasts them: "ctrl+v" takes 10 + 30 + 1000 = 1040 ms,
  // within the 1100.
  pause_ms(held.size() > 1 && !quick ? 1100 : 300);
}

void SystemSession::hold(unsigned long window, const std::string &keysym, int ms) {
  XSetInputFocus(dpy_, window, RevertToPointerRoot, CurrentTime);
  KeyCode code = XKeysymToKeycode(dpy_, XStringToKeysym(keysym.c_str()));
  XTestFakeKeyEvent(dpy_, code, True, 0);
  // The server delays the release by ms, which keeps the key down that long.
  XTestFakeKeyEvent(dpy_, code, False, (unsigned long)ms);
  XFlush(dpy_);
  pause_ms(ms + 300);
}

// Sends bare key codes without Shift, so "A" would arrive as "a". Returns without waiting for the
// keys to be taken.
void SystemSession::burst(unsigned long window, const std::vector<std::string> &keysyms) {
  XSetInputFocus(dpy_, window, RevertToPointerRoot, CurrentTime);
  for (const std::string &name : keysyms) {
    KeyCode code = XKeysymToKeycode(dpy_, XStringToKeysym(name.c_str()));
    XTestFakeKeyEvent(dpy_, code, True, 0);
    XTestFakeKeyEvent(dpy_, code, False, 0);
  }
  XFlush(dpy_);
}

void SystemSession::close_window(unsigned long window) {
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window, which then
  // closes in its own way.
  XSendEvent(dpy_, window, False, NoEventMask, &e);
  XFlush(dpy_);
}

int SystemSession::x_command(const std::string &command, std::string *out) {
  std::string line = "export DISPLAY=" + x_.name() + "; " + command;
  // The redirection binds to the last command only: of "a; b" just b's output is captured.
  if (out) line += " > '" + artefact("command.out") + "'";
  int rc = std::system(line.c_str());
  if (out) *out = read_file(artefact("command.out"));
  // -1 stands for a shell that did not exit normally, such as one ended by a signal.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::vector<std::string> page_lines(const std::string &file) {
  std::vector<std::string> lines;
  std::stringstream s(read_file(file));
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

// Rows hold UTF-8 box characters; the frame is one character at each end.
std::string page_row(const std::vector<std::string> &page, size_t row) {
  if (row < 1 || row > page.size()) return "";
  const std::string &line = page[row - 1];
  size_t start = 0;
  // A box character such as E2 94 82 has a lead byte and continuation bytes of the form 10xxxxxx,
  // so start moves from 1 to 3.
  if (!line.empty() && (unsigned char)line[0] >= 0x80) {
    start = 1;
    while (start < line.size() && ((unsigned char)line[start] & 0xC0) == 0x80) start++;
  }
  std::string text = line.substr(start);
  size_t end = text.size();
  if (end && (unsigned char)text[end - 1] >= 0x80) {
    while (end && ((unsigned char)text[end - 1] & 0xC0) == 0x80) end--;
    // The loop above dropped the continuation bytes; this drops the lead byte.
    if (end) end--;
  }
  // The frame goes before the padding, because the trailing spaces stand in front of it. A blank
  // row ends as "".
  text = text.substr(0, end);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
