// The statements that jump or end the program: GOTO, GOSUB, RETURN, ON ... GOTO,
// RUN, END, SYSTEM, STOP and the place check of CLEAR.
#pragma once
#include "runtime/core/types.h"

// RUN-line targets inside routines; 1 at the start of every pass.
extern int32 runlinenumber;
void resetprogramcontrol();
// The statement in mainpass, after "do{"; false when it is none of these.
bool compileprogramcontrol();
