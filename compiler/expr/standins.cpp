// Minimal stand-ins under the real names for routines of subsystems not built yet:
// element references, function calls and declarations, the C type helpers and the
// lookup of plain variables. Enough for scalar variables and simple arrays.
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

int32 findvariable(const std::string &name) {
    int32 r = findid(name);
    while (r) {
        if (compiler.currentrecord.vartype) return 1;
        if (r != 2) break;
        compiler.findidrepeat = 1;
        r = findid(name);
    }
    std::string n = name;
    std::string suffix = splitsymbol(n);
    if (suffix.empty()) {
        char c = n.empty() ? 'A' : n[0];
        int32 k = c == '_' ? 27 : (c >= 'a' && c <= 'z' ? c - 32 : c) - 64;
        suffix = k >= 1 && k <= 27 ? compiler.defaultsuffix[k] : "!";
    }
    dim2(n, suffix, 1, "");
    return 1;
}

std::string ctypename(int32 t, const std::string &suffix) {
    if (t & ISARRAYREF) return "";
    if (t & ISSTRING) return "vxs";
    if (t & ISUDTTYPE) return "void";
    std::string u = (t & ISUNSIGNED) ? "u" : "";
    int32 bits = t & 511;
    if (t & ISBITALIGNED) return u + (bits <= 32 ? "int32" : "int64");
    if (t & ISOFFSETTYPE) return u + "ptrszint";
    if (t & ISFLOAT) return bits == 32 ? "float" : bits == 64 ? "double" : "long double";
    return u + "int" + std::to_string(bits);
}

std::string scopeprefix() {
    if (compiler.currentrecord.sharedflag) return "__";
    return "_" + compiler.currentsubname + "_";
}

std::string newbyteelement() {
    std::string name = "byte_element_" + std::to_string(nextserial());
    compilerfileprint(13, "byte_element_struct *" + name + "=NULL;");
    return name;
}
