// The arguments of statement-style SUB calls go the same road as a function's:
// by reference where the parameter takes a pointer, else as a value of its type.
#include "compiler/expr/call_internal.h"

std::string convertsubargument(IdEntry &routine, int32 routineindex, int32 param, int32 paramtype, const Elements &e,
                               bool bracketed, int32 &typ, StoredArgument *stored) {
  CallFrame f(typ);
  f.func = routine;
  f.funcindex = routineindex;
  f.name = bas::rtrim(routine.lookupname);
  f.subcall = true;
  SpannedElements el(e);
  CallArgument a;
  a.elements = el.whole();
  a.param = param;
  a.paramtype = paramtype;
  a.nelereq = param <= 100 ? routine.nelereq[param - 1] : 0;
  a.bracketed = bracketed;
  a.text = evaluate(a.elements, a.type);
  convertargument(f, a);
  if (routine.libraryroutine) libraryargument(a);
  if (stored) *stored = {a.stored && !routine.libraryroutine, a.storedvalue};
  routine = f.func;
  typ = a.type;
  return a.text;
}
