// Emulated I/O ports for OUT, INP and WAIT: the VGA colour registers (3C7h-3C9h)
// on the destination page's palette, the retrace bit of 3DAh and the keyboard
// data port 60h. Any other port is accepted and ignored. Program thread.
#pragma once
#include <atomic>
#include "runtime/base/types.h"

extern int32 dac_write_index, dac_read_index;          // palette entry, 0 to 255
extern int32 dac_write_component, dac_read_component;  // 0 red, 1 green, 2 blue
extern int32 port_unknown;                             // the last OUT or INP named no emulated port

// Set by the window loop on every pass; INP(&H3DA) clears retrace_pending.
extern std::atomic<int32> retrace_pending, retrace_active;

void sub_out(int32 port, int32 value);
int32 func_inp(int32 port);
void sub_wait(int32 port, int32 and_mask, int32 xor_mask, int32 passed);
