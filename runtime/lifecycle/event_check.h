// The statement event check that generated code calls after a statement when
// vxevent is set, and the pending error it hands on.
#pragma once
#include "runtime/base/types.h"

// The statement-retry flag that evnt leaves for the compiled code.
extern int32 r;

// After a statement, while vxevent is set. Cold: the compiled statements keep
// their own path straight and leave the call out of line.
__attribute__((cold)) void evnt(int32 line);
// Called by evnt with error_line set: the ON ERROR handler, or the Yes/No box.
void handle_pending_error();
