// The compiler tables: their creation at start-up and the checked ways to add
// entries. Fixed tables never overrun: a full one is an internal error.
#include "compiler/main/tables.h"
#include <string>
#include "compiler/main/internalerror.h"
#include "compiler/main/mainstate.h"
#include "compiler/source/source.h"
#include "compiler/statements/statements.h"

MainModule mainmodule;

void internalerror(int32 err, int32 place) { throw InternalCompilerError(err, place); }

void checkindex(int32 index, int32 first, int32 last, int32 place) {
  if (index < first || index > last) internalerror(9, place);
}

namespace {

template <class T> void resizeall(size_t n, std::vector<T> &v) { v.resize(n); }
template <class T, class... R> void resizeall(size_t n, std::vector<T> &v, R &...rest) {
  v.resize(n);
  resizeall(n, rest...);
}

void sizeconstants(int32 capacity) {
  CompilerState &c = compiler;
  resizeall((size_t)capacity + 1, c.constantscope, c.constantset, c.constanttype, c.constantint, c.constantuint,
            c.constantreal, c.constantcasedname, c.constanttext);
}

}  // namespace

void createcompilertables() {
  CompilerState &c = compiler;
  MainModule &m = mainmodule;
  // The name hash at its first sizes; later compiles clear it in place.
  HashReset();
  createlabeltable();
  m.suffixswaplist.assign(MAXSUFFIXSWAPS + 1, 0);
  m.suffixswapcount = 0;
  m.includefile.assign(MAXINCLUDELEVEL + 1, "");
  c.includelinenumber.assign(MAXINCLUDELEVEL + 1, 0);
  c.includelevel = 0;
  sizeconstants(100);
  m.constantlast = 0;
  resizeall(MAXUDTS + 1, c.udtname, c.udtdisplayname, c.udtbits, c.udtbytealigned, c.udtfirstelement);
  resizeall(MAXUDTELEMENTS + 1, c.udtelementname, c.udtelementdisplayname, c.udtelementbits, c.udtelementbytealigned,
            c.udtelementtype, c.udtelementbytesize, c.udtelementnext);
  c.udtcount = 0;
  m.udtelementlast = 0;
  initidtable();
  m.separgs.assign(MAXARGUMENTS + 1, "");
  m.separgslayout.assign(MAXARGUMENTS + 1, "");
  for (int i = 1; i <= 27; i++) {
    m.defaulttypename[i].clear();
    c.defaultsuffix[i].clear();
  }
  settargetbits(c.targetbits);
  m.blocktype.assign(MAXBLOCKS + 1, 0);
  m.blockelse.assign(MAXBLOCKS + 1, 0);
  m.blocknumber.assign(MAXBLOCKS + 1, 0);
  m.blockcounter.assign(MAXBLOCKS + 1, 0);
  m.blockline.assign(MAXBLOCKS + 1, 0);
  m.blocklevel = 0;
}

void createcharactertables() {
  MainModule &m = mainmodule;
  for (int ch : {7, 9, 10, 11, 12, 13, 26, 28, 29, 30, 31}) m.unprintablechar[ch] = 1;
  for (int ch : {10, 13, 26}) m.strippedchar[ch] = 1;
  m.crlf = "\r\n";
  m.tabchar = "\t";
  compiler.chaincodeflag = 0;  // new byte elements are not global
}

void createsymbollookuptables() {
  MainModule &m = mainmodule;
  m.symbollookuplibrary.assign(101, "");
  m.symbollookupname.assign(101, "");
  m.symbollookupkind.assign(101, 0);
  m.symbollookupcount = 0;
  m.dimensionfixroutine.assign(MAXDIMENSIONFIXES, 0);
  m.dimensionfixposition.assign(MAXDIMENSIONFIXES, 0);
  m.dimensionfixcount.assign(MAXDIMENSIONFIXES, 0);
  m.dimensionfixlast = -1;
}

void createbitmasks() {
  MainModule &m = mainmodule;
  uint64 v = 1;
  for (int n = 1; n <= 56; n++) {
    m.bitmask[n] = (int64)v;
    m.bitmaskinverse[n] = (int64)~v;
    v += (uint64)1 << n;
  }
  m.cleanupcalltext = "vxs_cleanup(vxs_tmp_base,";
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
