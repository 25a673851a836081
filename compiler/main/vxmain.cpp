// The system's main module; runs on the runtime's program thread. Until the
// compiler is built it only shows that the runtime runs, and ends like SYSTEM.
#include <cstdio>
#include "compiler/main/main.h"

static std::string text_of(vxs *s) {
  std::string t((const char *)s->chr, s->len);
  vxs_free(s);
  return t;
}

void *VXMAIN(void *arg) {
  std::printf("ZELV 0.942: runtime started on %s at %s (TIMER %.2f); window, program and timer threads run.\n",
              text_of(func_date()).c_str(), text_of(func_time()).c_str(), func_timer(0.001, 1));
  std::printf("The compiler and the editor are not built yet.\n");
  close_program = 1;
  end();
}
