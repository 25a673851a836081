// DECLARE LIBRARY blocks: the opening statement with
// the search for each library's files, the C++ binding of the block's SUB and
// FUNCTION declarations, and the symbol lookup with nm before the build.
#pragma once
#include <map>
#include <string>
#include "runtime/base/types.h"

struct Statement;
class LayoutBuilder;

// DECLARE [DYNAMIC | CUSTOMTYPE | STATIC] LIBRARY ["name"[, "name" ...]]. Any other
// statement outside a block clears the DYNAMIC mark and is declined.
bool compiledeclarelibrary(Statement &s);

// A SUB or FUNCTION line inside a library block: its prototype and binding.
void compilelibraryroutine(const Statement &s, LayoutBuilder &layout);

// After the last pass: lists each recorded library's symbols with nm and completes
// global.txt and the externtype files; failures are compile errors.
void librarysymbollookup();
// After a failed C++ build: a routine of a block without a library that the log
// shows no header declares is a compile error at the line that declared it.
void libraryheadercheck(const std::string &buildlog);
