// closemainmodule: the end of the main module's function and of its GOSUB return
// dispatcher, written once before the first SUB or FUNCTION body or at the end.
#include "compiler/decl/declinternal.h"

void closemainmodule() {
  emitend();
  emit(12, "return NULL;");
  emit(12, "}");
  emit(15, "}");
  emit(15, "}");
  emit(15, "if(event_return)return NULL;");
  emit(15, "error(3);");
  compiler.mainmoduleclosed = 1;
}
