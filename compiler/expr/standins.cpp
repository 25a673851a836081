// Minimal stand-ins under the real names for routines of subsystems not built yet:
// element references, function calls and declarations. Enough for scalar variables
// and simple arrays.
#include "compiler/expr/exprinternal.h"

std::string arrayelementref(const std::string &indexes, int32 &typ) {
    int32 idx = compiler.currentrecordindex;
    int32 element = compiler.currentrecord.arrayelementtype;
    std::string index = indexes.empty() ? "0" : evaluatetotyp(indexes, 64);
    typ = element + ISARRAYREF + ISVARREF;
    return std::to_string(idx) + compiler.referenceseparator + index;
}

std::string udtelementref(std::string &offset, const std::string &chain, int32 &typ) {
    compileerror("User defined types are not supported yet");
}

std::string evaluatefunc(const std::string &args, int32 argcount, int32 &typ) {
    compileerror("Function calls are not supported yet");
}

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
        compiler.currentrecord.arraydims = 1;
        compiler.currentrecord.runtimename = "__ARRAY_" + bas::ucase(name);
    }
    registerid();
}

