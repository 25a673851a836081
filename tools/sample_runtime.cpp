// The sample's stand-in until the compiler builds BASIC programs: a main module
// written by hand against the installation, as a compiled program calls the
// runtime. It shows the clock, COMMAND$ and an ON TIMER handler at work. Its
// lines are PRINTed on the screen; run headless with ZELV_SCREEN=- the final
// screen comes out on standard output.
#include <cstdarg>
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

// PRINT of one formatted line.
static void say(const char *format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  vxs_print(vxs_new_txt(line), 1);
}

void *VXMAIN(void *) {
  say("Hello from a program on the ZELV runtime.");
  say("DATE$ = %s, TIME$ = %s, TIMER = %.2f", text(func_date()).c_str(), text(func_time()).c_str(),
              func_timer(0, 0));
  say("COMMAND$ = \"%s\"", text(func_command()).c_str());
  ontimer_setup(0, 0.1, 1, 0);  // ON TIMER(0.1) GOSUB ...: TIMER ON
  sub_timer(0, TRAP_ACTION_ON, 1);
  double start = func_timer(0.001, 1);
  while (func_timer(0.001, 1) - start < 0.55) {
    sub__limit(100);
    if (vxevent) evnt(1);
  }
  say("ON TIMER(0.1) ran its handler %d times in 0.55 s", timer_runs);
  close_program = 1;  // SYSTEM
  end();
}
