// The CALL statement: CALL name(arguments) and CALL name become the statement-style
// call "name arguments"; INTERRUPT and INTERRUPTX without CALL are short forms of
// CALL INTERRUPT. CALL ABSOLUTE and CALL INTERRUPT stay as they are for
// compilemachinecall.
#include "compiler/statements/procedures/procedures.h"
#include "compiler/source/source.h"

void preparecall(Statement &s) {
  ProcedureState &p = compiler.procedures;
  const std::string &sep = compiler.elementseparator;
  p.callwithoutkeyword = 0;
  std::string first = s.word(1);
  if (s.count > 1 && (first == "INTERRUPT" || first == "INTERRUPTX")) {
    s.settext("CALL" + sep + s.casedword(1) + sep + "(" + sep + s.casedwords(2, s.count) + sep + ")");
    first = "CALL";
    p.callwithoutkeyword = 1;
  }
  p.callform = 0;
  if (first != "CALL") return;
  p.callform = 1;
  if (s.count == 1) compileerror("Expected CALL sub-name [(...)]");
  std::string name = s.word(2);
  if (s.count == 2) {
    s.settext(s.casedword(2));
    p.callform = 2;
    return;
  }
  if (s.count <= 4 || s.word(3) != "(" || s.word(s.count) != ")") compileerror("Expected CALL sub-name (...)");
  if (name == "ABSOLUTE" || name == "INTERRUPT" || name == "INTERRUPTX") return;
  std::string arguments = s.casedwords(4, s.count - 1);
  s.settext(arguments.empty() ? s.casedword(2) : s.casedword(2) + sep + arguments);
}
