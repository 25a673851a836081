// The compiler tables: first sizes and contents, growth of the growable ones and
// the compile error at the end of every fixed one.
#include "main_test.h"

// Checks the compiler's shared tables through the global compiler object: what they hold at first,
// how they grow and what a new compile resets. Entries are taken through allocator functions that
// return the new index, counting from 1. A call to compilestart empties the tables but keeps the
// capacity they have grown to. Tables with a fixed limit raise a compile error on the entry after
// the last.
class TablesTest : public MainTest {};

TEST_F(TablesTest, BitMasks) {
  EXPECT_EQ(compiler.mainmodule.bitmask[1], 1);
  EXPECT_EQ(compiler.mainmodule.bitmask[2], 3);
  EXPECT_EQ(compiler.mainmodule.bitmask[8], 255);
  // Mask n has its n lowest bits set, so mask 8 is 2^8 - 1 = 255. The shift is done on an unsigned
  // 64-bit value, because a plain int could not hold bit 56.
  EXPECT_EQ(compiler.mainmodule.bitmask[56], (int64)((1ULL << 56) - 1));
  for (int n = 1; n <= 56; n++) EXPECT_EQ(compiler.mainmodule.bitmaskinverse[n], ~compiler.mainmodule.bitmask[n]) << n;
  EXPECT_EQ(compiler.mainmodule.cleanupcalltext, "vxs_cleanup(vxs_tmp_base,");
}

TEST_F(TablesTest, CharacterTables) {
  // The flags are 0 or 1, so their sums count the marked characters. The totals catch an extra
  // mark on a character that is not checked by itself below.
  int unprintable = 0, stripped = 0;
  for (int c = 0; c < 256; c++)
    unprintable += compiler.mainmodule.unprintablechar[c], stripped += compiler.mainmodule.strippedchar[c];
  EXPECT_EQ(unprintable, 11);
  EXPECT_EQ(compiler.mainmodule.unprintablechar[7], 1);
  EXPECT_EQ(compiler.mainmodule.unprintablechar[31], 1);
  EXPECT_EQ(compiler.mainmodule.unprintablechar[27], 0);
  EXPECT_EQ(stripped, 3);
  EXPECT_EQ(compiler.mainmodule.strippedchar[26], 1);
  EXPECT_EQ(compiler.mainmodule.crlf, "\r\n");
  EXPECT_EQ(compiler.mainmodule.tabchar, "\t");
}

TEST_F(TablesTest, FirstSizes) {
  // Entries are numbered from 1 and slot 0 stays unused, which is why a capacity of 100 needs 101
  // slots. The dimension fixes count from 0 instead, so their empty state is -1.
  EXPECT_EQ(compiler.tables.idcapacity, 1024);
  EXPECT_EQ(compiler.tables.idneedscmem.size(), 1026u);  // 1 to capacity + 1
  EXPECT_EQ(constantcapacity(), 100);
  EXPECT_EQ(compiler.labels.entries.size(), 101u);
  EXPECT_EQ(compiler.pass.includefile.size(), 101u);
  EXPECT_EQ(compiler.tables.symbollookupname.size(), 101u);
  EXPECT_EQ(compiler.tables.dimensionfixlast, -1);
}

TEST_F(TablesTest, GrowableTablesDoubleAndKeepTheirEntries) {
  // The first 100 entries fill the table and the 101st makes it double to 200.
  for (int i = 1; i <= 101; i++) {
    int32 k = newconstant();
    compiler.tables.constantcasedname[k] = "c" + std::to_string(k);
  }
  EXPECT_EQ(constantcapacity(), 200);
  EXPECT_EQ(compiler.tables.constantcasedname[1], "c1");
  EXPECT_EQ(compiler.tables.constantcasedname[101], "c101");
  // Taking a label may grow entries, but the subscript operator runs only after its argument is
  // evaluated, so the text lands in the grown table.
  for (int i = 1; i <= 101; i++) compiler.labels.entries[newlabel()].labeltext = std::to_string(i);
  EXPECT_EQ(compiler.labels.entries.size(), 201u);
  EXPECT_EQ(compiler.labels.entries[100].labeltext, "100");
  // The next compile starts at the first entries with the grown capacity.
  compilestart();
  EXPECT_EQ(constantcapacity(), 200);
  EXPECT_EQ(newconstant(), 1);
  EXPECT_EQ(newlabel(), 1);
  // This entry held "1" before the restart, so the reused slot must have been blanked.
  EXPECT_EQ(compiler.labels.entries[1].labeltext, "");
}

