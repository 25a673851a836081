// The compiler's tables: created once at start-up with their first sizes, and the
// checked ways to take a new entry of each (fixed tables raise an internal error
// when full, growable ones double).
#pragma once
#include "runtime/core/types.h"

// Start-up: every table of the compiler with its first size and contents.
void createcompilertables();
// Start-up tables of the command-line stretch: character classes of the editor,
// crlf and tabchar, the symbol-lookup and dimension-fix tables, the bit masks and
// cleanupcalltext.
void createcharactertables();
void createsymbollookuptables();
void createbitmasks();

// New entries; each returns the index taken.
int32 newudt();         // udtcount + 1, at most MAXUDTS
int32 newudtelement();  // the element count over all types + 1
int32 newconstant();    // constants double their capacity when full
int32 enterblock();     // blocklevel + 1, at most MAXBLOCKS
void addsuffixswap(int32 id);
void adddimensionfix(int32 routine, int32 position, int32 count);
void checkargumentcount(int32 count);  // a routine takes at most MAXARGUMENTS

// Capacity of the constant table (entries 1 to it).
int32 constantcapacity();
