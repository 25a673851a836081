// ON expression GOTO/GOSUB label, ...: the selector is kept in a static 32-bit
// variable of the statement's own and compared with each label position in turn.
#include "compiler/statements/statements_internal.h"
#include "compiler/expr/expr.h"

namespace {

// The selector as 32-bit text. Values that a plain assignment would narrow
// (floating, 64-bit and unsigned 32-bit) are rounded and range-checked first, so
// that a negative one stays negative and one past the range matches no position.
std::string selectortext(const std::string &text, int32 typ) {
  int32 bits = typ & TYPESIZEMASK;
  if ((typ & ISFLOAT) || bits > 32 || (bits == 32 && (typ & ISUNSIGNED))) {
    return "vxr_on_selector(" + text + ")";
  }
  return text;
}

}  // namespace

bool compileongoto(Statement &st) {
  // ON ERROR and the event traps have rows of their own.
  for (const char *trap : {"ERROR", "TIMER", "KEY", "STRIG"}) {
    if (st.word(2) == trap) return false;
  }
  int32 n = st.count;
  const std::string expected = "Expected ON expression GOTO/GOSUB label,label,...";
  if (n < 4) compileerror(expected);
  LayoutBuilder layout("ON");
  int32 i = n + 1;
  for (int32 j = 2; j <= n; j++) {
    std::string e = st.word(j);
    if (e == "GOTO" || e == "GOSUB") {
      i = j;
      break;
    }
  }
  if (i == 2 || i >= n) compileerror(expected);
  std::string keyword = st.word(i);
  bool gosub = keyword == "GOSUB";

  LayoutBuilder shown;
  Elements selector = fixoperationorder(st.tokens, 2, i - 1, shown);
  layout.spaced(shown);
  int32 typ = 0;
  std::string text = evaluate(selector, typ);
  if (typ & ISVARREF) text = referencevalue(text, typ, 0);
  if (typ & ISSTRING) compileerror("Expected numeric expression");
  layout.spaced(keyword);

  std::string s = std::to_string(nextserial());
  std::string var = "ongo_" + s;
  emitdeclaration(Fragment::Data, true, "int32 ", var, "0", true);
  compiler.routines.inhand(compiler.pass.currentsubname).statics = true;
  emitblock(Fragment::Main, var + "=" + selectortext(text, typ) + ";", BlockShape::none());

  int32 v = 1;
  bool labelread = false;
  for (int32 j = i + 1; j <= n; j++) {
    std::string e = st.casedword(j);
    if (e == ",") {
      layout.joined(",");
      if (j == n) compileerror("Trailing , invalid");
      v++;
      labelread = false;
      continue;
    }
    if (labelread) compileerror("Expected ,");
    std::string shown;
    if (!checklabelname(e, shown)) compileerror("Invalid label!");
    int32 label = referencelabel(e, shown);
    if (!gosub) notejump(label);
    layout.spaced(shown);
    std::string position = var + "==" + std::to_string(v);
    if (gosub) {
      emitblock(Fragment::Main, "if (" + position + "){", BlockShape::opens(BlockKind::Other));
      emitgosubcall(e);
      emitjumps(Fragment::Main, "goto " + var + "_skip;", {var + "_skip"}, "", BlockShape::none());
      emitblock(Fragment::Main, "}", BlockShape::closes());
    } else {
      emitjumps(Fragment::Main, "if (" + position + ") goto LABEL_" + e + ";", {"LABEL_" + e}, "", BlockShape::none());
    }
    labelread = true;
  }
  emitblock(Fragment::Main, "if (" + var + "<0) " + notecall("error") + "5);", BlockShape::none());
  if (gosub) emitlabel(Fragment::Main, var + "_skip");
  appendlayout(st, layout);
  return true;
}
