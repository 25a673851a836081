// Block IF, ELSEIF, ELSE and END IF. Each branch is a C++ if or else block. A
// branch before an ELSEIF ends with a jump past END IF and the ELSEIF's if follows
// it at the same level, so a run of ELSEIFs nests no deeper than one IF (g++ takes
// time and memory beyond the run's length for each level) and the main module's
// cut may split it. ELSE and ELSEIF must meet their IF on top of the stack: one
// inside a block that is still open would land its "}else{" inside that block.
#include "compiler/statements/blocks/blocks_internal.h"
#include "compiler/expr/expr.h"

using namespace blocks;

namespace {

// The IF condition in words 2 to count - 1; a string is no condition.
std::string ifcondition(Statement &s) {
  int32 typ = 0;
  LayoutBuilder layout;
  std::string c = compilecondition(s, 2, s.count - 1, typ, layout);
  addlayout(s, layout);
  if (typ & ISSTRING) compileerror("Expected numeric expression");
  return c;
}

// The level of the IF that ELSE or ELSEIF belongs to: the top entry.
int32 openif(const std::string &message) {
  if (compiler.pass.blocklevel == 0 || compiler.pass.blocktype[compiler.pass.blocklevel] != BLOCK_IF)
    compileerror(message);
  return compiler.pass.blocklevel;
}

}  // namespace

void compileif(Statement &s) {
  statementlabel(s);
  std::string last = s.word(s.count);
  if (last != "THEN" && last != "GOTO") compileerror("Expected IF expression THEN/GOTO");
  int32 level = enterblock();
  compiler.pass.blockline[level] = compiler.pass.sourceline;
  compiler.pass.blocktype[level] = BLOCK_IF;
  compiler.pass.blocknumber[level] = 0;
  compiler.pass.blockelse[level] = 0;
  addlayout(s, "IF");
  std::string c = ifcondition(s);
  nextmainline(MainLine::IfCondition, !callssince(0).any());
  statementline("if (" + enteredonerror(c) + "){", BlockShape::opens(BlockKind::Other));
  if (last == "THEN") {
    addlayout(s, "THEN");
    s.ifthen = 1;
  }
  s.eventcheck = 1;
}

void compileelseif(Statement &s) {
  statementlabel(s);
  int32 level = openif("ELSEIF without IF");
  if (compiler.pass.blockelse[level] == 2) compileerror("ELSEIF invalid after ELSE");
  compiler.pass.blockelse[level] = 1;
  if (s.word(s.count) != "THEN") compileerror("Expected ELSEIF expression THEN");
  addlayout(s, "ELSEIF");
  std::string c = ifcondition(s);
  addlayout(s, "THEN");
  if (!compiler.pass.blocknumber[level]) compiler.pass.blocknumber[level] = nextserial();
  std::string end = "ei_" + number(compiler.pass.blocknumber[level]) + "_end";
  statementjumps("goto " + end + ";}", {end}, BlockShape::none().close().ending('}'));
  statementline("if (" + c + "){", BlockShape::opens(BlockKind::Other));
  s.indentdown = 1;
  s.eventcheck = 1;
}

void compileelse(Statement &s) {
  int32 level = openif("ELSE without IF");
  if (compiler.pass.blockelse[level] == 2) compileerror("IF-THEN already contains an ELSE statement");
  nextmainline(MainLine::Else);
  statementline("}else{", BlockShape::elseline());
  compiler.pass.blockelse[level] = 2;
  if (!s.lineif) s.indentdown = 1;
  addlayout(s, "ELSE");
}

void compileendif(Statement &s) {
  if (compiler.pass.blocklevel == 0 || compiler.pass.blocktype[compiler.pass.blocklevel] != BLOCK_IF)
    compileerror("END IF without IF");
  if (!s.lineif) {
    addlayout(s, "END");
    addlayout(s, "IF");
  }
  nextmainline(MainLine::EndIf);
  statementline("}", BlockShape::closes());
  if (compiler.pass.blocknumber[compiler.pass.blocklevel])
    labelline("ei_" + number(compiler.pass.blocknumber[compiler.pass.blocklevel]) + "_end");
  compiler.pass.blocklevel--;
}
