// The scalar variable that a bare name in an expression means, declared with its
// default type when the program has none of that name.
#include "compiler/decl/decl_internal.h"

int32 findvariable(const std::string &name) {
  std::string missing;
  if (findscalarid(name, missing)) return 1;
  if (missing.empty()) return 0;
  std::string n = missing;
  std::string typ = splitsymbol(n);
  std::string scalar, layout;
  declarevariable(n, typ, 1, scalar, layout);
  decltrace("CREATING VARIABLE:" + n);
  return 1;
}
