// BASIC error raising, the error-number texts and the program thread's end.
//
// Errors are deferred: error() records the first number of a statement in
// new_error and sets vxevent; the statement's evnt call then hands it to
// handle_pending_error on the program thread. Only the fatal numbers act at once,
// from whatever thread raises them, through fatal_error_exit.
#include <cstdio>
#include <cstdlib>
#include <string>
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"

// Keeps the error state that raising code, statement checks and handlers share, and turns an error
// number into a pending error or the end of the process. error tests for fatal numbers first;
// sub_error skips that test, and both meet in raise_pending, where the first number wins. Of this
// state only new_error and vxevent are atomic, so the plain globals after them must stay on the
// program thread. end unwinds that thread by a throw once stop_program is set.
statement_flag new_error{0};
statement_flag vxevent{0};
int32 error_goto_line = 0;
int32 error_handling = 0;
int32 error_occurred = 0;
int32 error_err = 0;
double error_erl = 0;
double last_line = 0;
int32 error_retry = 0;
int32 error_resume_label = 0;
int32 error_line = 0;

void resume_from_routine() { throw resume_return(); }

struct error_text {
  int32 number;
  const char *text;
};
static const error_text error_texts[] = {
    {1, "NEXT without FOR"},
    {2, "Syntax error"},
    {3, "RETURN without GOSUB"},
    {4, "Out of DATA"},
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {8, "Label not defined"},
    {9, "Subscript out of range"},
    {10, "Duplicate definition"},
    {11, "Division by zero"},
    {12, "Illegal in direct mode"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {16, "String formula too complex"},
    {17, "Cannot continue"},
    {18, "Function not defined"},
    {19, "No RESUME"},
    {20, "RESUME without error"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {26, "FOR without NEXT"},
    {27, "Out of paper"},
    {29, "WHILE without WEND"},
    {30, "WEND without WHILE"},
    {33, "Duplicate label"},
    {35, "Subprogram not defined"},
    {37, "Argument-count mismatch"},
    {38, "Array not defined"},
    {40, "Variable required"},
    {50, "FIELD overflow"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {56, "FIELD statement active"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {69, "Communication-buffer overflow"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {73, "Feature unavailable"},
    {74, "Rename across disks"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {258, "Invalid handle"},
};

const char *error_message(int32 n) {
  for (const error_text &e : error_texts)
    if (e.number == n) return e.text;
  return "Unprintable error";
}

// 258 lies among these numbers but is left out, so it stays trappable and has its text in
// error_texts.
bool error_is_fatal(int32 n) { return n == 256 || n == 257 || n == 259 || n == 260 || (n >= 502 && n <= 517); }

// The runtime cannot go on: box, best-effort flush of open files, exit 1.
void (*fatal_error_exit)(const char *text, const char *caption) = nullptr;

// The memory message is the starting text and stays for 257 and 502 to 517; the caption tells
// these apart: 257 gives "Critical Error #1", 502 gives #2 and 517 gives #17.
[[noreturn]] static void error_fatal(int32 n) {
  const char *text = "Out of memory";
  std::string caption = "Critical Error";
  if (n == 256) text = "Out of stack space";
  if (n == 259) text = "Cannot find dynamic library file";
  if (n == 260) text = "Sub/Function does not exist in dynamic library";
  if (n == 257) caption += " #1";
  if (n >= 502) caption += " #" + std::to_string(n - 500);
  if (fatal_error_exit) {
    fatal_error_exit(text, caption.c_str());
  } else {
    std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text);
  }
  // _Exit runs no atexit handlers or static destructors, so the C streams are flushed by hand
  // first. This also covers a fatal_error_exit that returns.
  std::fflush(nullptr);
  std::_Exit(1);
}

static void raise_pending(int32 n) {
  if (n < 1) n = 5;
  int32 none = 0;
  // The exchange succeeds only while new_error is 0, so a later error cannot replace the first.
  // The number is in place before vxevent goes up, or a check could find the flag without an
  // error.
  if (new_error.compare_exchange_strong(none, n)) vxevent = 1;
}

void error(int32 n) {
  if (error_is_fatal(n)) error_fatal(n);
  raise_pending(n);
}

// The cast turns codes from 2147483648 up into negative numbers, which raise_pending records as 5.
void sub_error(uint32 n) { raise_pending(static_cast<int32>(n)); }

int32 get_error_err() { return error_err; }
double get_error_erl() { return error_erl; }
int32 func__errorline() { return error_line; }

void end() {
  threads_exited.fetch_or(1);
  threads_wake();
  // A wait that ends without stop_program set only starts the next one, so the throw cannot come
  // early.
  while (!threads_wait_until([] { return stop_program != 0; }, 1000)) {
  }
  throw program_thread_unwind{};
}
