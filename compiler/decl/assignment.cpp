// compileassignment: target = expression. The first "=" outside brackets separates
// the two sides; the target becomes a reference and storereference writes the store.
#include "compiler/decl/decl_internal.h"

void compileassignment(const std::vector<Token> &words, LayoutBuilder &layout) {
  int32 count = (int32)words.size();
  int32 level = 0, i = 0;
  // Only the first "=" outside brackets splits the statement; later ones are comparisons in the
  // value. "a = b = c" splits at word 2, and the "=" in "x(i = 1) = 5" is passed over.
  for (int32 k = 1; k <= count; k++) {
    const std::string &e = words[(size_t)k - 1].text;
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

  LayoutBuilder targetlayout;
  Elements target = fixoperationorder(words, 1, i - 1, targetlayout);
  std::string ref;
  int32 typ = 0;
  bool found = false;
  // A single-word target takes the first matching scalar that is not of a user-defined type.
  // IdMatches makes each match the current record, which makeidreference then uses. Everything
  // else goes through evaluate.
  if (i == 2 && target.size() == 1) {
    for (int32 i : IdMatches(target[0])) {
      (void)i;
      if (compiler.tables.currentrecord.vartype != 0 && !(compiler.tables.currentrecord.vartype & ISUDTTYPE)) {
        makeidreference(ref, typ);
        found = true;
        break;
      }
    }
  }
  if (!found) ref = evaluate(target, typ);
  // evaluate also accepts expressions that yield a mere value, and those have no place to store
  // into.
  if (!(typ & ISVARREF)) compileerror("Expected variable =");
  // "a() = 1": a whole array is no place to store one value.
  if (i == 4 && words[1].text == "(" && words[2].text == ")") compileerror("Array index missing");
  Elements source;
  source.reserve((size_t)(count - i));
  for (int32 k = i + 1; k <= count; k++) source.push_back(words[(size_t)k - 1].text);
  LayoutBuilder sourcelayout;
  storereference(ref, typ, source, sourcelayout);
  // One of these type bits is enough to make the store not plain.
  compiler.line.statement.plainstore =
      !(typ & (ISSTRING | ISARRAYREF | ISUDTTYPE | ISBITALIGNED | ISINCONVENTIONALMEMORY | ISOFFSETTYPE));
  layout = targetlayout.spaced("=").spaced(sourcelayout);
}
