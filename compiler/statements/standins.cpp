// Minimal stand-ins under the real names; weak, so the real definitions take their
// place. Enough for stores into scalar variables.
#include "compiler/statements/standins.h"
#include "compiler/statements/statementsinternal.h"
#include "compiler/expr/expr.h"

__attribute__((weak)) void storereference(const std::string &ref, int32 reftype, const std::string &source,
                                          int32 sourceform) {
  int32 typ = reftype;
  emit(12, referencevalue(ref, typ, 0) + "=" + source + ";");
}
