// SIGTERM, SIGINT and SIGHUP end a program as a window close does, with exit code
// 128 + the signal: the handler only records the signal; the window loop sees it
// and shuts down, flushing and closing the files.
#include <signal.h>
#include <atomic>
#include "runtime/platform/platform.h"

static std::atomic<int32> caught{0};
void (*signal_exit_hook)() = nullptr;

static void on_signal(int sig) {
  int32 none = 0;
  if (!caught.compare_exchange_strong(none, sig)) {
    // A second signal while the first is still being served ends the process.
    signal(sig, SIG_DFL);
    raise(sig);
  }
}

// Installed before SDL starts, so that SDL leaves these signals to us.
void signals_install() {
  struct sigaction a = {};
  a.sa_handler = on_signal;
  sigemptyset(&a.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &a, nullptr);
}

int32 signal_caught() { return caught; }
