// The neighbours that the main module calls: the declaration layer and the
// statement compilers.
#pragma once
#include "compiler/decl/decl.h"
#include "compiler/statements/statements.h"
