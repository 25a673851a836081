// A program's lifecycle: process start-up and shutdown, the program thread and the
// window loop, the ends of a program, CLEAR, RUN and CHAIN. The public face of
// runtime/lifecycle, the top of the runtime.
#pragma once
#include "runtime/lifecycle/startup.h"
#include "runtime/lifecycle/program_run.h"
#include "runtime/lifecycle/event_check.h"
#include "runtime/lifecycle/program_end.h"
