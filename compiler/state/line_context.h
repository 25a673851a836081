// The line in hand, `LineContext`: its text, its tokens, its
// single-line IF, its statement numbers and the declaration context of the
// statement being compiled. The main pass starts it for each line and hands it
// to every statement through the Statement record.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "compiler/source/tokens.h"
#include "compiler/state/call_facts.h"
#include "compiler/state/layout_builder.h"
#include "compiler/state/subsystem_records.h"
#include "runtime/base/types.h"

// The declaration context of the statement in hand: set and cleared around the
// declarations by the statement compilers (staticdeclaration stays 2 through a
// STATIC routine's body); fresh at each compilestart, so that a compile error in
// the middle of a declaration leaves nothing set for the next compile.
struct StatementState {
  int16 shareddeclaration = 0;
  int32 staticdeclaration = 0;
  int32 localdeclaration = 0;
  int32 functionresultdeclaration = 0;
  int16 paramdeclaration = 0;  // 1 while a SUB or FUNCTION header's parameters are declared
  int32 paramowner = 0;        // idtable index of that routine
  int16 paramindex = 0;        // the parameter's position
  int16 redimmode = 0;         // 0 DIM, 1 REDIM, 2 REDIM _PRESERVE
  std::string layouttypename;  // the TYPE name that the DIM line shows after AS
  int16 stringtempflag = 0;
  int16 arrayreferenceflag = 0;
  int16 autoarrayflag = 0;
  std::vector<CallFact> calls;  // what its code calls so far, in the order written
  // Its compiler records every call it writes in calls (all do but the statement
  // table's rows that do not say so, while they compile): where not, a line it
  // writes to main.txt keeps its routine's frame.
  bool recorded = true;
  // An assignment's store to a numeric variable of its own (not an array's
  // element, a string, a user type's field or a bit field).
  bool plainstore = false;
  // How many of the routine's argument temporaries of each C type it has taken.
  std::map<std::string, size_t> temporariestaken;
  // Its calls that pass values alone, until a line of main.txt holds them (an
  // expression compiled and dropped writes none); then they go to the record of
  // the routine in hand (RoutineRecord::valuecalls).
  std::vector<ValueCall> valuecalls;
  // A LET of a number to a plain variable, or a call of a SUB of the program: the
  // forms whose check a pass may put before the statement.
  bool tailform = false;
};

// Fresh at each startmainpass (startpass), except the statement's declaration
// context, which compilestart starts.
struct LineContext {
  // The line in hand: as read, and its tokens (the statement split drops its
  // labels and leading colons and adds the END IF of a single-line IF).
  std::string trimmedline;
  std::string originalline;
  SourceLine source;
  int32 lineindentlevel = 0;
  int32 linedataoffset = 0;
  int32 continueat = 0;
  int32 statementcolumn = 0;  // of the statement in hand's first token, 0 unknown
  int32 checkingoff = 0;
  int32 dotcounter = 0;  // console road: one "." per 100 lines
  // The line's layout as the statements lay it out; shown in the editor
  // when valid (a statement that shows none leaves the line as written).
  LayoutBuilder layout;
  int32 layoutvalid = 0;
  // Tokeniser results of the line (lineformat): its comment, and whether it
  // goes on in the next line ("_").
  std::string commentlayout;
  int32 continued = 0;
  // Layout and comment of a line whose $INCLUDE is being read.
  LayoutBuilder savedlayout;
  std::string savedcomment;
  int32 savedlayoutvalid = 0;

  // Single-line IF state (one line).
  int32 ifconditionopen = 0, openlineifs = 0, openlineelses = 0, implicitendif = 0;
  int32 ifthenopened = 0;

  // The statement being compiled.
  int32 statementlabelset = 0;
  int32 statementnumber = 0;
  StatementState statement;

  // The line at which the main pass stopped; set once the pass has ended.
  int32 passended = 0;

  // A fresh main pass; the statement's declaration context is kept.
  void startpass();
};
