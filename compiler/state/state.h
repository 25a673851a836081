// The compiler's state: the records that the compiler's parts share (settings,
// tables, the pass and the line in hand), the checked ways to take new table
// entries, and internal compiler errors. The public face of compiler/state.
#pragma once
#include "compiler/state/compilerstate.h"
#include "compiler/state/internalerror.h"
#include "compiler/state/mainmodule.h"
#include "compiler/state/mainpass.h"
#include "compiler/state/tables.h"
