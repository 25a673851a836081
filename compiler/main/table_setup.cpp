// The compiler tables: their creation at start-up with their first sizes.
#include "compiler/main/table_setup.h"
#include <string>
#include "compiler/decl/decl.h"
#include "compiler/statements/statements.h"

void createcompilertables() {
  MainModule &m = compiler.mainmodule;
  // The name hash at its first sizes; later compiles clear it in place.
  HashReset();
  installimplicitdeclarations();
  createlabeltable();
  // The pass's tables at their sizes; the DEFtype letters stay empty until a compile starts.
  compiler.pass = PassState();
  for (int i = 1; i <= 27; i++) compiler.pass.defaultsuffix[i].clear();
  sizeconstants(100);
  compiler.tables.constantlast = 0;
  resizeall(MAXUDTS + 1, compiler.tables.udtname, compiler.tables.udtdisplayname, compiler.tables.udtbits,
            compiler.tables.udtbytealigned, compiler.tables.udtfirstelement);
  resizeall(MAXUDTELEMENTS + 1, compiler.tables.udtelementname, compiler.tables.udtelementdisplayname,
            compiler.tables.udtelementbits, compiler.tables.udtelementbytealigned, compiler.tables.udtelementtype,
            compiler.tables.udtelementbytesize, compiler.tables.udtelementnext);
  compiler.tables.udtcount = 0;
  compiler.tables.udtelementlast = 0;
  initidtable();
  m.separgs.assign(MAXARGUMENTS + 1, std::vector<std::string>());
  m.separgslayout.assign(MAXARGUMENTS + 1, "");
  settargetbits(compiler.targetbits);
}

void createcharactertables() {
  MainModule &m = compiler.mainmodule;
  for (int ch : {7, 9, 10, 11, 12, 13, 26, 28, 29, 30, 31}) m.unprintablechar[ch] = 1;
  for (int ch : {10, 13, 26}) m.strippedchar[ch] = 1;
  m.crlf = "\r\n";
  m.tabchar = "\t";
  compiler.pass.chaincodeflag = 0;  // new byte elements are not global
}

void createsymbollookuptables() {
  compiler.tables.symbollookuplibrary.assign(101, "");
  compiler.tables.symbollookupname.assign(101, "");
  compiler.tables.symbollookupkind.assign(101, 0);
  compiler.tables.symbollookupcount = 0;
  compiler.tables.dimensionfixroutine.assign(MAXDIMENSIONFIXES, 0);
  compiler.tables.dimensionfixposition.assign(MAXDIMENSIONFIXES, 0);
  compiler.tables.dimensionfixcount.assign(MAXDIMENSIONFIXES, 0);
  compiler.tables.dimensionfixlast = -1;
}

void createbitmasks() {
  MainModule &m = compiler.mainmodule;
  uint64 v = 1;
  for (int n = 1; n <= 56; n++) {
    m.bitmask[n] = (int64)v;
    m.bitmaskinverse[n] = (int64)~v;
    v += (uint64)1 << n;
  }
  m.cleanupcalltext = "vxs_cleanup(vxs_tmp_base,";
}
