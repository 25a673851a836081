// Procedures: the CALL statement and statement-style calls of SUBs, the program's
// own and the built-in statements, with the passing of their arguments.
//
// A statement travels as two element lists (upper case and as written) of the
// same element count. The call's C++ line goes to the Main fragment, temporaries
// to Data and the declaration file; the statement's layout for the editor is returned.
#pragma once
#include <string>
#include "compiler/statements/statement.h"

// The CALL forms. Rewrites INTERRUPT ... into CALL INTERRUPT(...) and CALL name(...)
// into the statement "name ..." for subcallrecord; CALL ABSOLUTE and CALL INTERRUPT
// are left for compilemachinecall. Every statement passes here first; a statement
// that does not begin with CALL is left as it is.
void preparecall(Statement &s);

// CALL ABSOLUTE(arguments, address) and CALL INTERRUPT(X)(number, in, out) after
// preparecall: the calls of the emulated machine. False for another statement.
bool compilemachinecall(Statement &s);

// The idtable index of the SUB that the statement calls, or 0 when the statement
// is no call (an assignment, or no SUB of that name). After CALL a missing SUB
// reports "Expected CALL sub-name [(...)]".
int32 subcallrecord(const Statement &s);

// The general call of the SUB with idtable index routine; returns the layout.
LayoutBuilder compilesubcall(int32 routine, const Statement &s);

// The main pass's statement in hand as a call; false when it is none.
bool compileprocedurecall(Statement &s);

// A SUB or FUNCTION header outside DECLARE LIBRARY blocks: the C++ function's head
// and prologue; the routine's own files take over. DECLARE SUB and DECLARE
// FUNCTION lines are laid out only. False for another statement.
bool compileroutineheader(Statement &s);
// END SUB and END FUNCTION: the epilogue. False for another statement.
bool compileroutineend(Statement &s);
