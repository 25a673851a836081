// Generated-program shell: the translation unit of a built program. It includes the
// runtime's public headers and the C++ fragments that the compiler wrote into the
// instance's temporary folder, and holds the runtime functions whose bodies are
// generated per program: CLEAR, the event-trap handlers, the COMMON hand-over of
// CHAIN, and the main module's frame with its ON ERROR and event re-entry.
// Each fragment is named on a line of its own (instances 2 and up rewrite the
// folder once per line). A large program's routines may be built beside it in
// parts of their own (compiler/main/build_parts.cpp); main.txt then holds the
// main module alone.
#include "runtime/program.h"

#include "runtime/program_shell.h"

int32 event_return = 0;
int32 timer_event_occurred = 0, timer_event_id = 0;
int32 key_event_occurred = 0, key_event_id = 0;
int32 strig_event_occurred = 0, strig_event_id = 0;
int32 run_from_line = 0;
ptrszint data_offset = 0;
int32 g_tmp_long = 0;

#include "../temp/global.txt"
#include "../temp/regsf.txt"

// CLEAR: the program's variables, then the fixed tail.
void sub_clear(int32 value, int32 passed) {
  ptrszint tmp_long;  // the erase code of string arrays counts with it
  (void)tmp_long;
#include "../temp/clear.txt"
  clear_tail();
  new_error = 0;
}

// The handlers of ON TIMER, ON KEY and ON STRIG; i64 is the trap's argument.
void event_trap_run(int32 kind, int32 handler, int64 i64) {
  switch (kind) {
    case EVENT_TRAP_TIMER:
      switch (handler) {
#include "../temp/ontimer.txt"
      }
      break;
    case EVENT_TRAP_KEY:
      switch (handler) {
#include "../temp/onkey.txt"
      }
      break;
    case EVENT_TRAP_STRIG:
      switch (handler) {
#include "../temp/onstrig.txt"
      }
      break;
  }
}

// The COMMON variables' records of the CHAIN hand-over file open as FF (the
// locals: runtime/generated_locals.h). The
// restore code starts with the first record's tag in int32val and returns at the
// first record that does not fit, with the error pending.
void chain_common_save(int32 FF) {
  ZELV_CHAIN_LOCALS;
#include "../temp/chain.txt"
}
void chain_common_restore(int32 FF) {
  ZELV_CHAIN_LOCALS;
  if (!chain_get_tag(FF, &int32val)) return;
#include "../temp/inpchain.txt"
}

// A GOSUB event handler's RETURN must leave the nested entry even when the
// handler interrupted a GOSUB of the program: return point 0 returns from it.
static inline void event_return_point() { return_point_push(0); }

// The main module. Entered once by the start-up; entered again (with a null
// argument) for an ON ERROR handler, for a GOSUB event handler, and by RUN inside
// a routine. Its statements and closing brace, then the routines, are main.txt.
void *VXMAIN(void *vxmain_argument) {
  ZELV_STATEMENT_LOCALS;
#include "../temp/mainerr.txt"
  if (timer_event_occurred) {
    timer_event_occurred--;
    event_return++;
    event_return_point();
#include "../temp/ontimerj.txt"
  }
  if (key_event_occurred) {
    key_event_occurred--;
    event_return++;
    event_return_point();
#include "../temp/onkeyj.txt"
  }
  if (strig_event_occurred) {
    strig_event_occurred--;
    event_return++;
    event_return_point();
#include "../temp/onstrigj.txt"
  }
#include "../temp/maindata.txt"
  read_chain_state();
#include "../temp/runline.txt"
#include "../temp/main.txt"
