// The statements that jump or end the program: GOTO (and the bare line number
// after IF ... THEN), RUN, END, SYSTEM, STOP and the place check of CLEAR.
#include <cctype>
#include "compiler/statements/statements_internal.h"
#include "compiler/expr/expr.h"

namespace {

// A jump to a label of the routine being compiled; display receives the label's
// display form.
void jumpto(std::string label, std::string &display) {
  if (!checklabelname(label, display)) compileerror("Invalid label!");
  notejump(referencelabel(label, display));
  emitjumps(Fragment::Main, "goto LABEL_" + label + ";", {"LABEL_" + label}, "", BlockShape::none());
}

bool startsnumber(const std::string &element) {
  return !element.empty() && (std::isdigit((unsigned char)element[0]) || element[0] == '.');
}

// Whether the one element after RUN is a string, which names a program to start: a
// literal, a name with the string symbol, a string CONST, a string variable or the
// name of a string FUNCTION. Anything else is a line number or label.
bool stringelement(const std::string &element) {
  if (element[0] == '"' || element.back() == '$') return true;
  std::string name = bas::ucase(element);
  if (int32 k = findconstant(name)) return (compiler.tables.constanttype[k] & ISSTRING) != 0;
  std::string missing;
  if (findscalarid(element, missing)) return (compiler.tables.currentrecord.vartype & ISSTRING) != 0;
  for (int32 i : IdMatches(element)) {
    (void)i;
    if (compiler.tables.currentrecord.routinekind == 1)
      return (compiler.tables.currentrecord.returntype & ISSTRING) != 0;
  }
  return false;
}

}  // namespace

bool compilerun(Statement &s) {
  bool inroutine = compiler.pass.currentsubnumber != 0;
  bool line = s.count == 2 && !stringelement(s.casedword(2));
  // RUN of the program itself starts its main module again.
  if (s.count == 1 || line) compiler.routines.mainmodule.loops = true;
  if (s.count == 1) {
    emitplain(Fragment::Main, notecall("sub_run_init") + ");");
    emitplain(Fragment::Main, notecall("sub_clear") + "NULL,NULL);");
    if (inroutine) emitplain(Fragment::Main, notecall("VXMAIN", CallKind::Routine) + "NULL);");
    else
      emitjumps(Fragment::Main, compiler.positions.record(PositionedLine().add("goto ").label(0).add(";")), {"S_0"}, "",
                BlockShape::none());
    appendlayout(s, "RUN");
    return true;
  }
  if (line) {
    std::string label = s.casedword(2);
    appendlayout(s, LayoutBuilder("RUN").spaced(labelreference(label, LABELSCOPE_MAIN, "Invalid label!")));
    emitplain(Fragment::Main, notecall("sub_run_init") + ");");
    emitplain(Fragment::Main, notecall("sub_clear") + "NULL,NULL);");
    if (!inroutine) {
      emitjumps(Fragment::Main, "goto LABEL_" + label + ";", {"LABEL_" + label}, "", BlockShape::none());
      return true;
    }
    std::string k = integertext(compiler.runlinenumber++);
    emitjumps(Fragment::RunLine, "if (run_from_line==" + k + "){run_from_line=0;goto LABEL_" + label + ";}",
              {"LABEL_" + label}, "", BlockShape::balanced());
    emitplain(Fragment::Main, "run_from_line=" + k + ";");
    emitplain(Fragment::Main, notecall("VXMAIN", CallKind::Routine) + "NULL);");
    return true;
  }
  LayoutBuilder shown;
  Elements e = fixoperationorder(s.tokens, 2, s.count, shown);
  std::string text = evaluatetotyp(e, ISSTRING);
  emitplain(Fragment::Main, notecall("sub_run") + text + ");");
  appendlayout(s, LayoutBuilder("RUN").spaced(shown));
  return true;
}

bool compilestop(Statement &s) {
  if (s.count > 1) {
    // The value is compiled only for its errors.
    LayoutBuilder shown;
    Elements e = fixoperationorder(s.tokens, 2, s.count, shown);
    evaluatetotyp(e, 64);
    appendlayout(s, LayoutBuilder("STOP").spaced(shown));
  } else {
    appendlayout(s, "STOP");
  }
  emitplain(Fragment::Main, "close_program=1;");
  emitplain(Fragment::Main, notecall("end") + ");");
  return true;
}

bool compilegoto(Statement &s) {
  std::string shown;
  jumpto(s.casedword(2), shown);
  appendlayout(s, LayoutBuilder("GOTO").spaced(shown));
  return true;
}

bool compilelinenumberjump(Statement &s) {
  if (!s.afterthen || !startsnumber(s.word(1))) return false;
  std::string shown;
  jumpto(s.casedword(1), shown);
  appendlayout(s, shown);
  return true;
}

bool compileend(Statement &s) {
  notecall("sub_end");  // the call emitend writes
  emitend();
  appendlayout(s, "END");
  return true;
}

bool compilesystem(Statement &s) {
  emitplain(Fragment::Main, "close_program=1;");
  emitplain(Fragment::Main, notecall("end") + ");");
  appendlayout(s, "SYSTEM");
  return true;
}

// Plain CLEAR; its other forms belong to the built-in statement call.
bool compileclear(Statement &s) {
  if (compiler.pass.currentsubnumber != 0) compileerror("CLEAR cannot be used inside a SUB/FUNCTION");
  if (s.count != 1) return false;
  emitplain(Fragment::Main, notecall("sub_clear") + "0,0);");
  appendlayout(s, "CLEAR");
  return true;
}
