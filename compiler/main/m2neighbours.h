// The neighbours that the main pass calls: the declaration layer and the statement
// compilers.
#pragma once
#include "compiler/decl/decl.h"
#include "compiler/statements/statements.h"  // the statement compilers
