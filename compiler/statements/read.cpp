// READ: each target takes the next item of the program's DATA block, a string
// through sub_read_string, a number through a store of the read function that
// suits its type.
#include "compiler/statements/statements_internal.h"
#include "compiler/decl/decl.h"
#include "compiler/expr/expr.h"

namespace {

// The read call whose value a numeric target of type code typ stores.
std::string readvaluetext(int32 typ) {
  const std::string block = "data,&data_offset,data_size";
  int32 bits = typ & TYPESIZEMASK;
  if (!(typ & ISFLOAT) && bits == 64) {
    return notecall((typ & ISUNSIGNED) ? "func_read_uint64" : "func_read_int64") + block + ")";
  }
  std::string call = notecall("func_read_float") + block + "," + integertext(typ) + ")";
  if (typ & ISBITALIGNED) return "((int64)" + call + ")";
  return call;
}

}  // namespace

bool compileread(Statement &s) {
  int32 n = s.count;
  LayoutBuilder layout("READ");
  if (n == 1) compileerror("Expected variable");
  // A failing read stops the statement, so later targets keep their values.
  std::string serial = serialtext();
  int32 depth = 0, first = 2;
  for (int32 i = 2; i <= n; i++) {
    const std::string &e = s.casedword(i);
    if (e == "(") depth++;
    if (e == ")") depth--;
    bool ends = (e == "," && depth == 0) || i == n;
    if (!ends) continue;
    // The target runs to the comma, or to the last word (a final comma with it).
    int32 last = i == n ? i : i - 1;
    if (last < first) compileerror("Expected , ...");
    LayoutBuilder shown;
    Elements normal = fixoperationorder(s.tokens, first, last, shown);
    layout.spaced(shown);
    if (i != n) layout.joined(",");
    int32 typ = 0;
    std::string ref = evaluate(normal, typ);
    if (!(typ & ISVARREF)) compileerror("Expected variable");
    if (typ & ISSTRING) {
      int32 t = typ;
      std::string value = referencevalue(ref, t, 0);
      emitplain(Fragment::Main, notecall("sub_read_string") + "data,&data_offset,data_size," + value + ");");
      compiler.line.statement.stringtempflag = 1;
    } else {
      LayoutBuilder storelayout;
      storereference(ref, typ, readvaluetext(typ), true, storelayout);
    }
    emitskip(serial);
    first = i + 1;
  }
  emitlabel(Fragment::Main, "skip" + serial);
  if (compiler.line.statement.stringtempflag) emitplain(Fragment::Main, cleanupline());
  appendlayout(s, layout);
  return true;
}
