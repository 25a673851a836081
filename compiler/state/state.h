// The compiler's state, one record `compiler` holding a record per lifetime: the
// process (`compiler.mainmodule`, `compiler.editorexchange`), the compile
// (`compiler.tables`), the pass (`compiler.pass`) and the line in hand with its
// statement (`compiler.line`);
// the checked ways to take new table entries, and internal compiler errors. The
// public face of compiler/state.
#pragma once
#include "compiler/state/compiler_state.h"
#include "compiler/state/compile_tables.h"
#include "compiler/state/internal_error.h"
#include "compiler/state/limits.h"
#include "compiler/state/main_module.h"
#include "compiler/state/editor_exchange.h"
#include "compiler/state/line_context.h"
#include "compiler/state/pass_state.h"
#include "compiler/state/table_entries.h"
