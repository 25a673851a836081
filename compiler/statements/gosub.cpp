// GOSUB and RETURN: numbered return points pushed on the runtime's GOSUB stack,
// with one case per call site in the routine's return dispatcher (the Return
// fragment); RETURN label jumps to the label instead. Each routine has one
// dispatcher, placed once at its end: a plain RETURN notes its own place and
// jumps there, and the dispatcher goes on at that place after raising error 3,
// so the generated code grows with the number of GOSUBs plus RETURNs, not with
// their product.
#include "compiler/statements/statements_internal.h"
#include "compiler/expr/expr.h"

void emitgosubcall(const std::string &labelform) {
  std::string k = integertext(compiler.pass.returnpointcounter);
  emitblock(Fragment::Main, notecall("return_point_push") + k + ");", BlockShape::none());
  emitjumps(Fragment::Main, "goto LABEL_" + labelform + ";", {"LABEL_" + labelform}, "", BlockShape::none());
  emitblock(Fragment::Return, "case " + k + ":", BlockShape::none().label());
  emitjumps(Fragment::Return, "goto RETURN_" + k + ";", {"RETURN_" + k}, "", BlockShape::none());
  emitblock(Fragment::Return, "break;", BlockShape::none().leave(BlockStep::Break));
  emitlabel(Fragment::Main, "RETURN_" + k);
  compiler.pass.returnpointcounter++;
}

bool compilegosub(Statement &s) {
  std::vector<std::string> words;
  for (int32 i = 2; i <= s.count; i++) words.push_back(s.casedword(i));
  std::string label, shown;
  if (!checklabelname(words, label, shown)) compileerror("Invalid label");
  referencelabel(label, shown);
  appendlayout(s, LayoutBuilder("GOSUB").spaced(shown));
  emitgosubcall(label);
  return true;
}

bool compilereturn(Statement &s) {
  if (s.count == 1) {
    int32 site = compiler.pass.returnsitecounter++;
    std::string j = integertext(site);
    emitjumps(Fragment::Main, "return_site=" + j + ";goto RETURN_DISPATCH;", {"RETURN_DISPATCH"}, "",
              BlockShape::none());
    if (RoutineRecord *r = compiler.routines.current(compiler.pass.currentsubname)) r->gosub = true;
    emitlabel(Fragment::Main, "RETURN_SITE_" + j);
    compiler.pass.returnsites.push_back(site);
    appendlayout(s, "RETURN");
    return true;
  }
  if (compiler.pass.currentsubnumber != 0) compileerror("RETURN linelabel/linenumber invalid within a SUB/FUNCTION");
  if (s.count > 2) compileerror("Expected linelabel/linenumber after RETURN");
  std::string form = s.casedword(2);
  std::string shown;
  if (!checklabelname(form, shown)) compileerror("Invalid label!");
  referencelabel(form, shown);
  // An empty stack raises error 3 and stays empty.
  emitblock(Fragment::Main, "if (!next_return_point){" + notecall("error") + "3);}else{",
            BlockShape::opens(BlockKind::Other));
  emitblock(Fragment::Main, "next_return_point--;", BlockShape::none());
  emitjumps(Fragment::Main, "goto LABEL_" + form + ";", {"LABEL_" + form}, "", BlockShape::none());
  emitblock(Fragment::Main, "}", BlockShape::closes());
  appendlayout(s, LayoutBuilder("RETURN").spaced(shown));
  return true;
}
