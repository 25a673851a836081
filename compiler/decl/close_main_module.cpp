// closemainmodule: the end of the main module's function and of its GOSUB return
// dispatcher, written once before the first SUB or FUNCTION body or at the end.
#include "compiler/decl/decl_internal.h"

void closemainmodule() {
  emitend();
  emitjumps(Fragment::Main, "return NULL;", {""}, "", BlockShape::none());
  emitinclude(Fragment::Main, "ret0.txt", DeclarationKind::ReturnSwitch);
  emitblock(Fragment::Main, "}", BlockShape::closes());
  emitblock(Fragment::Return, "}", BlockShape::closes());
  emitblock(Fragment::Return, "}", BlockShape::closes());
  emitjumps(Fragment::Return, "if(event_return)return NULL;", {""}, "", BlockShape::none());
  emitblock(Fragment::Return, "error(3);", BlockShape::none());
  closereturnsites();
  emitjumps(Fragment::Return, "return NULL;", {""}, "",
            BlockShape::none());  // past a RETURN place the switch does not hold: never reached
  compiler.pass.mainmoduleclosed = 1;
}
