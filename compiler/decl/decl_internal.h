// Helpers shared by the files of the declaration layer; not part of its public face.
#pragma once
#include <string>
#include "compiler/decl/decl.h"
#include "compiler/expr/expr.h"

// One line to the debug trace while debugmode is set.
void decltrace(const std::string &line);

// The Data and Free fragments and declarefile: the main-level files for a STATIC declaration
// inside a routine, and back to the routine's own "data" and "free" files.
void routetomainfiles();
void routetoroutinefiles();

// What a declaration nested in a bound expression (evaluate -> declarevariable) changes and the
// outer declaration still needs: saved before a bound is compiled, restored after.
struct DeclContext {
  int16 existingarray;
  IdEntry record;
  int32 recordindex;
  Fragment declarefile;
  int32 routedtomain;
};
DeclContext savedeclcontext();
void restoredeclcontext(const DeclContext &saved);

// The pieces of a dynamic array's DIM, REDIM or REDIM _PRESERVE statement.
struct ArrayCode {
  std::string cname;
  int32 dimensions = 0;
  int32 stringarray = 0;
  int32 packedbits = 0;    // b for packed elements of b bits, else 0
  int32 elementbytes = 0;  // bytes per element when not packed (8 for string slots)
  std::string boundscode;  // the lines that store the new bounds
  std::string boundstest;  // true when the descriptor holds these bounds already
  std::string sizetext, counttext, totaltext;
};
// (and the shapes of its lines in shapes)
std::string arraystatementcode(const ArrayCode &a, int32 redimmode, BlockShapes *shapes = nullptr);
// The lines (joined by CR LF) that put a descriptor into the unallocated state.
// flags is the assignment to word 2 ("=0", "=4", or "&=4" to keep flag 4).
std::string unallocatedstate(const ArrayCode &a, const std::string &flags);
// A test that is true when any dimension's count is below 1.
std::string countfailtest(const ArrayCode &a);
// A test that is true when the data block's byte size overflows pointer-size
// arithmetic or, by limit32, does not fit the 32-bit size of mem_static_malloc and
// cmem_dynamic_malloc (always, or while flag 4 is set); leaves the element count
// times the element size (bits when packed) in tmp_long.
enum { SIZELIMIT_NONE = 0, SIZELIMIT_ALWAYS = 1, SIZELIMIT_CMEM = 2 };
std::string sizeoverflowtest(const ArrayCode &a, int32 limit32);

extern const std::string crlf;
