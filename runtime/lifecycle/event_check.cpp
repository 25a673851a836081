// The statement event check and the pending error it hands on.
//
// evnt runs after a statement whenever vxevent is set: it holds the program while
// paused, ends it when it must stop, hands a pending error to the ON ERROR handler
// or the "Unhandled Error #" box, and otherwise runs the due event traps.
#include <string>
#include "runtime/lifecycle/event_check.h"
#include "runtime/lifecycle/startup.h"
#include "runtime/base/dos_memory.h"
#include "runtime/base/errors.h"
#include "runtime/base/string_store.h"
#include "runtime/base/events.h"
#include "runtime/base/thread_flags.h"
#include "runtime/platform/platform.h"

int32 r = 0;

void evnt(int32 line) {
  std::atomic_thread_fence(std::memory_order_acquire);  // the statement's test of the flag is a plain read
  vxevent = 0;
  r = 0;
  while (pause_mask || stop_program) {
    if (stop_program) end();
    threads_wait_until([] { return !pause_mask || stop_program; }, 10);
  }
  if (!new_error) {
    dispatch_event_traps();
    return;
  }
  error_line = line;
  handle_pending_error();
  if (error_retry) {
    error_retry = 0;
    r = 1;
  }
}

void handle_pending_error() {
  if (error_goto_line && !error_handling) {
    error_err = new_error;
    new_error = 0;
    error_erl = last_line;
    error_occurred = 1;
    // A RESUME in a routine the handler called leaves that routine's frame without
    // its exit, so the pools it took from are put back to where the failed
    // statement's frame had them.
    uint8 *static_pointer = mem_static_pointer;
    int32 conventional_sp = cmem_sp;
    uint32 temporaries = vxs_tmp_list_nexti;
    try {
      VXMAIN(nullptr);  // runs the handler; returns at RESUME, RESUME NEXT or RESUME label
    } catch (resume_return &) {
      vxs_cleanup(temporaries, 0);
      mem_static_restore(static_pointer);
      cmem_sp = conventional_sp;
    }
    if (error_resume_label) throw resume_unwind();
    return;
  }
  int32 n = new_error;
  std::string text = "Line:" + std::to_string((uint32)error_line) + "\n" + error_message(n) + "\nContinue?";
  std::string caption = "Unhandled Error #" + std::to_string(n);
  if (message_box(text.c_str(), caption.c_str(), BOX_YESNO) != BOX_ANSWER_YES) {
    process_exit_code = 1;  // ended by the error: a failure to the caller
    close_program = 1;
    end();
  }
  // A full-screen window needs nothing to come back after the box here: the box
  // never leaves the program's window.
  new_error = 0;
}
