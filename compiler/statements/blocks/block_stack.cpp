// The block stack: search, the report of a block left open, and the pieces that
// every block statement shares (the statement label, layout text, conditions).
#include "compiler/statements/blocks/blocks_internal.h"
#include "compiler/expr/expr.h"

using namespace blocks;

namespace blocks {

std::string enteredonerror(const std::string &c) {
  CallFacts calls = callssince(0);
  return !calls.any() ? "(" + c + ")" : "(" + c + ")||new_error";
}

std::string cleanupcall(const std::string &text) {
  notecall("vxs_cleanup");
  return compiler.mainmodule.cleanupcalltext + text + ")";
}

void statementlabel(Statement &s) {
  if (s.checkingoff) return;
  // Only a RESUME that retries jumps back to a condition: where the program has
  // none, the condition's check needs no label to go back to. The walk along the
  // paths still takes the label's place, so the condition's facts do not change.
  if (!compiler.retries) {
    nextmainline(MainLine::StatementLabel);
    compiler.paths.written(compiler.checks, compiler.jumps.written.size());
    s.labelwritten = 1;
    return;
  }
  nextmainline(MainLine::StatementLabel);
  emitjumps(Fragment::Main, compiler.positions.recordlabel(s.statementnumber), {},
            "S_" + integertext(s.statementnumber), BlockShape::none());
  s.labelwritten = 1;
}

void addlayout(Statement &s, const std::string &text) {
  if (!text.empty()) s.layout.element(text);
}

void addlayout(Statement &s, const LayoutBuilder &layout) {
  if (!layout.empty()) s.layout.element(layout);
}

void addcomma(Statement &s) { s.layout.joined(","); }

}  // namespace blocks

void openblockreport() {
  if (compiler.pass.blocklevel == 0) return;
  int32 kind = compiler.pass.blocktype[compiler.pass.blocklevel];
  reportatline(compiler.pass.blockline[compiler.pass.blocklevel]);
  if (kind == BLOCK_IF) compileerror("IF without END IF");
  if (kind == BLOCK_FOR) compileerror("FOR without NEXT");
  if (kind == BLOCK_DO || kind == BLOCK_DOCONDITION) compileerror("DO without LOOP");
  if (kind == BLOCK_WHILE) compileerror("WHILE without WEND");
  compileerror("SELECT CASE without END SELECT");
}

int32 findblock(int16 first, int16 last) {
  for (int32 i = compiler.pass.blocklevel; i >= 1; i--) {
    if (compiler.pass.blocktype[i] >= first && compiler.pass.blocktype[i] <= last) return i;
  }
  return 0;
}

std::string compilevalue(const Statement &s, int32 first, int32 last, int32 &typ, LayoutBuilder &layout) {
  Elements e = fixoperationorder(s.tokens, first, last, layout);
  std::string text = evaluate(e, typ);
  if (typ & ISVARREF) text = referencevalue(text, typ, 0);
  return text;
}

std::string compilecondition(const Statement &s, int32 first, int32 last, int32 &typ, LayoutBuilder &layout) {
  size_t mark = callmark();
  std::string text = compilevalue(s, first, last, typ, layout);
  if (compiler.line.statement.stringtempflag && callssince(mark).temporary()) text = cleanupcall(text);
  return text;
}
