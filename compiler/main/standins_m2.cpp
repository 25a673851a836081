// Minimal stand-ins under the real names for the statement compilers and the
// declaration layer that the main pass calls; weak, and each goes when its
// subsystem lands. Enough for assignments to plain variables and one-item PRINT.
#include "compiler/expr/expr.h"
#include "compiler/main/m2neighbours.h"
#include "compiler/main/mainpass.h"
#include "compiler/main/mainstate.h"
#include "compiler/main/tables.h"
#include "compiler/source/source.h"

#define WEAK __attribute__((weak))

namespace {

int32 equalsat(const std::string &list, int32 count) {
  for (int32 i = 1; i <= count; i++) {
    if (elementat(list, i) == "=") return i;
  }
  return 0;
}

} // namespace

WEAK void compileassignment(const std::string &list, int32 count) {
  CompilerState &c = compiler;
  int32 eq = equalsat(list, count);
  if (eq < 2 || eq == count) compileerror("Syntax error");
  int32 typ = 0;
  std::string ref = evaluate(fixoperationorder(elementrange(list, 1, eq - 1)), typ);
  std::string layout = c.layoutpart;
  if (!(typ & ISVARREF)) compileerror("Expected variable");
  std::string target = referencevalue(ref, typ, 0);
  std::string value = evaluatetotyp(fixoperationorder(elementrange(list, eq + 1, count)), typ);
  c.layoutpart = layout + c.elementseparator + "=" + c.elementseparator + c.layoutpart;
  if (typ & ISSTRING) compilerfileprint(12, "vxs_set(" + target + "," + value + ");");
  else compilerfileprint(12, target + "=" + value + ";");
}

WEAK void storereference(const std::string &ref, int32 reftype, const std::string &source, int32 sourceform) {
  int32 t = reftype;
  compilerfileprint(12, referencevalue(ref, t, 0) + "=" + source + ";");
}

WEAK void closemainmodule() {
  emitend();
  compilerfileprint(12, "return NULL;");
  compilerfileprint(12, "}");
  for (const char *line : {"}", "}", "if(event_return)return NULL;", "error(3);"}) compilerfileprint(15, line);
  compiler.mainmoduleclosed = 1;
}

WEAK void compileprint(const std::string &ucaselist, const std::string &list, int32 n) {
  CompilerState &c = compiler;
  std::string layout = elementat(ucaselist, 1);
  if (n == 1) {
    compilerfileprint(12, "vxs_print(nothingstring,1);");
  } else {
    int32 typ = 0;
    std::string e = fixoperationorder(elementrange(list, 2, n));
    std::string v = evaluate(e, typ);
    if (typ & ISVARREF) v = referencevalue(v, typ, 0);
    if (!(typ & ISSTRING)) v = "vxs_str((double)(" + v + "))";
    compilerfileprint(12, "vxs_print(" + v + ",1);");
    layout += c.elementseparator + c.layoutpart;
  }
  c.layoutpart = layout;
}

WEAK void compilefileprint(const std::string &ucaselist, const std::string &list, int32 n) {
  compileerror("PRINT # is not supported yet");
}
WEAK void compilewrite(const std::string &list, int32 n) { compileerror("WRITE is not supported yet"); }
WEAK void compilefilewrite(const std::string &list, int32 n) { compileerror("WRITE # is not supported yet"); }
WEAK void compileread(const std::string &list, int32 n) { compileerror("READ is not supported yet"); }

// The current-routine rule of a label reference.
WEAK int32 referencelabel(const std::string &labelform) {
  CompilerState &c = compiler;
  MainModule &m = mainmodule;
  int32 flags = 0, ref = 0;
  for (int32 r = HashLookup(labelform, HASHFLAG_LABEL, flags, ref); r; r = HashLookupNext(flags, ref)) {
    LabelEntry &e = m.labeltable[ref];
    if (e.labelscope == c.currentsubnumber || e.labelscope == -1) {
      e.labelscope = c.currentsubnumber;
      c.layoutpart = bas::rtrim(e.labeltext);
      return ref;
    }
    if (r != 2) break;
  }
  std::string text = c.layoutpart;
  int32 i = newlabel();
  HashInsert(labelform, HASHFLAG_LABEL, i);
  LabelEntry &e = m.labeltable[i];
  e.labelstate = 0;
  e.labeltext = text;
  e.firstuseline = c.sourceline;
  e.labelscope = c.currentsubnumber;
  return i;
}

// The C++ build.
WEAK bool buildexecutable() { return false; }
