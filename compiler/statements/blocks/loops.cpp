// DO ... LOOP, WHILE ... WEND and EXIT: C++ while and do loops, each followed by
// its exit label, which EXIT jumps to.
#include "compiler/statements/blocks/blocks_internal.h"

using namespace blocks;

namespace {

// A numeric condition of words first to the end; a string one is refused with
// the statement's own message.
std::string numericcondition(Statement &s, int32 first, const std::string &refusal) {
  int32 typ = 0;
  LayoutBuilder layout;
  std::string c = compilecondition(s, first, s.count, typ, layout);
  addlayout(s, layout);
  // The type is known only once the expression has been compiled, so the check comes last.
  // compileerror leaves by exception, and the callers write their loop line only after this
  // returns, so a refused condition puts no loop line into the C++ text.
  if (typ & ISSTRING) compileerror(refusal);
  return c;
}

// Pushes a loop entry with the line that openblockreport names if the loop stays open. The caller
// must still set blocknumber, because WEND, LOOP and EXIT build the exit label from it.
int32 pushloop(int16 kind) {
  int32 level = enterblock();
  compiler.pass.blockline[level] = compiler.pass.sourceline;
  compiler.pass.blocktype[level] = kind;
  compiler.routines.inhand(compiler.pass.currentsubname).loops = true;
  return level;
}

// The condition after WHILE or UNTIL of DO or LOOP (keyword) as a C++ test that is
// true while the loop goes on; adds its layout.
std::string loopcondition(Statement &s, const std::string &keyword) {
  std::string w = s.word(2);
  if (w != "WHILE" && w != "UNTIL") compileerror(keyword + " ERROR! Expected WHILE or UNTIL after " + keyword + ".");
  if (s.count < 3) compileerror(keyword + " ERROR! Expected expression after " + w + ".");
  addlayout(s, w);
  std::string c = numericcondition(s, 3, keyword + " ERROR! Cannot accept a STRING type.");
  // UNTIL is negated because the C++ loops test for going on; the brackets keep the negation over
  // the whole condition, so a OR b is not split.
  return w == "WHILE" ? c : "!(" + c + ")";
}

}  // namespace

void compilewhile(Statement &s) {
  statementlabel(s);
  int32 level = pushloop(BLOCK_WHILE);
  compiler.pass.blocknumber[level] = nextserial();
  if (s.count < 2) compileerror("WHILE ERROR! Expected expression after WHILE.");
  addlayout(s, "WHILE");
  std::string c = numericcondition(s, 2, "WHILE ERROR! Cannot accept a STRING type.");
  statementline("while(" + enteredonerror(c) + "){", BlockShape::opens(BlockKind::Loop));
  s.eventcheck = 1;
}

// Only the top entry counts: an IF or DO still open inside the WHILE is refused here, which keeps
// the C++ braces paired.
void compilewend(Statement &s) {
  if (compiler.pass.blocklevel == 0 || compiler.pass.blocktype[compiler.pass.blocklevel] != BLOCK_WHILE)
    compileerror("WEND without WHILE");
  statementline("}", BlockShape::closes());
  // The label follows the closing brace, so a jump to it lands outside the loop. The entry is
  // popped after this, since its number is part of the label.
  loopexit("ww_exit_" + number(compiler.pass.blocknumber[compiler.pass.blocklevel]));
  compiler.pass.blocklevel--;
  addlayout(s, "WEND");
}

void compiledo(Statement &s) {
  statementlabel(s);
  int32 level = pushloop(BLOCK_DO);
  addlayout(s, "DO");
  if (s.count == 1) {
    statementline("do{", BlockShape::opens(BlockKind::Loop));
  } else {
    statementline("while(" + enteredonerror(loopcondition(s, "DO")) + "){", BlockShape::opens(BlockKind::Loop));
    // The kind tells LOOP how the C++ block was opened: "while(...){" needs just a brace, while
    // "do{" still needs its while part.
    compiler.pass.blocktype[level] = BLOCK_DOCONDITION;
  }
  compiler.pass.blocknumber[level] = nextserial();
  s.eventcheck = 1;
}

void compileloop(Statement &s) {
  addlayout(s, "LOOP");
  int16 kind = compiler.pass.blocklevel ? compiler.pass.blocktype[compiler.pass.blocklevel] : 0;
  if (kind != BLOCK_DO && kind != BLOCK_DOCONDITION) compileerror("PROGRAM FLOW ERROR!");
  if (s.count == 1) {
    statementline(kind == BLOCK_DOCONDITION ? "}" : "}while(1);",
                  kind == BLOCK_DOCONDITION ? BlockShape::closes() : BlockShape::none().close());
  } else {
    // LOOP needs a label only with a condition, as a bare LOOP evaluates nothing that a RESUME
    // could retry.
    statementlabel(s);
    // DO already had a condition here, and a loop may be tested at one end only.
    if (kind != BLOCK_DO) compileerror("PROGRAM FLOW ERROR!");
    // An error raised in this condition ends the loop, the reverse of an opening test, which
    // enters the block on error.
    statementline("}while((" + loopcondition(s, "LOOP") + ")&&(!new_error));", BlockShape::none().close());
    s.eventcheck = 1;
  }
  loopexit("dl_exit_" + number(compiler.pass.blocknumber[compiler.pass.blocklevel]));
  compiler.pass.blocklevel--;
}

void compileexit(Statement &s) {
  std::string w = s.word(2);
  addlayout(s, "EXIT");
  addlayout(s, w);
  if (w == "SUB" || w == "FUNCTION") {
    if (compiler.pass.currentsubname.empty()) compileerror("EXIT " + w + " must be used within a SUB/FUNCTION");
    statementjumps("goto exit_subfunc;", {"exit_subfunc"}, BlockShape::none());
    return;
  }
  // The search goes down through other open blocks, so EXIT FOR works inside an IF or a DO within
  // the FOR. A goto is needed because a C++ break would leave just the innermost loop, here the
  // DO.
  int32 level = 0;
  std::string label;
  if (w == "DO") level = findblock(BLOCK_DO, BLOCK_DOCONDITION), label = "dl_exit_";
  else if (w == "FOR") level = findblock(BLOCK_FOR, BLOCK_FOR), label = "fornext_exit_";
  else level = findblock(BLOCK_WHILE, BLOCK_WHILE), label = "ww_exit_";
  if (!level) compileerror("EXIT " + w + " without " + w);
  label += number(compiler.pass.blocknumber[level]);
  statementjumps("goto " + label + ";", {label}, BlockShape::none());
}
