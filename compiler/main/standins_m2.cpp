// Minimal stand-ins under the real names for the declaration layer that the main
// pass calls; weak, and each goes when its subsystem lands. Enough for
// assignments to plain variables.
#include "compiler/expr/expr.h"
#include "compiler/main/m2neighbours.h"
#include "compiler/main/mainpass.h"
#include "compiler/main/mainstate.h"
#include "compiler/main/tables.h"
#include "compiler/source/source.h"

#define WEAK __attribute__((weak))

namespace {

// Positions count from 1, so 0 is free to mean that no "=" was found. The first match wins: in "a
// = b = c" the second "=" stays in the value.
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
  // For "x = 5" eq is 2 and count is 3. An eq below 2 means no "=" or no target before it; eq
  // equal to count means no value follows.
  if (eq < 2 || eq == count) compileerror("Syntax error");
  int32 typ = 0;
  std::string ref = evaluate(fixoperationorder(elementrange(list, 1, eq - 1)), typ);
  // Evaluating the value replaces layoutpart, so the target's layout is kept here to be joined in
  // front of it.
  std::string layout = c.layoutpart;
  if (!(typ & ISVARREF)) compileerror("Expected variable");
  std::string target = referencevalue(ref, typ, 0);
  std::string value = evaluatetotyp(fixoperationorder(elementrange(list, eq + 1, count)), typ);
  c.layoutpart = layout + c.elementseparator + "=" + c.elementseparator + c.layoutpart;
  if (typ & ISSTRING) compilerfileprint(12, "vxs_set(" + target + "," + value + ");");
  else compilerfileprint(12, target + "=" + value + ";");
}

// The source text goes into the generated assignment as it stands, with no conversion to reftype.
WEAK void storereference(const std::string &ref, int32 reftype, const std::string &source, int32 sourceform) {
  int32 t = reftype;
  compilerfileprint(12, referencevalue(ref, t, 0) + "=" + source + ";");
}

WEAK void closemainmodule() {
  emitend();
  compilerfileprint(12, "return NULL;");
  compilerfileprint(12, "}");
  // File 15 closes two blocks, then returns if event_return is set; otherwise the generated code
  // reaches error(3).
  for (const char *line : {"}", "}", "if(event_return)return NULL;", "error(3);"}) compilerfileprint(15, line);
  compiler.mainmoduleclosed = 1;
}

