// Entry points of other parts of the compiler that the main module calls, under
// their own names.
#pragma once
#include <string>
#include "runtime/core/types.h"
#include "compiler/decl/decl.h"              // declarations and stores
#include "compiler/statements/statements.h"  // checklabelname

struct vxs;

// Roads of the compile driver after the start-up.
void consoleroad();
void editorroad();
// The main pass, the end of pass and the build of the console road.
void consolemainpass();
