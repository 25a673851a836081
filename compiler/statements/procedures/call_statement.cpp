// The CALL statement: CALL name(arguments) and CALL name become the statement-style
// call "name arguments"; INTERRUPT and INTERRUPTX without CALL are short forms of
// CALL INTERRUPT. CALL ABSOLUTE and CALL INTERRUPT stay as they are for
// compilemachinecall.
#include "compiler/statements/procedures/procedures.h"
#include "compiler/source/source.h"

ProcedureState procedurestate;

namespace {

// Both lists become their elements first to last (1-based), with a prefix.
void keepelements(std::string &list, const std::string &prefix, int32 first, int32 last) {
  std::string kept = elementrange(list, first, last);
  if (prefix.empty()) list = kept;
  else list = kept.empty() ? prefix : prefix + compiler.elementseparator + kept;
}

}  // namespace

void preparecall(std::string &upper, std::string &cased, int32 &count) {
  ProcedureState &p = procedurestate;
  const std::string &sep = compiler.elementseparator;
  p.callwithoutkeyword = 0;
  std::string first = elementat(upper, 1);
  if (count > 1 && (first == "INTERRUPT" || first == "INTERRUPTX")) {
    upper = "CALL" + sep + first + sep + "(" + sep + elementrange(upper, 2, count) + sep + ")";
    cased = "CALL" + sep + elementat(cased, 1) + sep + "(" + sep + elementrange(cased, 2, count) + sep + ")";
    count += 3;
    first = "CALL";
    p.callwithoutkeyword = 1;
  }
  p.callform = 0;
  if (first != "CALL") return;
  p.callform = 1;
  if (count == 1) compileerror("Expected CALL sub-name [(...)]");
  std::string name = elementat(upper, 2);
  if (count == 2) {
    keepelements(upper, "", 2, 2);
    keepelements(cased, "", 2, 2);
    count = 1;
    p.callform = 2;
    return;
  }
  if (count <= 4 || elementat(upper, 3) != "(" || elementat(upper, count) != ")")
    compileerror("Expected CALL sub-name (...)");
  if (name == "ABSOLUTE" || name == "INTERRUPT" || name == "INTERRUPTX") return;
  keepelements(upper, elementat(upper, 2), 4, count - 1);
  keepelements(cased, elementat(cased, 2), 4, count - 1);
  count -= 3;
}
