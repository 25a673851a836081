// One scenario of the whole system: zelv in a copy of the installation of its
// own, in a real window on a private Xvfb, driven by a ZELV_SCRIPT, with what a
// person or a window manager adds from outside (screenshots, keys in another
// program's window, a window close, the X clipboard).
#pragma once
#include <string>
#include <vector>
#include "tests/support/subprocess.h"
#include "tests/support/x_server.h"

typedef struct _XDisplay Display;

class SystemSession {
 public:
  // Starts Xvfb and makes the installation copy; false, with the reason in
  // why(), where Xvfb cannot start or the copy cannot be made.
  bool begin(const std::string &scenario);
  ~SystemSession();
  const std::string &why() const { return why_; }
  const std::string &install() const { return install_; }
  // The folder zelv is started from: a fresh one of the session's own.
  const std::string &startfolder() const { return start_; }
  std::string display() const { return x_.name(); }

  // A file among the scenario's artefacts (build/system/SCENARIO/NAME).
  std::string artefact(const std::string &name) const { return artefacts_ + "/" + name; }
  // Starts zelv of the copy with args, the script text (written as an artefact)
  // as ZELV_SCRIPT and ZELV_SCREEN=artefact(screen), in the real window.
  void start(const std::vector<std::string> &args, const std::string &script_name, const std::string &script,
             const std::string &screen, std::vector<std::string> env = {});
  // Waits for zelv's end (killed after timeout seconds).
  program_run finish(double timeout = 60);
  // Ends zelv as a person closes its window: the window manager's close, and
  // No when the editor asks whether to save the program first; then finish.
  program_run close_zelv(unsigned long window, double timeout = 30);
  // zelv's process id while it runs.
  int pid() const { return zelv_.pid; }

  // Mapped top-level windows, bottom of the stack first.
  std::vector<unsigned long> windows();
  // The topmost window once count windows are mapped; 0 after seconds.
  unsigned long wait_windows(size_t count, double seconds);
  // Waits until the file exists and is not empty; false after seconds.
  bool wait_file(const std::string &path, double seconds);
  // Waits until the file holds text; false after seconds.
  bool wait_text(const std::string &path, const std::string &text, double seconds);
  // A screenshot of the window as artefact(name).png (from name.xwd); the
  // image is loaded into *image when given. False when xwd fails.
  bool shoot(unsigned long window, const std::string &name, xwd_image *image = nullptr);
  // Once the script's snap file exists, a screenshot of the window as it shows
  // that page (shoot's name and image); false when neither comes.
  bool shoot_at_snap(unsigned long window, const std::string &snap, const std::string &name,
                     xwd_image *image = nullptr);
  // A key as a person types it into the window: "space", "ctrl+v", "y". The
  // modifiers stay down a second after the key; with quick they go up at once
  // after it, as xdotool and fast typists release them.
  void key(unsigned long window, const std::string &keys, bool quick = false);
  // Keys as a fast typist or xdotool with no delay sends them: every press and
  // release of the keysym names at once, in one flush.
  void burst(unsigned long window, const std::vector<std::string> &keysyms);
  // A key held down for ms milliseconds, as a person holds it to repeat it.
  void hold(unsigned long window, const std::string &keysym, int ms);
  // The window manager's close request (WM_DELETE_WINDOW).
  void close_window(unsigned long window);
  // Runs a shell command with DISPLAY set to the session's server: its exit
  // code, and its standard output in *out when given.
  int x_command(const std::string &command, std::string *out = nullptr);

 private:
  xvfb_server x_;
  Display *dpy_ = nullptr;
  std::string why_, install_, start_, artefacts_;
  program_process zelv_;
};

// The lines of a ZELV_SCREEN text page.
std::vector<std::string> page_lines(const std::string &file);
// The page's row (1-based) with its box frame cut off: the text of that row
// between the first and last column.
std::string page_row(const std::vector<std::string> &page, size_t row);
