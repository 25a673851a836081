// Minimal stand-in under the real name for dim2 of the declarations subsystem, not
// built yet. Enough for scalar variables and simple arrays.
#include <algorithm>
#include "compiler/expr/exprinternal.h"

void dim2(std::string &name, std::string &typ, int32 method, const std::string &bounds) {
    int32 code = typenamecode(typ);
    resetid();
    compiler.currentrecord.lookupname = bas::ucase(name);
    compiler.currentrecord.displayname = name;
    compiler.currentrecord.requiredsuffix = typ;
    if (bounds.empty()) {
        compiler.currentrecord.vartype = code;
    } else {
        compiler.currentrecord.arrayelementtype = code;
        compiler.currentrecord.arraydims = int16(1 + std::count(bounds.begin(), bounds.end(), ','));
        compiler.currentrecord.runtimename = "__ARRAY_" + bas::ucase(name);
    }
    registerid();
}

