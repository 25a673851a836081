// The compiler's state, one record per lifetime: the process (`compiler`,
// `mainmodule`, `editorexchange`), the compile (`tables`), the pass (`pass`,
// and the main pass's line in `mainpass`) and the statement (`statementstate`);
// the checked ways to take new table entries, and internal compiler errors. The
// public face of compiler/state.
#pragma once
#include "compiler/state/compilerstate.h"
#include "compiler/state/compiletables.h"
#include "compiler/state/internalerror.h"
#include "compiler/state/limits.h"
#include "compiler/state/mainmodule.h"
#include "compiler/state/mainpass.h"
#include "compiler/state/passstate.h"
#include "compiler/state/tables.h"
