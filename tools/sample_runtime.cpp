// The sample's stand-in until the compiler builds BASIC programs: a main module
// written by hand against the installation, as a compiled program calls the
// runtime. It shows the clock, COMMAND$ and an ON TIMER handler at work.
#include <cstdio>
#include <string>
#include "runtime/runtime.h"

static int timer_runs = 0;
void event_trap_run(int32 kind, int32 handler, int64 argument) { timer_runs++; }

static std::string text(vxs *s) {
  std::string t((const char *)s->chr, s->len);
  vxs_free(s);
  return t;
}

void *VXMAIN(void *) {
  std::printf("Hello from a program on the ZELV runtime.\n");
  std::printf("DATE$ = %s, TIME$ = %s, TIMER = %.2f\n", text(func_date()).c_str(), text(func_time()).c_str(),
              func_timer(0, 0));
  std::printf("COMMAND$ = \"%s\"\n", text(func_command()).c_str());
  ontimer_setup(0, 0.1, 1, 0);  // ON TIMER(0.1) GOSUB ...: TIMER ON
  sub_timer(0, TRAP_ACTION_ON, 1);
  double start = func_timer(0.001, 1);
  while (func_timer(0.001, 1) - start < 0.55) {
    sub__limit(100);
    if (vxevent) evnt(1);
  }
  std::printf("ON TIMER(0.1) ran its handler %d times in 0.55 s\n", timer_runs);
  std::fflush(stdout);
  close_program = 1;  // SYSTEM
  end();
}
