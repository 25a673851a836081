// BASIC errors: the deferred error state that every runtime entry point raises through.
#pragma once
#include <atomic>
#include "runtime/core/types.h"

extern std::atomic<int32> new_error;  // first pending error of the statement, 0 none
extern std::atomic<int32> vxevent;    // 1: the next statement end must call evnt

// Records error n (a number below 1 records 5) unless one is already pending.
void error(int32 n);
