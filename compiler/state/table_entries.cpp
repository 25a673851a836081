// The compiler tables' new entries: the checked ways to add one. Fixed tables
// never overrun: a program that fills one gets a compile error naming the table.
#include "compiler/state/state.h"
#include <string>
#include "compiler/source/compile_error.h"

MainModule mainmodule;

void internalerror(int32 err, int32 place) { throw InternalCompilerError(err, place); }

void checkindex(int32 index, int32 first, int32 last, int32 place) {
  if (index < first || index > last) internalerror(9, place);
}

namespace {

// A program that needs more entries than a fixed table holds.
void tablelimit(int32 index, int32 last, const char *what) {
  if (index > last) compileerror(std::string("Too many ") + what + " (at most " + std::to_string(last) + ")");
}

}  // namespace

void sizeconstants(int32 capacity) {
  resizeall((size_t)capacity + 1, tables.constantscope, tables.constantset, tables.constanttype, tables.constantint,
            tables.constantuint, tables.constantreal, tables.constantcasedname, tables.constanttext);
}

int32 newudt() {
  tablelimit(tables.udtcount + 1, MAXUDTS, "TYPE definitions");
  checkindex(tables.udtcount + 1, 1, MAXUDTS, PLACE_UDT);
  return ++tables.udtcount;
}

int32 newudtelement() {
  tablelimit(tables.udtelementlast + 1, MAXUDTELEMENTS, "TYPE elements in all TYPE definitions");
  checkindex(tables.udtelementlast + 1, 1, MAXUDTELEMENTS, PLACE_UDTELEMENT);
  return ++tables.udtelementlast;
}

int32 constantcapacity() { return (int32)tables.constantscope.size() - 1; }

int32 newconstant() {
  int32 i = tables.constantlast + 1;
  if (i > constantcapacity()) sizeconstants(constantcapacity() * 2);
  return tables.constantlast = i;
}

int32 enterblock() {
  tablelimit(pass.blocklevel + 1, MAXBLOCKS, "nested blocks");
  checkindex(pass.blocklevel + 1, 1, MAXBLOCKS, PLACE_BLOCKSTACK);
  return ++pass.blocklevel;
}

void addsuffixswap(int32 id) {
  tablelimit(pass.suffixswapcount + 1, MAXSUFFIXSWAPS, "SHARED variables in one SUB or FUNCTION");
  checkindex(pass.suffixswapcount + 1, 1, MAXSUFFIXSWAPS, PLACE_SUFFIXSWAP);
  pass.suffixswaplist[++pass.suffixswapcount] = id;
}

void adddimensionfix(int32 routine, int32 position, int32 count) {
  tablelimit(tables.dimensionfixlast + 2, MAXDIMENSIONFIXES, "array parameters whose dimension count is learned");
  checkindex(tables.dimensionfixlast + 1, 0, MAXDIMENSIONFIXES - 1, PLACE_DIMENSIONFIXES);
  int32 i = ++tables.dimensionfixlast;
  tables.dimensionfixroutine[i] = routine;
  tables.dimensionfixposition[i] = (int16)position;
  tables.dimensionfixcount[i] = (int16)count;
}

void checkargumentcount(int32 count) { checkindex(count, 0, MAXARGUMENTS, PLACE_ARGUMENTS); }
