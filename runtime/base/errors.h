// BASIC errors: the deferred error state that every runtime entry point raises
// through, the ON ERROR globals that generated code shares, the error texts, and
// the program thread's last step.
#pragma once
#include <atomic>
#include "runtime/base/types.h"

// A flag that every compiled statement tests: its test as a condition is one
// compare with memory where the C++ compiler can place the flag's address in the
// instruction (optimised x86-64 code outside a shared object); the value itself is
// read as any atomic is. evnt orders what it reads after a set flag. Only an
// optimised unit inlines the test at every statement: forced at -O0, the inlining
// alone made a unit of a few thousand statements build two to three times slower.
#ifdef __OPTIMIZE__
#define STATEMENT_FLAG_INLINE __attribute__((always_inline))
#else
#define STATEMENT_FLAG_INLINE
#endif
struct statement_flag : std::atomic<int32> {
  using std::atomic<int32>::atomic;
  using std::atomic<int32>::operator=;
  STATEMENT_FLAG_INLINE explicit operator bool() const noexcept {
#if defined(__x86_64__) && defined(__OPTIMIZE__) && (!defined(__PIC__) || defined(__PIE__))
    asm goto("cmpl $0,%a0\n\tjne %l1" : : "i"(this) : "cc" : set);
    return false;
  set:
    return true;
#else
    return load(std::memory_order_relaxed) != 0;
#endif
  }
};
extern statement_flag new_error;  // first pending error of the statement, 0 none
extern statement_flag vxevent;    // 1: the next statement end must call evnt

// ON ERROR state shared with generated code (program thread only).
extern int32 error_goto_line;  // active handler's number, 0 none
extern int32 error_handling;   // 1 while a handler runs
extern int32 error_occurred;   // set just before the main module is re-entered
extern int32 error_err;        // ERR
extern double error_erl;       // ERL
extern double last_line;       // the last numeric line label passed
extern int32 error_retry;      // RESUME: run the failed statement again
extern int32 error_line;       // source line whose event check found the error
// RESUME label in the main module: the number of its target in the main module's
// RUN-line dispatch, 0 none. The handler's call returns with it set; the runtime
// then unwinds the program thread to its root (resume_unwind), which enters the
// main module again, so each error and RESUME leaves nothing on the stack.
extern int32 error_resume_label;
struct resume_unwind {};
// RESUME or RESUME NEXT in a SUB or FUNCTION that the handler called cannot return
// from the handler's call of the main module itself: it throws resume_return,
// which ends that call where handle_pending_error made it.
struct resume_return {};
[[noreturn]] void resume_from_routine();

// Records error n (a number below 1 records 5) unless one is already pending.
// Fatal numbers end the process at once through fatal_error_exit.
void error(int32 n);
// The end of the process at a fatal error, with its box's text and caption
// ("Critical Error #n"): start-up points it at the box, the files' flush and the
// exit. Unset, the caption and text go to standard error. Either way the process
// then ends with code 1.
extern void (*fatal_error_exit)(const char *text, const char *caption);
// The ERROR statement: a program's own code is always an ordinary, trappable error,
// even where it matches a fatal number.
void sub_error(uint32 n);
bool error_is_fatal(int32 n);
const char *error_message(int32 n);  // "Unprintable error" for unknown numbers

int32 get_error_err();
double get_error_erl();
int32 func__errorline();

// end() throws this to unwind the program thread to its root, which catches it.
// Runtime-private: generated code, the compiler and the editor never catch it
// (they catch only their own exception types).
struct program_thread_unwind {};
// The program thread's last step: marks it as ended, waits for the shutdown and
// unwinds to the thread's root. Never returns.
[[noreturn]] void end();
