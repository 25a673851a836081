// The main pass's road into the calls: CALL and a statement that names a SUB.
#include "compiler/main/procedures/procedures.h"
#include "compiler/main/mainpass.h"

bool compileprocedurecall() {
    MainPass &mp = mainpass;
    preparecall(mp.upper, mp.cased, mp.count);
    int32 routine = subcallrecord(mp.upper, mp.cased, mp.count);
    if (!routine) return false;
    appendlayout(compilesubcall(routine, mp.upper, mp.cased, mp.count));
    return true;
}
