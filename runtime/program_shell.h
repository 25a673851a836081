// The globals of the generated-program shell (internal/c/vxx.cpp) that generated
// statements name. The shell defines them; a large program's other translation
// units (its routines, built in parts) see them through this header.
#pragma once
#include "runtime/runtime.h"

// The type flag that generated INPUT statements name for their string variables.
constexpr uint32 ISSTRING = input_type_string;

// Event-trap entries of the main module: the depth of handler calls in progress,
// and per kind the pending entries and the handler they are for.
extern int32 event_return;
extern int32 timer_event_occurred, timer_event_id;
extern int32 key_event_occurred, key_event_id;
extern int32 strig_event_occurred, strig_event_id;
// RUN with a line inside a SUB or FUNCTION: the line's number for the fresh main module.
extern int32 run_from_line;
// The READ position in the program's DATA block; RESTORE sets it.
extern ptrszint data_offset;
// PRINT USING holds new_error here while it prints the text collected so far.
extern int32 g_tmp_long;
