// The compiler tables' new entries: the checked ways to add one. Fixed tables
// never overrun: a program that fills one gets a compile error naming the table.
#include "compiler/state/state.h"
#include <string>
#include "compiler/source/compile_error.h"

// Hands out the next index in the compiler's shared tables and pass state. For a fixed table,
// tablelimit first turns a full table into a compile error, then checkindex throws through
// internalerror on an index outside the range, and only then does the counter move, so a throw
// leaves the table as it was. Constants grow by doubling instead.
void internalerror(int32 err, int32 place) { throw InternalCompilerError(err, place); }

void checkindex(int32 index, int32 first, int32 last, int32 place) {
  if (index < first || index > last) internalerror(9, place);
}

namespace {

// A program that needs more entries than a fixed table holds.
void tablelimit(int32 index, int32 last, const char *what) {
  // The limit is also printed as the maximum count, so an index counted from 0 must be passed one
  // higher.
  if (index > last) compileerror(std::string("Too many ") + what + " (at most " + std::to_string(last) + ")");
}

}  // namespace

void sizeconstants(int32 capacity) {
  // Index 0 is extra, so entry number capacity is valid. All eight vectors must keep one length,
  // because constantcapacity measures constantscope alone.
  resizeall((size_t)capacity + 1, compiler.tables.constantscope, compiler.tables.constantset,
            compiler.tables.constanttype, compiler.tables.constantint, compiler.tables.constantuint,
            compiler.tables.constantreal, compiler.tables.constantcasedname, compiler.tables.constanttext);
}

int32 newudt() {
  tablelimit(compiler.tables.udtcount + 1, MAXUDTS, "TYPE definitions");
  checkindex(compiler.tables.udtcount + 1, 1, MAXUDTS, PLACE_UDT);
  return ++compiler.tables.udtcount;
}

int32 newudtelement() {
  tablelimit(compiler.tables.udtelementlast + 1, MAXUDTELEMENTS, "TYPE elements in all TYPE definitions");
  checkindex(compiler.tables.udtelementlast + 1, 1, MAXUDTELEMENTS, PLACE_UDTELEMENT);
  return ++compiler.tables.udtelementlast;
}

int32 constantcapacity() { return (int32)compiler.tables.constantscope.size() - 1; }

int32 newconstant() {
  int32 i = compiler.tables.constantlast + 1;
  // With capacity 100 and 100 entries, i is 101 and the vectors grow to 201 elements. Growth can
  // move them, so references into them don't survive this call. Doubling needs a starting capacity
  // of at least 1.
  if (i > constantcapacity()) sizeconstants(constantcapacity() * 2);
  return compiler.tables.constantlast = i;
}

int32 enterblock() {
  tablelimit(compiler.pass.blocklevel + 1, MAXBLOCKS, "nested blocks");
  checkindex(compiler.pass.blocklevel + 1, 1, MAXBLOCKS, PLACE_BLOCKSTACK);
  return ++compiler.pass.blocklevel;
}

void addsuffixswap(int32 id) {
  tablelimit(compiler.pass.suffixswapcount + 1, MAXSUFFIXSWAPS, "SHARED variables in one SUB or FUNCTION");
  checkindex(compiler.pass.suffixswapcount + 1, 1, MAXSUFFIXSWAPS, PLACE_SUFFIXSWAP);
  compiler.pass.suffixswaplist[++compiler.pass.suffixswapcount] = id;
}

void adddimensionfix(int32 routine, int32 position, int32 count) {
  // Indexes start at 0 here: if the last is 9, the new one is 10 and the count becomes 11, hence +
  // 2.
  tablelimit(compiler.tables.dimensionfixlast + 2, MAXDIMENSIONFIXES,
             "array parameters whose dimension count is learned");
  checkindex(compiler.tables.dimensionfixlast + 1, 0, MAXDIMENSIONFIXES - 1, PLACE_DIMENSIONFIXES);
  int32 i = ++compiler.tables.dimensionfixlast;
  compiler.tables.dimensionfixroutine[i] = routine;
  compiler.tables.dimensionfixposition[i] = (int16)position;
  compiler.tables.dimensionfixcount[i] = (int16)count;
}

void checkargumentcount(int32 count) { checkindex(count, 0, MAXARGUMENTS, PLACE_ARGUMENTS); }
