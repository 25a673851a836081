// Statement compilers: PRINT, LPRINT and PRINT # with their USING forms, WRITE and
// WRITE #, READ, INPUT and LINE INPUT, the label table with label names and
// references, GOSUB and RETURN with their return points, ON ... GOTO/GOSUB, GOTO,
// RUN, END, SYSTEM, STOP, CLEAR, the statements that assign into memory (ASC, MID$,
// LSET, RSET, SWAP, PALETTE USING) and the event traps with the soft keys. The
// families in folders of their own: the block and flow statements (blocks/), the
// declarations (declarations/), OPEN, CLOSE and FIELD (files/), the calls of SUBs
// and the routines' headers and ends (procedures/) and DECLARE LIBRARY
// (libraries/). The public face of compiler/statements.
//
// Each compiler gets one statement record, writes its C++ lines to the Main
// fragment, its declarations to Data and GOSUB return cases to Return, and appends
// the statement's layout text to compiler.line.layout. Compile errors leave through
// compileerror's exception.
#pragma once
#include <string>
#include <vector>
#include "compiler/source/source.h"
#include "compiler/statements/statement.h"
#include "compiler/statements/blocks/blocks.h"
#include "compiler/statements/declarations/declarations.h"
#include "compiler/statements/files/files.h"
#include "compiler/statements/libraries/libraries.h"
#include "compiler/statements/procedures/procedures.h"

// The statement compilers of this folder, rows of the main pass's statement table.
bool compileprint(Statement &s);  // PRINT (and "?"), PRINT # and LPRINT
bool compilewrite(Statement &s);  // WRITE and WRITE #
bool compileread(Statement &s);
bool compileinput(Statement &s);      // INPUT and INPUT #
bool compilelineinput(Statement &s);  // LINE INPUT and LINE INPUT #
bool compilegosub(Statement &s);
bool compilereturn(Statement &s);  // RETURN and, in the main module, RETURN label
bool compileongoto(Statement &s);  // ON n GOTO/GOSUB; false for ON ERROR and the traps
bool compilegoto(Statement &s);
bool compilelinenumberjump(Statement &s);  // a bare line number after IF ... THEN
bool compilerun(Statement &s);
bool compileend(Statement &s);
bool compilesystem(Statement &s);
bool compilestop(Statement &s);
bool compileclear(Statement &s);  // plain CLEAR; the error inside a routine
// The statements that assign into existing memory: ASC, MID$, LSET and RSET, SWAP
// and PALETTE USING.
void compileasc(Statement &s);
void compilemid(Statement &s);
void compilelsetrset(Statement &s);
void compileswap(Statement &s);
void compilepaletteusing(Statement &s);
// ON TIMER, ON KEY and ON STRIG (false for another ON statement), and the
// soft-key statements KEY ON, OFF, LIST and KEY n, text (false for another KEY).
bool compileontrap(Statement &s);
bool compilesoftkey(Statement &s);

// 1 when the words (one word, or names parted by "." words) are a line number or a
// name label: label receives its C++ form and display its display form (one
// element, as the layout shows it). 0 when not; label and display are unchanged.
// atstatementstart: the words are "name:" at the start of a statement, where a SUB
// that may be called without arguments is read as a call; aloneonline: "name:" is
// the whole line, which inside the SUB of that name is its label.
int32 checklabelname(const std::vector<std::string> &words, std::string &label, std::string &display,
                     bool atstatementstart = false, bool aloneonline = false);
// The same for one word: label is the word, and becomes its C++ form on 1.
int32 checklabelname(std::string &label, std::string &display, bool atstatementstart = false, bool aloneonline = false);

void createlabeltable();  // 100 free entries, none taken
int32 newlabel();         // a blank entry; its index
// The first entry of a label in C++ form, newest first, that take(entry) accepts;
// 0 when none does.
template <class Take> int32 findlabel(const std::string &labelform, Take take) {
  int32 flags = 0, ref = 0;
  for (int32 r = HashLookup(labelform, HASHFLAG_LABEL, flags, ref); r; r = HashLookupNext(flags, ref)) {
    if (take(compiler.labels.entries[ref])) return ref;
    if (r != 2) break;
  }
  return 0;
}
// A new entry for a label in C++ form, in the name hash, with its display text and
// scope (a routine number, 0 the main module, -1 not known yet); its index.
int32 addlabel(const std::string &labelform, const std::string &text, int32 scope);
// Finds or makes the label record for a label in C++ form, in the routine being
// compiled. layout holds the label's display form as written (a new record keeps
// it) and becomes its display form as first written. Returns the record's index.
int32 referencelabel(const std::string &labelform, std::string &display);
// A jump to the label of referencelabel's number: one to a label already defined
// above it makes a loop of the routine in hand.
void notejump(int32 label);
// A label named by a statement: checks and rewrites label into its C++ form, finds
// or adds its labels-table entry under the scope rule (the routine being compiled,
// the main module, or any scope as RESTORE takes it), and returns the label's
// display text; message is the error of an invalid label.
enum : int32 { LABELSCOPE_ROUTINE = 0, LABELSCOPE_MAIN = 1, LABELSCOPE_ANY = 2 };
std::string labelreference(std::string &label, int32 rule, const std::string &message);
