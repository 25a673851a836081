// The statements that jump or end the program: GOTO (and the bare line number
// after IF ... THEN), GOSUB, RETURN, ON ... GOTO/GOSUB, RUN, END, SYSTEM, STOP
// and the place check of CLEAR. Each is a row of the statement table.
#pragma once
#include "runtime/core/types.h"
#include "compiler/statements/statement.h"

// RUN-line targets inside routines; 1 at the start of every pass.
extern int32 runlinenumber;
void resetprogramcontrol();

bool compilegoto(Statement &s);
bool compilelinenumberjump(Statement &s);   // a bare line number after IF ... THEN
bool compilegosubstatement(Statement &s);
bool compilereturnstatement(Statement &s);
bool compileongotostatement(Statement &s);  // ON n GOTO/GOSUB; not ON ERROR or a trap
bool compilerun(Statement &s);
bool compileend(Statement &s);
bool compilesystem(Statement &s);
bool compilestop(Statement &s);
bool compileclear(Statement &s);            // plain CLEAR; the error inside a routine
