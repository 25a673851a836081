// Block IF, ELSEIF, ELSE and END IF. Each branch is a C++ if or else block; an
// ELSEIF nests its if inside the else block, so END IF closes one brace more per
// ELSEIF. ELSE and ELSEIF must meet their IF on top of the stack: one inside a
// block that is still open would land its "}else{" inside that block.
#include "compiler/statements/blocks/blocksinternal.h"
#include "compiler/state/state.h"

using namespace blocks;

namespace {

// The IF condition in words 2 to count - 1; a string is no condition.
std::string ifcondition(Statement &s) {
  int32 typ = 0;
  std::string layout;
  std::string c = compilecondition(part(s, 2, s.count - 1), typ, layout);
  addlayout(s, layout);
  if (typ & ISSTRING) compileerror("Expected numeric expression");
  return c;
}

// The level of the IF that ELSE or ELSEIF belongs to: the top entry.
int32 openif(const std::string &message) {
  const MainModule &m = mainmodule;
  if (m.blocklevel == 0 || m.blocktype[m.blocklevel] != BLOCK_IF) compileerror(message);
  return m.blocklevel;
}

}  // namespace

void compileif(Statement &s) {
  MainModule &m = mainmodule;
  statementlabel(s);
  std::string last = word(s, s.count);
  if (last != "THEN" && last != "GOTO") compileerror("Expected IF expression THEN/GOTO");
  int32 level = enterblock();
  m.blockline[level] = compiler.sourceline;
  m.blocktype[level] = BLOCK_IF;
  m.blockcounter[level] = 0;
  m.blockelse[level] = 0;
  addlayout(s, "IF");
  std::string c = ifcondition(s);
  statementline("if ((" + c + ")||new_error){");
  if (last == "THEN") {
    addlayout(s, "THEN");
    s.ifthen = 1;
  }
  s.eventcheck = 1;
}

void compileelseif(Statement &s) {
  MainModule &m = mainmodule;
  statementlabel(s);
  int32 level = openif("ELSEIF without IF");
  if (m.blockelse[level] == 2) compileerror("ELSEIF invalid after ELSE");
  m.blockelse[level] = 1;
  m.blockcounter[level]++;
  if (word(s, s.count) != "THEN") compileerror("Expected ELSEIF expression THEN");
  statementline("}else{");
  addlayout(s, "ELSEIF");
  std::string c = ifcondition(s);
  addlayout(s, "THEN");
  statementline("if (" + c + "){");
  s.indentdown = 1;
  s.eventcheck = 1;
}

void compileelse(Statement &s) {
  MainModule &m = mainmodule;
  int32 level = openif("ELSE without IF");
  if (m.blockelse[level] == 2) compileerror("IF-THEN already contains an ELSE statement");
  statementline("}else{");
  m.blockelse[level] = 2;
  if (!s.lineif) s.indentdown = 1;
  addlayout(s, "ELSE");
}

void compileendif(Statement &s) {
  MainModule &m = mainmodule;
  if (m.blocklevel == 0 || m.blocktype[m.blocklevel] != BLOCK_IF) compileerror("END IF without IF");
  if (!s.lineif) addlayout(s, "END" + compiler.elementseparator + "IF");
  statementline("}");
  for (int32 i = 0; i < m.blockcounter[m.blocklevel]; i++) statementline("}");
  m.blocklevel--;
}
