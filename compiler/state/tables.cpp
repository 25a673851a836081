// The compiler tables' new entries: the checked ways to add one. Fixed tables
// never overrun: a full one is an internal error.
#include "compiler/state/state.h"
#include <string>
#include "compiler/source/compileerror.h"

// Defines the main module object and takes new entries in the tables and pass state. Each fixed
// table has its next index tested by checkindex before the counter moves, so a throw leaves the
// count unchanged. Only block nesting reports a full table as a compile error first; constants
// grow instead.
MainModule mainmodule;

void internalerror(int32 err, int32 place) { throw InternalCompilerError(err, place); }

void checkindex(int32 index, int32 first, int32 last, int32 place) {
  if (index < first || index > last) internalerror(9, place);
}

void sizeconstants(int32 capacity) {
  // Resizing keeps existing entries up to the new capacity and drops those above it.
  resizeall((size_t)capacity + 1, tables.constantscope, tables.constantset, tables.constanttype, tables.constantint,
            tables.constantuint, tables.constantreal, tables.constantcasedname, tables.constanttext);
}

int32 newudt() {
  checkindex(tables.udtcount + 1, 1, MAXUDTS, PLACE_UDT);
  return ++tables.udtcount;
}

int32 newudtelement() {
  checkindex(tables.udtelementlast + 1, 1, MAXUDTELEMENTS, PLACE_UDTELEMENT);
  return ++tables.udtelementlast;
}

int32 constantcapacity() { return (int32)tables.constantscope.size() - 1; }

int32 newconstant() {
  int32 i = tables.constantlast + 1;
  // The last index moves only after the resize, so a failed allocation doesn't count an entry that
  // has no storage.
  if (i > constantcapacity()) sizeconstants(constantcapacity() * 2);
  return tables.constantlast = i;
}

int32 enterblock() {
  // Deep nesting comes from the program being compiled, so the message gives its limit.
  if (pass.blocklevel + 1 > MAXBLOCKS)
    compileerror("Too many nested blocks (at most " + std::to_string(MAXBLOCKS) + ")");
  checkindex(pass.blocklevel + 1, 1, MAXBLOCKS, PLACE_BLOCKSTACK);
  return ++pass.blocklevel;
}

void addsuffixswap(int32 id) {
  checkindex(pass.suffixswapcount + 1, 1, MAXSUFFIXSWAPS, PLACE_SUFFIXSWAP);
  pass.suffixswaplist[++pass.suffixswapcount] = id;
}

void adddimensionfix(int32 routine, int32 position, int32 count) {
  // Valid indexes run from 0 to MAXDIMENSIONFIXES - 1, unlike the tables above, which start at 1.
  checkindex(tables.dimensionfixlast + 1, 0, MAXDIMENSIONFIXES - 1, PLACE_DIMENSIONFIXES);
  int32 i = ++tables.dimensionfixlast;
  tables.dimensionfixroutine[i] = routine;
  tables.dimensionfixposition[i] = (int16)position;
  tables.dimensionfixcount[i] = (int16)count;
}

// Takes no entry; 0 and exactly MAXARGUMENTS both pass.
void checkargumentcount(int32 count) { checkindex(count, 0, MAXARGUMENTS, PLACE_ARGUMENTS); }
