// Compiler main module: start-up, command line, compiler tables, the pre-pass
// and $INCLUDE, the compile driver, the console road and the C++ build. The
// public face of compiler/main.
#pragma once
#include "runtime/runtime.h"
#include "compiler/compile.h"
#include "compiler/main/codepages.h"
#include "compiler/main/console.h"
#include "compiler/main/cpp_build.h"
#include "compiler/statements/statements.h"
#include "compiler/main/driver.h"
#include "compiler/decl/decl.h"
#include "compiler/main/prepass.h"
#include "compiler/main/startup.h"
#include "compiler/main/table_setup.h"
#include "compiler/main/passes.h"
