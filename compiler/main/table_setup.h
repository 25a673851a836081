// The compiler's tables: created once at start-up with their first sizes and
// contents (their new entries are taken through compiler/state).
#pragma once
#include "runtime/base/types.h"

// Start-up: every table of the compiler with its first size and contents.
void createcompilertables();
// Start-up tables of the command-line stretch: character classes of the editor,
// crlf and tabchar, the symbol-lookup and dimension-fix tables, the bit masks and
// cleanupcalltext.
void createcharactertables();
void createsymbollookuptables();
void createbitmasks();
