// CLEAR, RUN and CHAIN: the entry points that generated code calls, and the
// per-program routines whose bodies the generated-program shell holds.
#pragma once
#include "runtime/core/types.h"

struct vxs;

// Defined by each program's generated-program shell.
void sub_clear(int32 value, int32 passed);       // CLEAR (RUN passes two nulls)
void chain_common_save(int32 file_number);       // COMMON records into the hand-over file
void chain_common_restore(int32 file_number);    // and back, at the start of the next program

void sub_run_init();            // the state that RUN restores
void sub_run(vxs *name);        // RUN of another program
void sub_chain(vxs *name);      // CHAIN; returns only when the target could not be started
void read_chain_state();        // at every start of a main module
