// The compiler tables' new entries: the checked ways to add one. Fixed tables
// never overrun: a full one is an internal error.
#include "compiler/state/state.h"
#include <string>
#include "compiler/source/compileerror.h"

MainModule mainmodule;

void internalerror(int32 err, int32 place) { throw InternalCompilerError(err, place); }

void checkindex(int32 index, int32 first, int32 last, int32 place) {
  if (index < first || index > last) internalerror(9, place);
}

void sizeconstants(int32 capacity) {
  CompilerState &c = compiler;
  resizeall((size_t)capacity + 1, c.constantscope, c.constantset, c.constanttype, c.constantint, c.constantuint,
            c.constantreal, c.constantcasedname, c.constanttext);
}

int32 newudt() {
  checkindex(compiler.udtcount + 1, 1, MAXUDTS, PLACE_UDT);
  return ++compiler.udtcount;
}

int32 newudtelement() {
  checkindex(mainmodule.udtelementlast + 1, 1, MAXUDTELEMENTS, PLACE_UDTELEMENT);
  return ++mainmodule.udtelementlast;
}

int32 constantcapacity() { return (int32)compiler.constantscope.size() - 1; }

int32 newconstant() {
  int32 i = mainmodule.constantlast + 1;
  if (i > constantcapacity()) sizeconstants(constantcapacity() * 2);
  return mainmodule.constantlast = i;
}

int32 enterblock() {
  if (mainmodule.blocklevel + 1 > MAXBLOCKS)
    compileerror("Too many nested blocks (at most " + std::to_string(MAXBLOCKS) + ")");
  checkindex(mainmodule.blocklevel + 1, 1, MAXBLOCKS, PLACE_BLOCKSTACK);
  return ++mainmodule.blocklevel;
}

void addsuffixswap(int32 id) {
  MainModule &m = mainmodule;
  checkindex(m.suffixswapcount + 1, 1, MAXSUFFIXSWAPS, PLACE_SUFFIXSWAP);
  m.suffixswaplist[++m.suffixswapcount] = id;
}

void adddimensionfix(int32 routine, int32 position, int32 count) {
  MainModule &m = mainmodule;
  checkindex(m.dimensionfixlast + 1, 0, MAXDIMENSIONFIXES - 1, PLACE_DIMENSIONFIXES);
  int32 i = ++m.dimensionfixlast;
  m.dimensionfixroutine[i] = routine;
  m.dimensionfixposition[i] = (int16)position;
  m.dimensionfixcount[i] = (int16)count;
}

void checkargumentcount(int32 count) { checkindex(count, 0, MAXARGUMENTS, PLACE_ARGUMENTS); }
