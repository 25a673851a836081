// The scalar variable that a bare name in an expression means, declared with its
// default type when the program has none of that name, and the install of the
// declarations that the expressions use for such names.
#include "compiler/decl/decl_internal.h"

void installimplicitdeclarations() { compiler.hooks.implicitdeclarations = {findvariable, declarevariable}; }

int32 findvariable(const std::string &name) {
  std::string missing;
  if (findscalarid(name, missing)) return 1;
  if (missing.empty()) return 0;
  std::string n = missing;
  std::string typ = splitsymbol(n);
  Elements scalar;
  LayoutBuilder layout;
  declarevariable(n, typ, 1, scalar, layout);
  decltrace("CREATING VARIABLE:" + n);
  return 1;
}
