// The name hash: codes, search order, continued searches, masks, growth and reset.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <vector>
#include <cstdlib>
#include <unistd.h>
#include "compile_start.h"

namespace {

// Packs two character codes into ten bits, the first in the low five and the second in the next
// five: 'A', 'B' gives 1 + 2 * 32 = 65. The casts keep a char with a negative value from becoming
// a negative index.
int32 pair(char a, char b) { return HashCharCode[(unsigned char)a] + HashCharCode[(unsigned char)b] * 32; }

// The expected sums show the layout: the first two characters in bits 0 to 9, the end of the name
// read backwards from bit 10, the length mod 8 times 1048576, and 8388608 for a leading "_". That
// "_" counts in the length but not in the pairs, so "_AB" is 65 + 3 * 1048576 + 8388608. Eight
// characters add a length part of 0.
TEST(HashCode, Table) {
  struct {
    std::string name;
    int32 code;
  } rows[] = {
      {"", 0},
      {"_", 9437184},
      {"a", 1048576 + 1},
      {"A", 1048576 + 1},
      {"AB", 2097152 + 1 + 2 * 32},
      {"ab", 2097152 + 1 + 2 * 32},
      {"ABC", pair('A', 'B') + 3 * 1024 + 3145728},
      {"ABCD", 65 + (4 + 3 * 32) * 1024 + 4194304},
      {"ABCDEFGH", pair('A', 'B') + pair('H', 'G') * 1024},
      {"_A", 1 + 10485760},
      {"_AB", pair('A', 'B') + 11534336},
      {"_ABC", pair('A', 'B') + 3 * 1024 + 12582912},
      {"_ABCD", pair('A', 'B') + pair('D', 'C') * 1024 + 5 * 1048576 + 8388608},
      {"X9", 2097152 + 24 + 17 * 32},
  };
  for (auto &r : rows) EXPECT_EQ(HashCode(r.name), r.code) << r.name;
}

TEST(HashCode, CharacterCodes) {
  // Digits from '4' on get codes in the range letters use as well (X is 24, Z is 26), so different
  // names can have equal hash codes and a search must still compare the names.
  const int16 digits[10] = {28, 29, 30, 31, 23, 22, 20, 19, 18, 17};
  for (int d = 0; d < 10; d++) EXPECT_EQ(HashCharCode['0' + d], digits[d]);
  EXPECT_EQ(HashCharCode['_'], 27);
  EXPECT_EQ(HashCharCode['z'], 26);
  EXPECT_EQ(HashCharCode['$'], 0);
  EXPECT_EQ(HashPairCode['Z' + '_' * 256], 26 + 27 * 32);
  // A code above 31 would need a sixth bit and spill into the next character's place, which starts
  // at 32.
  for (int c = 0; c < 256; c++) EXPECT_LE(HashCharCode[c], 31);
}

TEST(NameHash, OrderAndContinuation) {
  HashReset();
  HashInsert("x", 1, 10);
  HashInsert("X", 1, 20);
  int32 f = 0, r = 0;
  EXPECT_EQ(HashLookup("x", 1, f, r), 2);
  EXPECT_EQ(r, 10);
  // The continued search is given no name: it goes on from the last find, in the direction of the
  // search that made it, here towards newer items and after HashLookupNewest towards older ones.
  EXPECT_EQ(HashLookupNext(f, r), 1);
  EXPECT_EQ(r, 20);
  EXPECT_EQ(HashLookupNewest("X", 1, f, r), 2);
  EXPECT_EQ(r, 20);
  EXPECT_EQ(HashLookupNext(f, r), 1);
  EXPECT_EQ(r, 10);
}

TEST(NameHash, ChainContinuesWithoutFurtherMatch) {
  // Names of one bucket: same first pair, same last pair, same length mod 8.
  HashReset();
  HashInsert("ABQQBA", 2, 5);
  HashInsert("ABZZBA", 2, 6);
  ASSERT_EQ(HashCode("ABQQBA"), HashCode("ABZZBA"));
  int32 f = 0, r = 0;
  // A result of 2 only says that the chain has another item, not that it matches. ABZZBA follows
  // in the same bucket, so the next call may still return 0.
  EXPECT_EQ(HashLookup("abqqba", 2, f, r), 2);
  EXPECT_EQ(f, 2);
  EXPECT_EQ(r, 5);
  EXPECT_EQ(HashLookupNext(f, r), 0);
  EXPECT_EQ(r, 5);  // untouched
}

TEST(NameHash, MasksAndCase) {
  startcompile();
  // The start value -7 makes the reference 0 expected below proof that the search wrote it.
  int32 f = 0, r = -7;
  // An item matches when its flags share at least one bit with the mask: 40 is 32 + 8, so mask 8
  // finds it, mask 1 does not, and mask 0 can match nothing.
  EXPECT_EQ(HashLookup("print", 8, f, r), 1);
  EXPECT_EQ(f, 40);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(HashLookup("PrInT", 1, f, r), 0);  // mask shares no bit
  EXPECT_EQ(HashLookup("PRINT", 0, f, r), 0);
  EXPECT_EQ(HashLookup("NOT", 16, f, r), 1);
  EXPECT_EQ(f, 24);
  EXPECT_EQ(HashLookup("DIM", 16384, f, r), 1);
  EXPECT_EQ(f, 24584);
  EXPECT_EQ(HashLookup("KEY", 8, f, r), 1);
  EXPECT_EQ(f, 8);
  EXPECT_EQ(compiler.namehash.HashListNext, 95);
}

TEST(NameHash, LongNames) {
  HashReset();
  std::string longname(300, 'Q');
  HashInsert(longname, 1, 3);
  int32 f = 0, r = 0;
  EXPECT_EQ(HashLookup(longname, 1, f, r), 0);
  EXPECT_EQ(HashLookupNewest(longname, 1, f, r), 0);
  // The stored name is cut to 256 characters, so neither search with all 300 finds it.
  EXPECT_EQ(compiler.namehash.HashNames[1].size(), 256u);
}

TEST(NameHash, ResetEmptiesEverything) {
  HashReset();
  HashInsert("ALPHA", 1, 1);
  HashInsert("BETA", 2, 2);
  HashReset();
  int32 f = 0, r = 0;
  // Mask -1 has all bits set, so a result of 0 cannot come from the flags.
  EXPECT_EQ(HashLookup("ALPHA", -1, f, r), 0);
  EXPECT_EQ(HashLookup("BETA", -1, f, r), 0);
  EXPECT_EQ(compiler.namehash.HashListNext, 1);
  HashInsert("GAMMA", 4, 9);
  EXPECT_EQ(HashLookup("GAMMA", 4, f, r), 1);
  EXPECT_EQ(compiler.namehash.HashLastFound, 1);
  for (int32 x : {HashCode("ALPHA"), HashCode("BETA")}) EXPECT_EQ(compiler.namehash.HashTable[x], 0);
}

TEST(NameHash, GrowthKeepsNumbersAndLinks) {
  HashReset();
  // One item more than the starting size of 65536 forces the list to double once.
  for (int32 i = 1; i <= 65537; i++) HashInsert("N" + std::to_string(i), 2048, i);
  EXPECT_EQ(compiler.namehash.HashListSize, 131072);
  int32 f = 0, r = 0;
  for (int32 i : {1, 2, 1000, 65536, 65537}) {
    // Only "found" is checked, because names such as N1000 and N1100 share a bucket and the result
    // may be 1 or 2.
    EXPECT_EQ(HashLookup("n" + std::to_string(i), 2048, f, r) != 0, true) << i;
    EXPECT_EQ(r, i);
  }
  HashReset();
  EXPECT_EQ(compiler.namehash.HashListSize, 65536);
}

TEST(NameHash, DeleteUnlinksAndReusesSlot) {
  HashReset();
  HashInsert("ABQQBA", 1, 1);
  HashInsert("ABZZBA", 1, 2);
  HashInsert("ABQQBA", 1, 3);
  int32 f = 0, r = 0;
  ASSERT_EQ(HashLookup("ABZZBA", 1, f, r), 2);
  // HashDelete takes no argument and removes the item found last, so each call here depends on the
  // search just before it.
  HashDelete();  // middle of the chain
  EXPECT_EQ(HashLookup("ABZZBA", 1, f, r), 0);
  EXPECT_EQ(HashLookup("ABQQBA", 1, f, r), 2);
  EXPECT_EQ(HashLookupNext(f, r), 1);
  EXPECT_EQ(r, 3);
  HashDelete();  // last item
  EXPECT_EQ(HashLookupNewest("ABQQBA", 1, f, r), 1);
  EXPECT_EQ(r, 1);
  HashDelete();  // head, alone now
  EXPECT_EQ(compiler.namehash.HashTable[HashCode("ABQQBA")], 0);
  HashInsert("OMEGA", 1, 7);  // takes a freed number
  // The three inserts used numbers 1 to 3. Had OMEGA not taken a freed one, this would be 5.
  EXPECT_EQ(compiler.namehash.HashListNext, 4);
  EXPECT_EQ(HashLookup("OMEGA", 1, f, r), 1);
  EXPECT_EQ(r, 7);
}

// Owned items (a routine's locals): an owner's search meets them among the
// items every search sees, in insertion order both ways; other owners' searches
// and the unowned ones never meet them; deleting one keeps both chains whole.
TEST(NameHash, OwnersSeeTheirOwnItemsInInsertionOrder) {
  HashReset();
  HashInsert("x", 1, 1);
  HashInsert("x", 1, 2, 7);
  HashInsert("x", 1, 3, 9);
  HashInsert("x", 1, 4);
  HashInsert("x", 1, 5, 7);
  auto all = [](bool newest, int32 owner) {
    std::vector<int32> seen;
    int32 f = 0, r = 0;
    int32 k = newest ? HashLookupNewest("X", 1, f, r, owner) : HashLookup("X", 1, f, r, owner);
    // The search is continued only after a 2; a 1 marks the last item and ends the loop once its
    // reference is stored.
    for (; k; k = k == 2 ? HashLookupNext(f, r) : 0) seen.push_back(r);
    return seen;
  };
  EXPECT_EQ(all(false, 7), (std::vector<int32>{1, 2, 4, 5}));
  EXPECT_EQ(all(true, 7), (std::vector<int32>{5, 4, 2, 1}));
  EXPECT_EQ(all(true, 9), (std::vector<int32>{4, 3, 1}));
  EXPECT_EQ(all(false, 0), (std::vector<int32>{1, 4}));
  EXPECT_EQ(all(false, 8), (std::vector<int32>{1, 4}));
  int32 f = 0, r = 0;
  EXPECT_EQ(HashLookup("y", 1, f, r, 7), 0);
  ASSERT_EQ(HashLookupNewest("X", 1, f, r, 7), 2);  // 5, the owned chain's last
  HashDelete();
  EXPECT_EQ(all(true, 7), (std::vector<int32>{4, 2, 1}));
  ASSERT_EQ(HashLookup("X", 1, f, r, 7), 2);
  ASSERT_EQ(HashLookupNext(f, r), 2);  // 2, the owned chain's head and only item now
  HashDelete();
  EXPECT_EQ(all(false, 7), (std::vector<int32>{1, 4}));
  EXPECT_EQ(all(false, 9), (std::vector<int32>{1, 3, 4}));
  HashReset();
  EXPECT_EQ(all(false, 9), (std::vector<int32>{}));
}

TEST(NameHash, ReservedWordGroups) {
  startcompile();
  int counts[5] = {};
  const int32 groups[5] = {12, 24, 40, 24584, 16392};
  int plain = 0;
  for (int32 i = 1; i < compiler.namehash.HashListNext; i++) {
    int32 fl = compiler.namehash.HashList[i].Flags;
    if (fl == 8) plain++;
    // The flags are compared whole because all five groups contain bit 8, and a mask test would
    // count a word in several. The counts below add up to 12 + 7 + 24 + 30 + 14 + 7 = 94, which is
    // HashListNext - 1 after a start.
    for (int g = 0; g < 5; g++)
      if (fl == groups[g]) counts[g]++;
  }
  EXPECT_EQ(counts[0], 12);
  EXPECT_EQ(counts[1], 7);
  EXPECT_EQ(counts[2], 24);
  EXPECT_EQ(counts[3], 30);
  EXPECT_EQ(counts[4], 14);
  EXPECT_EQ(plain, 7);
}

TEST(NameHash, WriteDump) {
  std::string folder = std::string(ZELV_BUILD_DIR) + "/tests_tmp_hashdump";
  std::system(("mkdir -p '" + folder + "'").c_str());
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  std::string old = cwd;
  // The dump goes to the current folder, which the whole process shares, so the old one is
  // restored at the end.
  ASSERT_EQ(chdir(folder.c_str()), 0);
  HashReset();
  HashInsert("AB", 5, 7);
  HashInsert("ab", 1, -2);
  HashWriteDump();
  std::ifstream in("hashdump.txt", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string x = std::to_string(HashCode("AB"));
  std::string name = "AB" + std::string(254, ' ');
  // Flags are also printed as 32 binary digits, lowest bit first, so 5 starts with 101. Names are
  // padded to 256 characters, and the minus of -2 takes the place of the blank before 7.
  std::string expected = "START HashTable( " + x + " ):\r\n" + "  HashList( 1 ).LastItem= 2 \r\n" + "  [ 1]" + name +
                         ",.Flags= 5{10100000000000000000000000000000},.Reference= 7\r\n" + "  [ 2]" + name +
                         ",.Flags= 1{10000000000000000000000000000000},.Reference=-2\r\n" + "END HashTable( " + x +
                         " )\r\n";
  EXPECT_EQ(ss.str(), expected);
  // A broken link is reported.
  compiler.namehash.HashList[2].PrevLink = 0;
  HashWriteDump();
  std::ifstream in2("hashdump.txt", std::ios::binary);
  std::stringstream ss2;
  ss2 << in2.rdbuf();
  EXPECT_NE(ss2.str().find("HASH TABLE CORRUPT!\r\n"), std::string::npos);
  EXPECT_EQ(chdir(old.c_str()), 0);
}

}  // namespace
