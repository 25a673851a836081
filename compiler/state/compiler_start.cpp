// The starts of the compiler's state: one place that names every record a
// compile and a pass cycle start fresh, in one order.
#include "compiler/state/state.h"
#include "compiler/source/name_hash.h"

void CompilerState::startcompile() {
  compileerrorflag = 0;
  compiler.tables.startcompile();
}

void CompilerState::startpass() {
  compileerrorflag = 0;
  HashReset();
  HashInsertReservedWords();
  compiler.tables.startpass();
  compiler.pass.start();
  line.layout.clear();
  line.layoutvalid = 0;
  line.statement = StatementState();
  decl = DeclState();
  expr = ExprState();
  argumentmatch = ArgumentMatch();
  labels.count = 0;
  eventtraps = EventTrapCounters();
  runlinenumber = 1;
  retries = false;
  declarations = DeclarationState();
  procedures = ProcedureState();
  globals = GlobalRecords();
  libraries = LibraryState();
}

void CompilerState::startmainpass() {
  compiler.pass.start();
  line.startpass();
  routines = RoutineRecords();
  loops.clear();
  checks.clear();
  jumps = JumpRecords();
  positions = PositionRecords();
  calls.clear();
  uses.clear();
  looplines = LoopLines();
  numericpointers.clear();
  declarationlines = DeclarationRecords();
  poolfiles.clear();
  paths = CheckPaths();
  errorhandlercount = 0;
  serial = mainserial = 0;
}
