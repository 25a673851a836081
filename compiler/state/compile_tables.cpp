// The tables of a compile and their two starts.
#include "compiler/state/compile_tables.h"
#include <algorithm>
#include "compiler/state/compiler_state.h"

// Empties most tables by setting their counts back, while the vectors keep their size and old
// entries; the identifiers' side arrays are refilled instead, as they have no count.
void CompileTables::startcompile() {
  std::fill(idneedscmem.begin(), idneedscmem.end(), 0);
  std::fill(idcmemargs.begin(), idcmemargs.end(), std::string(100, '\0'));
  std::fill(iduseddimensions.begin(), iduseddimensions.end(), 0);
  // Entry 0 is in use here, so -1 means empty.
  dimensionfixlast = -1;
  lastmismatchcount = -1;
  resolvedlabels.clear();
  passes = 0;
}

void CompileTables::startpass() {
  idcount = 0;
  currentrecordindex = 0;
  findidnextword.clear();
  constantlast = 0;
  udtcount = 0;
  udtelementlast = 0;
  symbollookupcount = 0;
}
