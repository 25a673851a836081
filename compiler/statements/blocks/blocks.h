// Block and flow statements: the block stack, block IF, FOR ... NEXT, DO ... LOOP,
// WHILE ... WEND, EXIT, SELECT CASE, ON ERROR GOTO, RESUME and RESTORE.
//
// The main pass hands each statement over as a Statement: its elements, the
// statement number and line, and whether checking is on. A compiler writes the
// statement's C++ text to the Main fragment (declarations to Data) at once and leaves in
// the record what the main pass does next: the layout text to append, whether the
// statement label "S_n:;" was written (the event check then jumps back to it),
// whether an event check ends the statement at all, whether IF ... THEN opened
// and whether the line's indentation drops by one. Errors leave through
// compileerror's exception.
#pragma once
#include <string>
#include "compiler/statements/statement.h"

// Block statements (IF, ELSEIF, ELSE, END IF, FOR, NEXT, DO, LOOP, WHILE, WEND,
// SELECT CASE, CASE, END SELECT), tried before the main pass writes "do{", and
// flow statements (EXIT, ON ERROR GOTO, RESUME, RESTORE), tried after it: rows of
// the statement table, whose element-count and word checks come first.
// One compiler per statement, each given a statement it recognises.
void compileif(Statement &s);
void compileelseif(Statement &s);
void compileelse(Statement &s);
void compileendif(Statement &s);
void compilefor(Statement &s);
void compilenext(Statement &s);
void compiledo(Statement &s);
void compileloop(Statement &s);
void compilewhile(Statement &s);
void compilewend(Statement &s);
void compileexit(Statement &s);  // EXIT DO, FOR, WHILE, SUB or FUNCTION
void compileselectcase(Statement &s);
void compilecase(Statement &s);  // the ELSE of CASE ELSE comes as a TokenKind::CaseElse
void compileendselect(Statement &s);
void compileonerror(Statement &s);  // ON ERROR GOTO label (four elements)
void compileresume(Statement &s);
void compilerestore(Statement &s);

// Block kinds (blocktype).
enum : int16 {
  BLOCK_IF = 1,
  BLOCK_FOR = 2,
  BLOCK_DO = 3,
  BLOCK_DOCONDITION = 4,
  BLOCK_WHILE = 5,
  BLOCK_SELECT = 10,  // 10 + the selector's type class, up to 17
  BLOCK_CASE = 18,
  BLOCK_CASEELSE = 19
};

// The block stack (compiler.pass.blocktype ... with blocklevel); enterblock() pushes.
int32 findblock(int16 first, int16 last);  // nearest level with a kind in first..last, 0 none
// The compile error of the innermost open block, if any (at the end of the pass,
// a routine's header or its end).
void openblockreport();
// The value of the expression in words first to last of s: bracketed, evaluated, a
// bare reference read as its value. typ receives its type code, layout its layout.
std::string compilevalue(const Statement &s, int32 first, int32 last, int32 &typ, LayoutBuilder &layout);
// The same for a condition, wrapped in the clean-up of the string temporaries when
// the statement made some, so that they are freed while it is tested.
std::string compilecondition(const Statement &s, int32 first, int32 last, int32 &typ, LayoutBuilder &layout);
