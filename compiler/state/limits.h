// The fixed limits of the compiler's tables; an index past one is an internal error.
#pragma once
#include "runtime/base/types.h"

constexpr int32 MAXBLOCKS = 1000;             // open blocks (block stack 0 to 1000)
constexpr int32 MAXUDTS = 511;                // user types (a type code holds the number in 9 bits)
constexpr int32 MAXUDTELEMENTS = 1000;        // user-type elements over all types
constexpr int32 MAXINCLUDELEVEL = 100;        // nested $INCLUDE files
constexpr int64 MAXINCLUDEBYTES = 16 << 20;   // bytes of one $INCLUDE file, and of the program's own
constexpr int64 MAXINCLUDEDBYTES = 64 << 20;  // bytes of the $INCLUDE files read in one pass
constexpr int32 MAXSUFFIXSWAPS = 10000;       // SHARED suffix swaps in one routine
constexpr int32 MAXARGUMENTS = 100;           // arguments of one routine
constexpr int32 MAXDIMENSIONFIXES = 1001;     // entries 0 to 1000

// Limits of one source line, each a compile error at the line: the expression
// passes and the C++ toolchain need time and memory that grow faster than the
// length of one statement or the depth of its nesting.
constexpr int32 MAXBRACKETDEPTH = 256;        // brackets nested in one line
constexpr int32 MAXSTATEMENTELEMENTS = 4096;  // elements of one statement (between colons)
constexpr int32 MAXEXPRESSIONLEVELS = 1024;   // nested groups of one expression (NOT NOT ...)
constexpr int32 MAXARRAYDIMENSIONS = 255;     // dimensions of one array
