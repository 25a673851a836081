// The compiler's one record, `compiler`: the settings fixed at start-up, the
// character classes, the compile error in hand, the tokeniser's side results of
// the line, the line in hand (`line`), and the records of the process
// (`mainmodule`), of one compile (`tables`), of one pass (`pass`) and of each
// subsystem.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>
#include "compiler/source/name_hash.h"
#include "compiler/source/type_codes.h"
#include "compiler/state/compile_tables.h"
#include "compiler/state/compiler_hooks.h"
#include "compiler/state/editor_exchange.h"
#include "compiler/state/line_context.h"
#include "compiler/state/main_module.h"
#include "compiler/state/pass_state.h"
#include "runtime/base/types.h"
#include "compiler/state/subsystem_records.h"

// Set at start-up (the constructor, setseparators, the command line) and kept for
// the process; compilereset and compilestart clear the compile error.
struct CompilerState {
  CompilerState();

  // Target and debug settings, fixed at start-up; the offset type words follow
  // the target word size (settargetbits).
  int32 targetbits = 64;
  int32 typeoffset = ISOFFSETTYPE + ISPOINTER + 64;
  int32 typeuoffset = typeoffset + ISUNSIGNED;
  int32 debugmode = 0;

  // The separator of reference texts (setseparators); the element lists' own
  // are the adapter's (compiler/source/elements.h).
  std::string referenceseparator = "\x1a";

  // Character classes, built at start-up.
  int32 identchartable[256];
  int32 letterchartable[256];
  int32 digitchartable[256];
  int32 symbolchartable[256];
  std::string pathseparator = "/";

  // Compile errors.
  int32 compileerrorflag = 0;

  // Serial numbers for generated names (nextserial): the count in hand, and the
  // main module's while a routine counts its own.
  int64 serial = 0, mainserial = 0;

  // Set while registerbuiltins registers the built-ins.
  int16 builtinregistration = 0;

  // Source reader: the console road's source, loaded by each pre-pass.
  std::string sourcebuffer;
  int32 sourcepos = 0;

  // 1 while a caller feeds the lines one at a time (compiler/compile.h), 0 on the
  // console road, which reads the source file itself; on the fed road lineformat
  // takes the line after one that ends in "_" from continuationline ("" for none).
  int32 linefed = 0;
  std::string (*continuationline)() = nullptr;

  // The start-up globals and tables, kept for the process.
  MainModule mainmodule;
  // The name hash of the pass in hand (HashReset at every startpass); its
  // buckets are allocated once.
  NameHash namehash;
  // The tables of the compile in hand; startcompile and startpass start them.
  CompileTables tables;
  // The pass in hand; startpass and startmainpass start it.
  PassState pass;

  // Set by the road that runs the compiler, kept for the process.
  CompilerHooks hooks;
  CheckInterruption interruption;

  // The line in hand and its statement.
  LineContext line;

  // The subsystems' records: the editor exchange lasts the editing session, the
  // build's record one build; startcompile and startpass start the others.
  EditorExchange editorexchange;
  DeclState decl;
  ExprState expr;
  ArgumentMatch argumentmatch;
  LabelTable labels;
  EventTrapCounters eventtraps;
  int32 runlinenumber = 1;      // RUN-line targets inside routines; 1 at the start of every pass
  int32 errorhandlercount = 0;  // ON ERROR GOTO label statements of the main pass
  // Whether a statement of the program (the main module, a routine, an included
  // file) is a RESUME that runs the failed statement again (RESUME, RESUME 0),
  // as the pre-pass finds; 0 at the start of every pass. Without one no
  // statement is retried, and a statement's frame is a block, not a loop.
  bool retries = false;
  DeclarationState declarations;
  ProcedureState procedures;
  RoutineRecords routines;        // started by startmainpass
  std::vector<LoopRecord> loops;  // started by startmainpass
  CheckRecords checks;            // started by startmainpass
  JumpRecords jumps;              // started by startmainpass
  PositionRecords positions;      // started by startmainpass
  // The calls the main pass wrote, statement by statement (without their
  // arguments); started by startmainpass.
  std::vector<CallFact> calls;
  // The numeric variables the main pass's code uses, in the order written
  // (noteuse); started by startmainpass.
  std::vector<VariableUse> uses;
  LoopLines looplines;  // started by startmainpass
  // The numeric variables the main pass declares behind a pointer ("int32
  // *__LONG_I=NULL;"): C name -> C type; started by startmainpass.
  std::map<std::string, std::string> numericpointers;
  DeclarationRecords declarationlines;  // started by startmainpass
  GlobalRecords globals;                // started by startpass, as global.txt is
  // The data and free files (by name, "data1.txt") a line of which takes from
  // the pools or may: every line written to them but a declaration's; started
  // by startmainpass, and for a file when it is opened empty. The Data and Free
  // fragments' files as opened (openfragment), by that name.
  std::set<std::string> poolfiles;
  std::string datafile, freefile;
  CheckPaths paths;  // started by startmainpass
  LibraryState libraries;
  BuildState build;
  KeptFiles kept;

  // A compile (compilereset): the compile error and what further passes learn.
  void startcompile();
  // A pass cycle, before its pre-pass (compilestart): every record of a pass
  // starts fresh, in the order they are declared.
  void startpass();
  // The main pass, after the pre-pass (startmainpass): the pass, the line and
  // the ON ERROR handlers' numbers.
  void startmainpass();
};

extern CompilerState compiler;

// Gives the next line written to main.txt its kind, for the walk along its paths
// (CheckPaths); quiet for a condition that calls nothing.
inline void nextmainline(MainLine kind, bool quiet = false) {
  compiler.paths.next = kind;
  compiler.paths.nextquiet = quiet;
}

// Chooses the separators: the element lists' and layouts' (setseparatorform) and
// the reference texts' CHR$(26), or in debug mode their debug form and CHR$(179).
void setseparators(int32 debug);

// Joins a layout text to the line's layout (a blank between).
void appendlayout(const std::string &text);
