// Shared pieces of the block and flow statement compilers.
#pragma once
#include <string>
#include "compiler/statements/statements.h"

namespace blocks {

// A statement line and its braces (BlockShape; not known where none is given).
inline void statementline(const std::string &text, const BlockShape &shape = BlockShape()) {
  emitblock(Fragment::Main, text, shape);
}
// A statement line that holds a C++ break of the loop around it, outside any
// block it opens.
inline void breakline(const std::string &text) {
  emitblock(Fragment::Main, text, BlockShape::none().leave(BlockStep::Break));
}
// A statement line that holds jumps to targets (left to right, "" for "return
// NULL;"), and its braces.
inline void statementjumps(const std::string &text, const std::vector<std::string> &targets,
                           const BlockShape &shape = BlockShape()) {
  emitjumps(Fragment::Main, text, targets, "", shape);
}
inline void labelline(const std::string &label, const char *after = ":;") { emitlabel(Fragment::Main, label, after); }
// The label after a loop's block, on record as the loop's end.
inline void loopexit(const std::string &label) {
  labelline(label);
  compiler.routines.loopexits.insert(label);
}
inline void declarationline(bool isstatic, const std::string &type, const std::string &name,
                            const std::string &initialiser, bool constant) {
  emitdeclaration(Fragment::Data, isstatic, type, name, initialiser, constant);
}
inline std::string number(int64 n) { return integer64text(n); }

// "S_" + the statement's number + ":;", unless checking is off.
void statementlabel(Statement &s);
// Joins text to the layout with one element separator between.
void addlayout(Statement &s, const std::string &text);
void addlayout(Statement &s, const LayoutBuilder &layout);
// A comma joined to what precedes it.
void addcomma(Statement &s);

// A block's condition as its opening tests it: "(c)||new_error", so that a
// condition that raised an error enters the block, whose event check hands the
// error on; one that calls nothing (the statement's call record, of which c is
// all the code so far) cannot raise one and stands alone.
std::string enteredonerror(const std::string &c);
// The code text wrapped in the call that frees the string temporaries made in it.
std::string cleanupcall(const std::string &text);

}  // namespace blocks
