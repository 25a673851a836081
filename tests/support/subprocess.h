// Programs built against the installation exactly as a compiled BASIC program is:
// a C++ source that defines VXMAIN, compiled with g++ against internal/c's
// headers, libzelvrt.a and link_libs.txt, then run with arguments and environment.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct program_run {
  std::string out;  // standard output
  std::string err;  // standard error
  int code = -1;    // exit code; -1 killed (timed out or by a signal)
  double seconds = 0;
  long peak_kb = 0;  // the largest resident size it reached, in KB
};

// Compiles source into ZELV_BUILD_DIR/test_programs/name (again only when the
// source or the library changed); returns the executable's path, "" on failure
// (the compiler's messages are in *log).
std::string program_build(const std::string &name, const std::string &source, std::string *log = nullptr);
// The same against the installation folder dist (a copy of ZELV_DIST_DIR, say).
std::string program_build_in(const std::string &dist, const std::string &name, const std::string &source,
                             std::string *log = nullptr);

// Runs path with args; env entries "NAME=VALUE" are added to SDL_VIDEODRIVER=dummy
// and SDL_AUDIODRIVER=dummy (which they may replace). Killed after timeout seconds.
// during, when given, runs once while the program runs (to drive its window).
program_run program_start(const std::string &path, const std::vector<std::string> &args,
                          const std::vector<std::string> &env = {}, double timeout = 20,
                          const std::function<void()> &during = {});

// The same in two steps, for a test that needs the process while it runs (to
// signal it): program_spawn starts it, program_finish waits for its end.
struct program_process {
  int pid = -1;
  std::string out_file, err_file;
  double start = 0;
};
program_process program_spawn(const std::string &path, const std::vector<std::string> &args,
                              const std::vector<std::string> &env = {});
program_run program_finish(program_process &process, double timeout = 20);

// Whether process pid is gone (or only a zombie), waiting up to five seconds.
bool process_ended(int pid);

// Writes text to a fresh file under the build folder; returns its path.
std::string test_file(const std::string &name, const std::string &text);

// Caps this process's address space at what it maps now and extra bytes more, so
// that a large allocation fails (run it in a forked child); false when the size
// in use cannot be read.
bool address_space_cap(size_t extra);
