// Block and flow statements: the block stack, block IF, FOR ... NEXT, DO ... LOOP,
// WHILE ... WEND, EXIT, SELECT CASE, ON ERROR GOTO, RESUME and RESTORE.
//
// The main pass hands each statement over as a BlockStatement: its elements, the
// statement number and line, and whether checking is on. A compiler writes the
// statement's C++ text to the Main fragment (declarations to Data) at once and leaves in
// the record what the main pass does next: the layout text to append, whether the
// statement label "S_n:;" was written (the event check then jumps back to it),
// whether an event check ends the statement at all, whether IF ... THEN opened
// and whether the line's indentation drops by one. Errors leave through
// compileerror's exception.
#pragma once
#include <string>
#include "runtime/core/types.h"

struct BlockStatement {
  // Given by the main pass.
  std::string upper;          // the statement's elements in upper case (string literals kept)
  std::string cased;          // the same elements as written
  int32 count = 0;            // number of elements
  int32 statementnumber = 0;  // this statement's number (names its "S_" label)
  int32 checkingoff = 0;      // $CHECKING:OFF: no statement label is written
  int32 lineif = 0;           // a piece of a single-line IF: the ELSE and the added END IF
  // Results.
  std::string layout;         // layout text for linelayout ("" with nothing to show)
  int32 labelwritten = 0;     // "S_" + statementnumber + ":;" was written
  int32 eventcheck = 0;       // the statement ends with an event check
  int32 ifthen = 0;           // IF ... THEN: a bare line number may follow as a GOTO
  int32 indentdown = 0;       // the line's start indentation is lowered by one
};

// Block statements, tried before the main pass writes "do{": IF, ELSEIF, ELSE,
// END IF, FOR, NEXT, DO, LOOP, WHILE, WEND, SELECT CASE, CASE, END SELECT.
// False when the statement is none of them (nothing is written).
bool compileblock(BlockStatement &s);
// Framed flow statements, tried after "do{": EXIT, ON ERROR GOTO, RESUME and
// RESTORE. False when the statement is none of them.
bool compileflow(BlockStatement &s);

// One compiler per statement, each given a statement it recognises.
void compileif(BlockStatement &s);
void compileelseif(BlockStatement &s);
void compileelse(BlockStatement &s);
void compileendif(BlockStatement &s);
void compilefor(BlockStatement &s);
void compilenext(BlockStatement &s);
void compiledo(BlockStatement &s);
void compileloop(BlockStatement &s);
void compilewhile(BlockStatement &s);
void compilewend(BlockStatement &s);
void compileexit(BlockStatement &s);        // EXIT DO, FOR, WHILE, SUB or FUNCTION
void compileselectcase(BlockStatement &s);
void compilecase(BlockStatement &s);        // CASE ELSE arrives as CASE C-EL
void compileendselect(BlockStatement &s);
void compileonerror(BlockStatement &s);     // ON ERROR GOTO label (four elements)
void compileresume(BlockStatement &s);
void compilerestore(BlockStatement &s);

// Block kinds (blocktype).
enum : int16 {
  BLOCK_IF = 1, BLOCK_FOR = 2, BLOCK_DO = 3, BLOCK_DOCONDITION = 4, BLOCK_WHILE = 5,
  BLOCK_SELECT = 10,  // 10 + the selector's type class, up to 17
  BLOCK_CASE = 18, BLOCK_CASEELSE = 19
};

// The block stack (mainmodule.blocktype ... with blocklevel); enterblock() pushes.
int32 findblock(int16 first, int16 last);   // nearest level with a kind in first..last, 0 none
// The value of an expression: bracketed, evaluated, a bare reference read as its
// value. typ receives its type code, layout its layout text.
std::string compilevalue(const std::string &list, int32 &typ, std::string &layout);
// The same for a condition, wrapped in the clean-up of the string temporaries when
// the statement made some, so that they are freed while it is tested.
std::string compilecondition(const std::string &list, int32 &typ, std::string &layout);

// A label named by a statement: checks and rewrites label into its C++ form, finds
// or adds its labels-table entry under the scope rule (the routine being compiled,
// the main module, or any scope as RESTORE takes it), and returns the label's
// display text; message is the error of an invalid label.
enum : int32 { LABELSCOPE_ROUTINE = 0, LABELSCOPE_MAIN = 1, LABELSCOPE_ANY = 2 };
std::string labelreference(std::string &label, int32 rule, const std::string &message);

// The number of ON ERROR GOTO label statements of the main pass (0 at its start).
extern int32 errorhandlercount;
