// closemainmodule: the end of the main module's function and of its GOSUB return
// dispatcher, written once before the first SUB or FUNCTION body or at the end.
#include "compiler/decl/decl_internal.h"

void closemainmodule() {
  emitend();
  emitjumps(Fragment::Main, "return NULL;", {""});
  emitinclude(Fragment::Main, "ret0.txt", DeclarationKind::ReturnSwitch);
  emit(Fragment::Main, "}");
  emit(Fragment::Return, "}");
  emit(Fragment::Return, "}");
  emitjumps(Fragment::Return, "if(event_return)return NULL;", {""});
  emit(Fragment::Return, "error(3);");
  closereturnsites();
  emitjumps(Fragment::Return, "return NULL;", {""});  // past a RETURN place the switch does not hold: never reached
  compiler.pass.mainmoduleclosed = 1;
}
