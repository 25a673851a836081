// The block stack: search, and the pieces that
// every block statement shares (the statement label, layout text, conditions,
// label references) with the two dispatch entry points.
#include "compiler/main/blocks/blocksinternal.h"
#include "compiler/expr/expr.h"
#include "compiler/statements/statements.h"
#include "compiler/main/tables.h"

using namespace blocks;

int32 errorhandlercount = 0;

namespace blocks {

// With checking off, labelwritten keeps its value, so the main pass does not jump back to a label
// that was never written.
void statementlabel(Statement &s) {
  if (s.checkingoff) return;
  statementline("S_" + integertext(s.statementnumber) + ":;");
  s.labelwritten = 1;
}

// Empty text is dropped before the separator is added, so the layout never gains a separator with
// nothing behind it.
void addlayout(Statement &s, const std::string &text) {
  if (text.empty()) return;
  if (!s.layout.empty()) s.layout += compiler.elementseparator;
  s.layout += text;
}

void addcomma(Statement &s) { s.layout += compiler.joinseparator + ","; }

} // namespace blocks

// Searches from the innermost level outwards. Level 0 is never examined, which leaves 0 free to
// mean none; findblock(10, 17) finds the nearest SELECT of whatever type class.
int32 findblock(int16 first, int16 last) {
  const MainModule &m = mainmodule;
  for (int32 i = m.blocklevel; i >= 1; i--) {
    if (m.blocktype[i] >= first && m.blocktype[i] <= last) return i;
  }
  return 0;
}

std::string compilevalue(const std::string &list, int32 &typ, std::string &layout) {
  std::string e = fixoperationorder(list);
  // Copied before evaluate runs, so the layout is the one that fixoperationorder left behind.
  layout = compiler.layoutpart;
  std::string text = evaluate(e, typ);
  if (typ & ISVARREF) text = referencevalue(text, typ, 0);
  return text;
}

std::string compilecondition(const std::string &list, int32 &typ, std::string &layout) {
  std::string text = compilevalue(list, typ, layout);
  // Tested only after compilevalue, since evaluating the expression can create the temporaries.
  // The added bracket closes the call that cleanupcalltext opens.
  if (compiler.stringtempflag) text = mainmodule.cleanupcalltext + text + ")";
  return text;
}

// The main module's and RESTORE's scope rules: whether an existing entry is taken.
static bool takeslabel(LabelEntry &l, int32 rule) {
  // Scope -1, left by a RESTORE that created the entry, is still open: the main module claims it
  // by setting 0. An entry of another scope is refused and the search goes on.
  if (rule == LABELSCOPE_MAIN) {
    if (l.labelscope != 0 && l.labelscope != -1) return false;
    l.labelscope = 0;
    l.refsubnumber = compiler.currentsubnumber;
    l.firstuseline = compiler.sourceline;
  } else {
    // RESTORE accepts an entry of whatever scope and leaves that scope alone; a first-use line
    // already recorded is kept.
    l.restoreflag = 1;
    if (l.firstuseline == 0) l.firstuseline = compiler.sourceline;
  }
  return true;
}

std::string labelreference(std::string &label, int32 rule, const std::string &message) {
  if (!checklabelname(label)) compileerror(message);
  if (rule == LABELSCOPE_ROUTINE) {
    referencelabel(label);
    return compiler.layoutpart;
  }
  // Saved ahead of the table work, because a new entry stores this display text and the caller
  // gets it back.
  std::string shown = compiler.layoutpart;
  int32 flags = 0, ref = 0;
  for (int32 found = HashLookup(label, HASHFLAG_LABEL, flags, ref); found; found = HashLookupNext(flags, ref)) {
    LabelEntry &l = mainmodule.labeltable[ref];
    if (takeslabel(l, rule)) return bas::rtrim(l.labeltext);
    // A result of 1 ends the search here; other non-zero results ask HashLookupNext for a further
    // entry of the same name.
    if (found == 1) break;
  }
  int32 i = newlabel();
  HashInsert(label, HASHFLAG_LABEL, i);
  LabelEntry &l = mainmodule.labeltable[i];
  l.labelstate = 0;
  l.labeltext = shown;
  l.firstuseline = compiler.sourceline;
  l.refsubnumber = compiler.currentsubnumber;
  l.labelscope = rule == LABELSCOPE_MAIN ? 0 : -1;
  l.restoreflag = rule == LABELSCOPE_ANY;
  return shown;
}
