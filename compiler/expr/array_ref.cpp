// arrayelementref: the index list after an array's name into a reference text that
// carries the element's position, counted from 0, as a C++ expression.
//
// Every index is checked at run time by array_check against the array descriptor:
// the group of BASIC dimension k of an N-dimensional array starts at word
// 4 * (N - k + 1) and holds the lower bound, the element count and the multiplier.
// The first index varies fastest and so has no multiplier.
#include "compiler/expr/expr_internal.h"

std::string arrayelementref(const Span &el, int32 &typ) {
  CompilerState &c = compiler;
  compiler.line.statement.arrayreferenceflag = 1;
  // Compiling the indexes runs evaluate again, which replaces currentrecord.
  int32 idx = compiler.tables.currentrecordindex;
  IdEntry array = compiler.tables.currentrecord;
  typ = array.arrayelementtype + ISARRAYREF + ISVARREF;
  std::string name = bas::rtrim(array.runtimename);
  std::string head = integertext(idx) + c.referenceseparator;
  compiler.expr.failpoints++;  // the index check

  if (el.empty()) return head + "0";

  int32 dims = 1;
  for (size_t i = 0; i < el.size(); i = el.after(i) + 1)
    if (el[i] == ",") dims++;
  if (array.arraydims == -1) {
    int16 &used = compiler.tables.iduseddimensions[idx];
    if (used != 0 && used != dims) compileerror("Cannot change the number of elements an array has!");
    if (dims == 1) compiler.tables.idtable[idx].arraydims = 1;
    used = int16(dims);
  } else if (dims != array.arraydims) {
    compileerror("Cannot change the number of elements an array has!");
  }

  if (el[el.size() - 1] == ",") compileerror("Array index missing");
  std::string position;
  size_t start = 0;
  int32 k = 1;
  for (size_t i = 0; i < el.size(); i = el.after(i) + 1) {
    bool last = el.after(i) + 1 == el.size();
    if (!last && el[i] != ",") continue;
    size_t end = last ? el.size() : i;  // [start, end)
    std::string index;
    if (end > start) index = evaluatetotyp(el.part(start, end), 64);
    if (index.empty()) compileerror("Array index missing");
    int32 g = ad::groupof(k, dims);
    position += notecall("array_check") + "(" + index + ")-" + arraygroupword(name, g, ad::LBOUND) + "," +
                arraygroupword(name, g, ad::COUNT) + ")";
    if (k > 1) position += "*" + arraygroupword(name, g, ad::MULTIPLIER);
    position += "+";
    start = i + 1;
    k++;
  }
  position.pop_back();
  return head + position;
}
