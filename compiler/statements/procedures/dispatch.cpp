// The main pass's road into the calls: CALL and a statement that names a SUB.
#include "compiler/statements/procedures/procedures.h"
#include "compiler/source/source.h"

bool compileprocedurecall(Statement &s) {
  preparecall(s);
  if (compilemachinecall(s)) return true;
  int32 routine = subcallrecord(s);
  if (!routine) return false;
  appendlayout(s, compilesubcall(routine, s));
  return true;
}
