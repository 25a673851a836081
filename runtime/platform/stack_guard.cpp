// The program thread's stack guard: a recursion that uses the whole stack ends
// with the fatal "Out of stack space" error instead of a crash.
//
// It costs nothing while the program runs: the thread's stack ends in guard
// pages that the system maps without access, and a SIGSEGV handler, running on
// a small stack of its own, tells a fault there from any other. The handler
// jumps back to the thread's root (stack_guard_run), which then raises the
// error on the stack it has recovered. The frames jumped over are abandoned
// without their destructors; the fatal error ends the process at once. It also
// places the floor of the frames that the stack bounds (frame_stack_floor).
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include "runtime/base/dos_memory.h"
#include "runtime/platform/platform.h"

namespace {

// Room for the handler itself and for a handler of others that it hands a
// fault on to (SDL's parachute, a sanitizer's report).
constexpr size_t handler_stack_size = size_t(256) << 10;

// A fault this close above the stack's end, or in the guard below it, is the
// stack running out.
constexpr uintptr_t near_end = 64 << 10;

struct guarded_stack {
  uintptr_t low = 0, high = 0, guard = 0;  // usable [low, high); guard bytes below low
  sigjmp_buf root;
  bool armed = false;
};

thread_local guarded_stack *guarded = nullptr;
struct sigaction previous_segv, previous_bus;

bool stack_ran_out(const guarded_stack &g, const siginfo_t *info, const void *context) {
  uintptr_t at = (uintptr_t)info->si_addr;
  if (at < g.low + near_end && at + g.guard + near_end >= g.low) return true;
#if defined(__x86_64__)
  uintptr_t sp = (uintptr_t)((const ucontext_t *)context)->uc_mcontext.gregs[REG_RSP];
#elif defined(__aarch64__)
  uintptr_t sp = (uintptr_t)((const ucontext_t *)context)->uc_mcontext.sp;
#else
  uintptr_t sp = g.high;
  (void)context;
#endif
  return sp < g.low + near_end && sp + g.guard + near_end >= g.low;
}

// Any other fault goes to the handler that was there before, or ends the
// process with the signal as it would have without this one.
void pass_on(int sig, siginfo_t *info, void *context) {
  const struct sigaction &before = sig == SIGBUS ? previous_bus : previous_segv;
  if (before.sa_flags & SA_SIGINFO) {
    if (before.sa_sigaction) return before.sa_sigaction(sig, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    return before.sa_handler(sig);
  }
  signal(sig, SIG_DFL);  // the fault repeats when the handler returns, and ends the process
}

void on_fault(int sig, siginfo_t *info, void *context) {
  guarded_stack *g = guarded;
  if (g && g->armed && stack_ran_out(*g, info, context)) {
    g->armed = false;
    siglongjmp(g->root, 1);
  }
  pass_on(sig, info, context);
}

bool bounds_take(guarded_stack &g) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
  void *low = nullptr;
  size_t size = 0, guard = 0;
  bool ok = pthread_attr_getstack(&attr, &low, &size) == 0 && pthread_attr_getguardsize(&attr, &guard) == 0;
  pthread_attr_destroy(&attr);
  if (!ok || !low || !size) return false;
  g.low = (uintptr_t)low, g.high = (uintptr_t)low + size, g.guard = guard;
  return true;
}

// The handler's own stack; the thread keeps it until the process ends.
bool handler_stack_take() {
  void *p = mmap(nullptr, handler_stack_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  stack_t s = {};
  s.ss_sp = p;
  s.ss_size = handler_stack_size;
  if (sigaltstack(&s, nullptr) != 0) {
    munmap(p, handler_stack_size);
    return false;
  }
  return true;
}

void handler_install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction a = {};
  a.sa_sigaction = on_fault;
  a.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&a.sa_mask);
  sigaction(SIGSEGV, &a, &previous_segv);
  sigaction(SIGBUS, &a, &previous_bus);
}

}  // namespace

bool stack_guard_run(void (*body)(void *), void *argument) {
  static guarded_stack g;  // one guarded thread: the program thread
  bool bounds = bounds_take(g);
  if (bounds) {
    uintptr_t floor = g.high - std::min<uintptr_t>(frame_stack_room, g.high - g.low);
    frame_stack_floor = std::max(floor, g.low + 2 * near_end);
  }
  if (!bounds || !handler_stack_take()) {
    body(argument);
    return true;
  }
  handler_install();
  guarded = &g;
  if (sigsetjmp(g.root, 1)) {
    guarded = nullptr;
    return false;
  }
  g.armed = true;
  body(argument);
  g.armed = false;
  guarded = nullptr;
  return true;
}
