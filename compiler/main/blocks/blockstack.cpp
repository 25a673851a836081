// The block stack: search, the report of blocks left open, and the pieces that
// every block statement shares (the statement label, layout text, conditions,
// label references) with the two dispatch entry points.
#include "compiler/main/blocks/blocksinternal.h"
#include "compiler/expr/expr.h"
#include "compiler/main/neighbours.h"
#include "compiler/main/tables.h"

using namespace blocks;

int32 errorhandlercount = 0;

namespace blocks {

void statementlabel(BlockStatement &s) {
  if (s.checkingoff) return;
  statementline("S_" + integertext(s.statementnumber) + ":;");
  s.labelwritten = 1;
}

void addlayout(BlockStatement &s, const std::string &text) {
  if (text.empty()) return;
  if (!s.layout.empty()) s.layout += compiler.elementseparator;
  s.layout += text;
}

void addcomma(BlockStatement &s) { s.layout += compiler.joinseparator + ","; }

} // namespace blocks

int32 findblock(int16 first, int16 last) {
  const MainModule &m = mainmodule;
  for (int32 i = m.blocklevel; i >= 1; i--) {
    if (m.blocktype[i] >= first && m.blocktype[i] <= last) return i;
  }
  return 0;
}

int32 openblock(std::string &message) {
  const MainModule &m = mainmodule;
  if (m.blocklevel == 0) return 0;
  int16 kind = m.blocktype[m.blocklevel];
  if (kind == BLOCK_IF) message = "IF without END IF";
  else if (kind == BLOCK_FOR) message = "FOR without NEXT";
  else if (kind == BLOCK_DO || kind == BLOCK_DOCONDITION) message = "DO without LOOP";
  else if (kind == BLOCK_WHILE) message = "WHILE without WEND";
  else message = "SELECT CASE without END SELECT";
  return m.blockline[m.blocklevel];
}

void checkopenblocks() {
  std::string message;
  int32 line = openblock(message);
  if (!line) return;
  compiler.sourceline = line;
  compileerror(message);
}

std::string compilevalue(const std::string &list, int32 &typ, std::string &layout) {
  std::string e = fixoperationorder(list);
  layout = compiler.layoutpart;
  std::string text = evaluate(e, typ);
  if (typ & ISVARREF) text = referencevalue(text, typ, 0);
  return text;
}

std::string compilecondition(const std::string &list, int32 &typ, std::string &layout) {
  std::string text = compilevalue(list, typ, layout);
  if (compiler.stringtempflag) text = mainmodule.cleanupcalltext + text + ")";
  return text;
}

// Scope rules of a label reference: which existing entry a name takes.
static bool takeslabel(LabelEntry &l, int32 rule) {
  int32 sub = compiler.currentsubnumber;
  if (rule == LABELSCOPE_ROUTINE) {
    if (l.labelscope != sub && l.labelscope != -1) return false;
    l.labelscope = sub;
  } else if (rule == LABELSCOPE_MAIN) {
    if (l.labelscope != 0 && l.labelscope != -1) return false;
    l.labelscope = 0;
    l.refsubnumber = sub;
    l.firstuseline = compiler.sourceline;
  } else {
    l.restoreflag = 1;
    if (l.firstuseline == 0) l.firstuseline = compiler.sourceline;
  }
  return true;
}

std::string referencelabel(std::string &label, int32 rule, const std::string &message) {
  if (!checklabelname(label)) compileerror(message);
  std::string shown = compiler.layoutpart;
  int32 flags = 0, ref = 0;
  for (int32 found = HashLookup(label, 2, flags, ref); found; found = HashLookupNext(flags, ref)) {
    LabelEntry &l = mainmodule.labeltable[ref];
    if (takeslabel(l, rule)) return bas::rtrim(l.labeltext);
    if (found == 1) break;
  }
  int32 i = newlabel();
  HashInsert(label, 2, i);
  LabelEntry &l = mainmodule.labeltable[i];
  l.labelstate = 0;
  l.labeltext = shown;
  l.firstuseline = compiler.sourceline;
  if (rule == LABELSCOPE_ROUTINE) {
    l.labelscope = compiler.currentsubnumber;
  } else if (rule == LABELSCOPE_MAIN) {
    l.labelscope = 0;
    l.refsubnumber = compiler.currentsubnumber;
  } else {
    l.labelscope = -1;
    l.restoreflag = 1;
  }
  return shown;
}

bool compileblockstatement(BlockStatement &s) {
  std::string w1 = word(s, 1), w2 = word(s, 2);
  if (w1 == "IF" && s.count >= 3) compileif(s);
  else if (w1 == "ELSEIF" && s.count >= 3) compileelseif(s);
  else if (w1 == "ELSE" && s.count == 1) compileelse(s);
  else if (w1 == "END" && w2 == "IF" && s.count == 2) compileendif(s);
  else if (w1 == "FOR") compilefor(s);
  else if (w1 == "NEXT") compilenext(s);
  else if (w1 == "DO") compiledo(s);
  else if (w1 == "LOOP") compileloop(s);
  else if (w1 == "WHILE") compilewhile(s);
  else if (w1 == "WEND" && s.count == 1) compilewend(s);
  else if (w1 == "SELECT") compileselectcase(s);
  else if (w1 == "CASE") compilecase(s);
  else if (w1 == "END" && w2 == "SELECT" && s.count == 2) compileendselect(s);
  else return false;
  return true;
}

bool compileflowstatement(BlockStatement &s) {
  std::string w1 = word(s, 1), w2 = word(s, 2);
  if (w1 == "EXIT" && s.count == 2 &&
      (w2 == "DO" || w2 == "FOR" || w2 == "WHILE" || w2 == "SUB" || w2 == "FUNCTION")) {
    compileexit(s);
  } else if (w1 == "ON" && w2 == "ERROR" && word(s, 3) == "GOTO" && s.count == 4) {
    compileonerror(s);
  } else if (w1 == "RESUME") {
    compileresume(s);
  } else if (w1 == "RESTORE") {
    compilerestore(s);
  } else {
    return false;
  }
  s.eventcheck = 1;
  return true;
}
