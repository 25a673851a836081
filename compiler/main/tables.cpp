// The compiler tables: their creation at start-up with their first sizes.
#include "compiler/main/tables.h"
#include <string>
#include "compiler/source/source.h"
#include "compiler/state/state.h"
#include "compiler/statements/statements.h"

// Puts the global state in compiler and mainmodule into its starting condition, through four
// functions that do not call one another and return nothing. Tables sized with a maximum + 1 have
// room for indexes 1 to that maximum. Their counters start at 0, meaning empty, so a new entry at
// counter + 1 lands in slot 1.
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
  // These three codes are in the list above too, so they carry both marks.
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
  // These tables have no extra slot and run from 0 to MAXDIMENSIONFIXES - 1, so -1 means empty.
  m.dimensionfixlast = -1;
}

void createbitmasks() {
  MainModule &m = mainmodule;
  uint64 v = 1;
  for (int n = 1; n <= 56; n++) {
    // Here v has its lowest n bits set: 1 for n = 1, 3 for n = 2, 7 for n = 3.
    m.bitmask[n] = (int64)v;
    m.bitmaskinverse[n] = (int64)~v;
    // The 64-bit cast is needed because n reaches 56, beyond the width of a 32-bit int.
    v += (uint64)1 << n;
  }
  // Ends after a comma, so whoever writes the call must add the remaining argument and the closing
  // parenthesis.
  m.cleanupcalltext = "vxs_cleanup(vxs_tmp_base,";
}
