// compileassignment: target = expression. The first "=" outside brackets separates
// the two sides; the target becomes a reference and storereference writes the store.
#include "compiler/decl/decl_internal.h"

void compileassignment(const std::string &list, int32 count, LayoutBuilder &layout) {
  int32 level = 0, i = 0;
  for (int32 k = 1; k <= count; k++) {
    std::string e = elementat(list, k);
    char first = e.empty() ? '\0' : e[0];
    if (first == '(') level++;
    if (first == ')') level--;
    if (first == '=' && level == 0) {
      i = k;
      break;
    }
  }
  if (i == 0) compileerror("Expected =");
  if (i == 1) compileerror("Expected ... =");
  if (i == count) compileerror("Expected = ...");

  std::string targetlayout;
  std::string target = fixoperationorder(elementrange(list, 1, i - 1), targetlayout);
  std::string ref;
  int32 typ = 0;
  bool found = false;
  if (i == 2) {
    for (int32 i : IdMatches(target)) {
      (void)i;
      if (compiler.tables.currentrecord.vartype != 0 && !(compiler.tables.currentrecord.vartype & ISUDTTYPE)) {
        makeidreference(ref, typ);
        found = true;
        break;
      }
    }
  }
  if (!found) ref = evaluate(target, typ);
  if (!(typ & ISVARREF)) compileerror("Expected variable =");
  // "a() = 1": a whole array is no place to store one value.
  if (i == 4 && elementat(list, 2) == "(" && elementat(list, 3) == ")") compileerror("Array index missing");
  LayoutBuilder sourcelayout;
  storereference(ref, typ, elementrange(list, i + 1, count), 0, sourcelayout);
  layout = LayoutBuilder(targetlayout).spaced("=").spaced(sourcelayout);
}
