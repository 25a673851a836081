// The compile driver and the main pass: the editor's request loop, the main pass
// over the source lines with its generated files and statement framing, labels,
// the statement split with the single-line IF, the end of a pass with the
// further-pass decision and the DATA block, and the compile-error exit.
#pragma once
#include <string>
#include <vector>
#include "compiler/source/compile_error.h"
#include "compiler/state/state.h"
#include "compiler/statements/statement.h"

// A further pass is asked for at most this many times in one compile; beyond it
// the compile ends with an internal compiler error.
constexpr int32 MAXPASSES = 16;
// The executable-name search gives up after this many names in use.
constexpr int32 MAXOUTPUTNAMES = 999;
// Place reported when the further-pass limit is reached.
constexpr int32 PLACE_FURTHERPASS = 101;

// Driver entry points.
void startmainpass();  // opens the generated files, "S_0:;"
// One main-pass line (all its statements) and the end of the line. On the editor
// road it sets pendingrequest (CHR$(3), or CHR$(10) with an included line).
void compilesourceline(const std::string &line);
// The console road's main pass over the loaded source, its included lines, the
// end of the pass; false when a further pass is needed.
bool consolemainpassrun();
// The console road's passes after the first pre-pass, until one is accepted.
void consolepasses();
// The end of the pass: the closing checks, the CLEAR routine, the further-pass
// decision, the label check and the DATA block. False when a further pass is
// needed (its state is then already set, see further pass below).
bool endofpass();
// Counts one more pass of the compile; the limit is an internal compiler error.
void countfurtherpass();

// Refuses a line whose brackets nest too deep or one of whose statements is too
// long (compiler/state/limits.h), before anything walks its statements.
void checklineshape(const std::vector<Token> &line);

// The line loop's pieces, for the statement compilers and the tests.
// Labels at the start of the line's tokens; false when nothing is left of the line.
bool definelabels();
// The label check at the end of the pass; false when a further pass must settle a
// name that was read as a SUB call.
bool labelcheck();
// The label lines of a defined label (C++ form, line number or not).
void writelabel(const std::string &cform, bool linenumber);
// Defines the label cform in the routine being compiled; display holds its display
// form as written and becomes its display form as first written.
int32 definelabel(const std::string &cform, std::string &display);
// Next statement of the line in hand (from continueat or 1): its tokens in
// statement; false at the end of the line.
bool collectstatement(std::vector<Token> &statement);
// The ELSE of each CASE, ELSE pair of the line becomes a TokenKind::CaseElse.
void markcaseelse(std::vector<Token> &line);
// Statement start, dispatch and ending; true when the statement's layout went into
// the line's layout (a statement that shows none leaves the line as written).
bool compilestatement(const std::vector<Token> &tokens);
void statementending();  // the event check that ends a statement

// The families of the statement table (statement_dispatch.cpp), in the order they
// are tried: Declaration is never framed, Block writes its own statement label,
// DeclarationCode to Call are compiled inside the event-check frame.
enum class StatementFamily {
  Declaration,
  Block,
  DeclarationCode,
  Flow,
  File,
  String,
  ProgramControl,
  EventTrap,
  InputOutput,
  Call
};
// The first row of the table in families from..to that takes the statement; its
// family, or nullptr when none does.
const StatementFamily *takestatement(Statement &s, StatementFamily from, StatementFamily to);
bool compilefamily(StatementFamily family, Statement &s);
// The three steps of the dispatch, each with the results applied: true when the
// statement was taken.
bool compiledeclarationstatement(Statement &s);  // not framed: TYPE, CONST, SUB, DEFtype ...
bool compileblockstatement(Statement &s);        // FOR, DO, IF ... with their statement labels
bool compileframedstatement(Statement &s);       // the others, inside the frame
void compiledata(Statement &s);                  // DATA (bytes already written)
void compilelet(Statement &s);                   // assignment with or without LET

// The message of a compile error with the include context; clears the flag and
// the line's layout.
std::string takecompileerror(const CompileError &e);
// Compile errors: the exit with the error, its line the one the editor shows; on
// the editor road it sets the CHR$(8) request, on the console road it prints and ends.
void compileerrorexit(const CompileError &e);
// A run-time failure inside the compiler: the internal-error report.
void internalcompilererror(int32 err, int32 place);
// A run-time failure inside the editor: "ideerror.txt" and CHR$(255).
void editorruntimeerror(int32 err, int32 place);
// The console road's failed end: exit code 1 after END's wait.
[[noreturn]] void consolefailure();
// The request text of an editor-road compile error.
std::string errorrequest(int32 line, const std::string &message);

// The C++ build of the generated files into outputname; true when it succeeded.
bool buildexecutable();