TEST_F(TablesTest, IdentifierTableKeepsItsGrownCapacity) {
  compilestart();
  int32 builtins = compiler.tables.idcount;
  // The built-in identifiers already fill part of the table, so the loop watches the count and not
  // i. It stops at 1025, one past the first capacity.
  for (int32 i = 1; compiler.tables.idcount <= 1024; i++) {
    resetid();
    compiler.tables.currentrecord.lookupname = "V" + std::to_string(i);
    compiler.tables.currentrecord.vartype = TYPELONG;
    registerid();
  }
  EXPECT_EQ(compiler.tables.idcapacity, 2048);
  EXPECT_EQ(compiler.tables.idneedscmem.size(), 2050u);
  compilestart();
  EXPECT_EQ(compiler.tables.idcapacity, 2048);
  EXPECT_EQ(compiler.tables.idcount, builtins);
}

TEST_F(TablesTest, FixedTablesEndInACompileErrorNamingThem) {
  struct Case {
    const char *name;
    int32 (*take)();
    int32 limit;
    const char *message;
  } cases[] = {
      {"user types", newudt, MAXUDTS, "Too many TYPE definitions (at most 511)"},
      {"user-type elements", newudtelement, MAXUDTELEMENTS,
       "Too many TYPE elements in all TYPE definitions (at most 1000)"},
      {"blocks", enterblock, MAXBLOCKS, "Too many nested blocks (at most 1000)"},
      {"suffix swaps",
       [] {
         addsuffixswap(7);
         return compiler.pass.suffixswapcount;
       },
       MAXSUFFIXSWAPS, "Too many SHARED variables in one SUB or FUNCTION (at most 10000)"},
      {"dimension fixes",
       [] {
         adddimensionfix(1, 2, 3);
         return compiler.tables.dimensionfixlast + 1;
       },
       MAXDIMENSIONFIXES, "Too many array parameters whose dimension count is learned (at most 1001)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Every take must return the next number from 1, which also shows that each table starts
    // empty. The dimension fixes add 1 to their zero-based index to fit this.
    for (int32 i = 1; i <= c.limit; i++) ASSERT_EQ(c.take(), i);
    // Cleared first, so that the 1 checked below can only come from the entry over the limit.
    compiler.compileerrorflag = 0;
    EXPECT_EQ(compileerrorof([&] { c.take(); }), c.message);
    EXPECT_EQ(compiler.compileerrorflag, 1);
  }
  checkargumentcount(MAXARGUMENTS);
  // Too many arguments is reported as an internal compiler error, unlike the limits above, and the
  // limit itself is still accepted.
  EXPECT_THROW(checkargumentcount(MAXARGUMENTS + 1), InternalCompilerError);
}

TEST_F(TablesTest, CompileStartClearsTheNameHashInPlace) {
  compilestart();
  HashInsert("SOMENAME", HASHFLAG_IDENTIFIER, 5);
  const int32 *buckets = compiler.namehash.HashTable.data();
  int32 flags = 0, ref = 0;
  // The name went in as upper case and is found in lower case, so lookup ignores case.
  ASSERT_NE(HashLookup("somename", HASHFLAG_IDENTIFIER, flags, ref), 0);
  compilestart();
  EXPECT_EQ(compiler.namehash.HashTable.data(), buckets) << "the buckets are cleared, not reallocated";
  EXPECT_EQ(HashLookup("somename", HASHFLAG_IDENTIFIER, flags, ref), 0);
  // Clearing must not lose the reserved words: compilestart has to leave them in the hash again.
  EXPECT_NE(HashLookup("TIMER", HASHFLAG_RESERVED, flags, ref), 0);
  EXPECT_EQ(flags, 8);
  EXPECT_EQ(compiler.pass.defaulttypename[1], "SINGLE");
  EXPECT_EQ(compiler.pass.defaultsuffix[27], "!");
}
