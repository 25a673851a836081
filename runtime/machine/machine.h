// The emulated PC behind OUT, INP, WAIT, CALL ABSOLUTE and CALL INTERRUPT: its
// I/O ports and a small x86 interpreter with its interrupt services. The public
// face of runtime/machine.
#pragma once
#include "runtime/machine/io_ports.h"
#include "runtime/machine/x86.h"
