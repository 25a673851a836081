// The name hash. Every name the compiler must recognise lives here: reserved words,
// identifiers, labels, TYPE names and elements, constants, each keyed by its C++
// form (cppname). One bucket per possible 24-bit code, so a lookup is one code,
// one index and a walk along one chain.
// The bucket array is allocated once; a reset clears only the buckets used since.
#include "compiler/source/name_hash.h"
#include <algorithm>
#include "compiler/source/basic_str.h"
#include "compiler/source/files.h"
#include "compiler/source/lexical.h"
#include "compiler/state/compiler_state.h"

namespace {

// 2 to the power 24. The largest result of HashCode is 1023 + 1023 * 1024 + 7 * 1048576 + 8388608
// = 16777215, so each code is a valid index without a range check.
constexpr int32 HASHBUCKETS = 16777216;
constexpr size_t HASHNAMEWIDTH = 256;

// Each character gets a code of 5 bits and each pair one of 10 bits. Characters not set here keep
// 0, and the digits 4 to 9 share codes with letters: '4' and 'W' are both 23, so A4 and AW fall
// into one bucket and only the comparison in matches tells them apart.
struct CodeTables {
  int16 chars[256];
  int16 pairs[65536];
  CodeTables() {
    for (int c = 0; c < 256; c++) chars[c] = 0;
    for (int c = 'A'; c <= 'Z'; c++) chars[c] = (int16)(c - 'A' + 1);
    // Both cases must give the same code, because HashInsert and lookup take the code of a name
    // before it is put into upper case.
    for (int c = 'a'; c <= 'z'; c++) chars[c] = (int16)(c - 'a' + 1);
    chars['_'] = 27;
    static const int16 digits[10] = {28, 29, 30, 31, 23, 22, 20, 19, 18, 17};
    for (int d = 0; d < 10; d++) chars['0' + d] = digits[d];
    for (int b = 0; b < 256; b++)
      for (int a = 0; a < 256; a++) pairs[a + b * 256] = (int16)(chars[a] + chars[b] * 32);
  }
};
const CodeTables codetables;

// The parameters are unsigned so that a character above 127 cannot form a negative index.
inline int32 pair(unsigned char a, unsigned char b) { return codetables.pairs[a + b * 256]; }
inline int32 code(unsigned char c) { return codetables.chars[c]; }

// The name made as a search compares it, in place: upper case, without trailing
// blanks; a name longer than the stored width can never match.
bool searchname(std::string &n) {
  if (n.size() > HASHNAMEWIDTH) return false;
  for (char &c : n)
    if (c >= 'a' && c <= 'z') c = (char)(c - 32);
  // HashInsert trims the stored name as well, so both sides of the comparison in matches have the
  // same form.
  n.resize(bas::trimmedsize(n));
  return true;
}

// One shared bit is enough for the flags to match, and search flags of 0 match nothing. The name
// is compared in full since different names can share a chain.
bool matches(int32 i, int32 flags, const std::string &n) {
  return (compiler.namehash.HashList[i].Flags & flags) && compiler.namehash.HashNames[i] == n;
}

void ensurebuckets() {
  if (compiler.namehash.HashTable.empty()) compiler.namehash.HashTable.resize(HASHBUCKETS);
}

// The owner fills the upper 32 bits and the code the lower 32, so owner 2 with code 5 gives 2 *
// 4294967296 + 5. HashWriteDump splits the key again and relies on its sort order.
uint64 ownedkey(int32 code, int32 owner) { return (uint64)(uint32)owner << 32 | (uint32)code; }

// The head of a chain: the bucket's, or an owner's (0 when it has none).
int32 headof(int32 code, int32 owner) {
  NameHash &h = compiler.namehash;
  if (!owner) return h.HashTable[code];
  auto at = h.OwnedTable.find(ownedkey(code, owner));
  return at == h.OwnedTable.end() ? 0 : at->second;
}

void sethead(int32 code, int32 owner, int32 i) {
  NameHash &h = compiler.namehash;
  // Setting an owner's head to 0 erases the entry, so OwnedTable holds only chains with items. A
  // plain bucket just becomes 0 and stays listed in usedbuckets.
  if (!owner) h.HashTable[code] = i;
  else if (i) h.OwnedTable[ownedkey(code, owner)] = i;
  else h.OwnedTable.erase(ownedkey(code, owner));
}

}  // namespace

const int16 *const HashCharCode = codetables.chars;
const int16 *const HashPairCode = codetables.pairs;

// Mixes the first two characters, the last two and the length modulo 8; the middle of a longer
// name does not count. PRINT gives 592 for P and R, 468 * 1024 for T and N, and 5 * 1048576, in
// all 5722704. Stored items are found again through this code, so it must not change while the
// hash holds any.
int32 HashCode(const std::string &name) {
  size_t l = name.size();
  if (l == 0) return 0;
  const unsigned char *c = (const unsigned char *)name.data();
  // Only three bits of the length fit: lengths 5 and 13 give the same value, and length 8 gives 0.
  int32 lenbits = (int32)(l & 7) * 1048576;
  if (c[0] != '_') {
    if (l == 1) return code(c[0]) + 1048576;
    if (l == 2) return pair(c[0], c[1]) + 2097152;
    if (l == 3) return pair(c[0], c[1]) + code(c[2]) * 1024 + 3145728;
    return pair(c[0], c[1]) + pair(c[l - 1], c[l - 2]) * 1024 + lenbits;
  }
  // A name that begins with an underscore sets bit 23 (8388608) and takes its codes from the
  // second character on. The constants of the short forms already contain that bit and the length,
  // as in 8388608 + 1048576 here.
  if (l == 1) return 9437184;
  if (l == 2) return code(c[1]) + 10485760;
  if (l == 3) return pair(c[1], c[2]) + 11534336;
  if (l == 4) return pair(c[1], c[2]) + code(c[3]) * 1024 + 12582912;
  return pair(c[1], c[2]) + pair(c[l - 1], c[l - 2]) * 1024 + lenbits + 8388608;
}

void HashReset() {
  NameHash &h = compiler.namehash;
  ensurebuckets();
  // Must run before usedbuckets is cleared, as that list is the only record of which buckets hold
  // a head. A bucket listed twice is merely cleared twice.
  for (int32 x : h.usedbuckets) h.HashTable[x] = 0;
  h.usedbuckets.clear();
  h.OwnedTable.clear();
  h.HashSequence = 0;
  // A size other than 0 also marks the hash as ready: HashInsert resets it first when the size is
  // 0, and lookup then finds nothing.
  h.HashListSize = 65536;
  // Item 0 is never handed out, because 0 stands for "no item" in heads, links and search
  // positions.
  h.HashListNext = 1;
  h.HashFreeSlotsSize = 1024;
  h.HashFreeSlotsCount = 0;
  // Item storage keeps its allocation and grows as items are taken; every field of
  // an item is written when it is taken.
  h.HashFreeSlots.assign(h.HashFreeSlotsSize + 1, 0);
  h.HashSearchNext = 0;
  h.HashSearchNextOwned = 0;
  h.HashSearchReverse = 0;
  h.HashSearchFlags = 0;
  h.HashSearchName.clear();
  h.HashLastFound = 0;
}

// Adds an item at the end of its chain without looking for an equal name, so inserting a name
// twice leaves two items that a search meets one after the other.
void HashInsert(const std::string &written, int32 flags, int32 reference, int32 owner) {
  NameHash &h = compiler.namehash;
  std::string name = cppname(written);
  if (h.HashListSize == 0) HashReset();
  int32 i;
  if (h.HashFreeSlotsCount > 0) {
    // The free slots work as a stack whose top is at HashFreeSlotsCount, so the slot deleted last
    // is reused first.
    i = h.HashFreeSlots[h.HashFreeSlotsCount];
    h.HashFreeSlotsCount--;
  } else {
    if (h.HashListNext > h.HashListSize) h.HashListSize *= 2;
    i = h.HashListNext++;
  }
  // Only the items in use are touched: a program's names fill a small part of the list.
  if ((size_t)i >= h.HashList.size()) {
    // Both vectors grow together, since one index serves the item and its name: 4096 at first,
    // then 8192 and so on.
    size_t grown = std::max<size_t>(h.HashList.size() * 2, 4096);
    h.HashList.resize(grown);
    h.HashNames.resize(grown);
  }
  int32 x = HashCode(name);
  int32 head = headof(x, owner);
  // This reference may be taken only after the resize above, which can move the items.
  HashItem &item = h.HashList[i];
  if (head) {
    // The head's LastItem leads straight to the tail, so appending needs no walk. Only the head's
    // LastItem is kept up to date, not that of the items behind it.
    int32 t = h.HashList[head].LastItem;
    h.HashList[head].LastItem = i;
    h.HashList[t].NextLink = i;
    item.PrevLink = t;
  } else {
    sethead(x, owner, i);
    // Noted when the chain was empty. A bucket emptied by HashDelete and filled again is therefore
    // listed twice.
    if (!owner) h.usedbuckets.push_back(x);
    item.PrevLink = 0;
    item.LastItem = i;
  }
  item.NextLink = 0;
  item.Owner = owner;
  // One counter serves all chains, which lets nextitem merge two of them by age. The item number
  // could not do this, as freed slots are reused.
  item.Sequence = ++h.HashSequence;
  item.Flags = flags;
  item.Reference = reference;
  h.HashNames[i] = bas::rtrim(bas::ucase(name.substr(0, HASHNAMEWIDTH)));
}

namespace {

// The next item of a search over two chains (every search's and the owner's), in
// insertion order: oldest first, or newest first (reverse); 0 when both are done.
int32 nextitem(int32 &plain, int32 &owned, int32 reverse) {
  NameHash &h = compiler.namehash;
  if (!plain && !owned) return 0;
  // A merge step: with plain items of sequence 3 and 9 and an owned one of 5, the order is 3, 5,
  // 9, or 9, 5, 3 in reverse.
  bool takeowned = owned && (!plain || (reverse ? h.HashList[owned].Sequence > h.HashList[plain].Sequence
                                                : h.HashList[owned].Sequence < h.HashList[plain].Sequence));
  int32 &from = takeowned ? owned : plain;
  int32 i = from;
  // The position moves past the item before it is returned, so HashDelete can remove the item just
  // found and HashLookupNext still goes on from the right place.
  from = reverse ? h.HashList[i].PrevLink : h.HashList[i].NextLink;
  return i;
}

// The first match from the search's place on; 2 when items follow, which
// HashLookupNext then walks.
int32 searchon(int32 &resultflags, int32 &resultreference) {
  NameHash &h = compiler.namehash;
  int32 &plain = h.HashSearchNext, &owned = h.HashSearchNextOwned;
  for (int32 i; (i = nextitem(plain, owned, h.HashSearchReverse));) {
    if (!matches(i, h.HashSearchFlags, h.HashSearchName)) continue;
    resultflags = h.HashList[i].Flags;
    resultreference = h.HashList[i].Reference;
    h.HashLastFound = i;
    // 2 says only that items remain on the chains, not that one of them matches, so the following
    // HashLookupNext may still return 0.
    return plain || owned ? 2 : 1;
  }
  return 0;
}

// The first match of the name, oldest first or (reverse) newest first.
int32 lookup(const std::string &written, int32 searchflags, int32 reverse, int32 owner, int32 &resultflags,
             int32 &resultreference) {
  NameHash &h = compiler.namehash;
  // Before the first reset the bucket array may be empty, and indexing it below would read outside
  // it.
  if (h.HashListSize == 0) return 0;
  std::string n = cppname(written);
  int32 code = HashCode(n), head = h.HashTable[code], ownedhead = owner ? headof(code, owner) : 0;
  if (!head && !ownedhead) return 0;
  if (!searchname(n)) return 0;
  // A reverse search starts at the tail, which the head's LastItem gives.
  auto first = [&](int32 i) { return i && reverse ? h.HashList[i].LastItem : i; };
  int32 plain = first(head), owned = first(ownedhead);
  // searchon works on the shared search state, so the new search is swapped in and the locals hold
  // the earlier one until the result is known.
  std::swap(plain, h.HashSearchNext);
  std::swap(owned, h.HashSearchNextOwned);
  int32 wasreverse = h.HashSearchReverse, wasflags = h.HashSearchFlags;
  h.HashSearchReverse = reverse;
  h.HashSearchFlags = searchflags;
  std::swap(n, h.HashSearchName);
  int32 r = searchon(resultflags, resultreference);
  if (!r) {  // a search that finds nothing leaves the last one to continue
    h.HashSearchNext = plain, h.HashSearchNextOwned = owned;
    h.HashSearchReverse = wasreverse, h.HashSearchFlags = wasflags;
    std::swap(n, h.HashSearchName);
  }
  return r;
}

}  // namespace

int32 HashLookup(const std::string &name, int32 searchflags, int32 &resultflags, int32 &resultreference, int32 owner) {
  return lookup(name, searchflags, 0, owner, resultflags, resultreference);
}

int32 HashLookupNewest(const std::string &name, int32 searchflags, int32 &resultflags, int32 &resultreference,
                       int32 owner) {
  return lookup(name, searchflags, 1, owner, resultflags, resultreference);
}

// Goes on with the name, flags, owner's chain and direction of the last search that found
// something.
int32 HashLookupNext(int32 &resultflags, int32 &resultreference) { return searchon(resultflags, resultreference); }

void HashDelete() {
  NameHash &h = compiler.namehash;
  int32 i = h.HashLastFound;
  // HashLastFound is 0 when nothing has been found since the reset; then there is nothing to
  // delete.
  if (i <= 0 || i >= h.HashListNext) return;
  h.HashFreeSlotsCount++;
  if (h.HashFreeSlotsCount > h.HashFreeSlotsSize) {
    h.HashFreeSlotsSize *= 2;
    h.HashFreeSlots.resize(h.HashFreeSlotsSize + 1, 0);
  }
  h.HashFreeSlots[h.HashFreeSlotsCount] = i;
  HashItem &item = h.HashList[i];
  int32 p = item.PrevLink, q = item.NextLink;
  // An item does not store its code, so it is worked out again from the stored name to reach the
  // head.
  int32 x = HashCode(h.HashNames[i]);
  // Four cases follow: an item in the middle, the tail, the head with followers, and the only item
  // of its chain.
  if (p && q) {
    h.HashList[p].NextLink = q;
    h.HashList[q].PrevLink = p;
  } else if (p) {
    // The head must learn of the new tail, or the next HashInsert would append behind the freed
    // item.
    h.HashList[headof(x, item.Owner)].LastItem = p;
    h.HashList[p].NextLink = 0;
  } else if (q) {
    sethead(x, item.Owner, q);
    h.HashList[q].PrevLink = 0;
    // The new head takes over the tail, which inserts and reverse searches read from the head
    // alone.
    h.HashList[q].LastItem = item.LastItem;
  } else {
    sethead(x, item.Owner, 0);
  }
}

namespace {

// A number as PRINT # writes it: sign or blank, digits, and one trailing blank.
std::string dumpnumber(int64 v) { return (v < 0 ? "" : " ") + std::to_string(v) + " "; }
std::string dumptext(int64 v) { return (v < 0 ? "" : " ") + std::to_string(v); }

}  // namespace

void HashWriteDump() {
  NameHash &h = compiler.namehash;
  int32 f = compilerfreefile();
  if (!compilerfileopen(f, "hashdump.txt", COMPILERFILE_OUTPUT)) return;
  auto corrupt = [&]() {
    compilerfileprint(f, "HASH TABLE CORRUPT!");
    compilerfileclose(f);
  };
  // Each chain: every search's by bucket, then the owners' by owner and bucket.
  std::vector<std::pair<uint64, int32>> chains;
  for (int32 x : h.usedbuckets)
    if (!h.HashTable.empty() && h.HashTable[x]) chains.push_back({(uint32)x, h.HashTable[x]});
  for (const auto &[key, head] : h.OwnedTable) chains.push_back({key, head});
  // Sorting brings the entries of a bucket listed twice together, which unique needs to drop the
  // second. Plain chains come first, as their owner half is 0.
  std::sort(chains.begin(), chains.end());
  chains.erase(std::unique(chains.begin(), chains.end()), chains.end());
  for (const auto &[key, head] : chains) {
    int32 x = (int32)(key & 0xFFFFFFFF), owner = (int32)(key >> 32);
    std::string bucket = "HashTable(" + dumpnumber(x) + ")" + (owner ? " of owner" + dumpnumber(owner) : "");
    compilerfileprint(f, "START " + bucket + ":");
    HashItem &hi = h.HashList[head];
    // A sound head has no predecessor, knows its tail and has a name whose code is this bucket.
    if (hi.PrevLink || !hi.LastItem || HashCode(h.HashNames[head]) != x) return corrupt();
    compilerfileprint(f, "  HashList(" + dumpnumber(head) + ").LastItem=" + dumpnumber(hi.LastItem));
    for (int32 i = head; i; i = h.HashList[i].NextLink) {
      HashItem &it = h.HashList[i];
      std::string bits;
      // The lowest bit is written first: flags of 24 appear as 00011 followed by 27 zeros.
      for (int b = 0; b < 32; b++) bits += ((uint32)it.Flags >> b) & 1 ? '1' : '0';
      std::string name = h.HashNames[i];
      name.resize(HASHNAMEWIDTH, ' ');
      compilerfileprint(f, "  [" + dumptext(i) + "]" + name + ",.Flags=" + dumptext(it.Flags) + "{" + bits +
                               "},.Reference=" + dumptext(it.Reference));
      if (it.PrevLink && h.HashList[it.PrevLink].NextLink != i) return corrupt();
      if (it.NextLink && h.HashList[it.NextLink].PrevLink != i) return corrupt();
      if (!it.NextLink && hi.LastItem != i) return corrupt();
    }
    compilerfileprint(f, "END " + bucket);
  }
  compilerfileclose(f);
}

namespace {

struct ReservedWord {
  const char *word;
  int32 flags;
};

// The flags are sums of HASHFLAG bits: 12 is a reserved type word (8 + 4), 24 an operator (8 +
// 16), 40 a clause (8 + 32). 16392 adds NOUDT to the reserved bit, and 24584 adds NOUDTELEMENT as
// well.
const ReservedWord reservedwords[] = {
    {"_UNSIGNED", 12}, {"_BIT", 12},       {"_BYTE", 12},    {"INTEGER", 12},     {"LONG", 12},      {"_INTEGER64", 12},
    {"_OFFSET", 12},   {"SINGLE", 12},     {"DOUBLE", 12},   {"_FLOAT", 12},      {"STRING", 12},    {"ANY", 12},
    {"NOT", 24},       {"IMP", 24},        {"EQV", 24},      {"AND", 24},         {"OR", 24},        {"XOR", 24},
    {"MOD", 24},       {"LIST", 40},       {"BASE", 40},     {"AS", 40},          {"IS", 40},        {"OFF", 40},
    {"ON", 40},        {"STOP", 40},       {"TO", 40},       {"USING", 40},       {"PRESET", 40},    {"PSET", 40},
    {"FOR", 40},       {"OUTPUT", 40},     {"RANDOM", 40},   {"BINARY", 40},      {"APPEND", 40},    {"SHARED", 40},
    {"ACCESS", 40},    {"LOCK", 40},       {"READ", 40},     {"WRITE", 40},       {"STEP", 40},      {"LPRINT", 40},
    {"PRINT", 40},     {"COMMON", 24584},  {"CALL", 24584},  {"CASE", 16392},     {"COM", 24584},    {"CONST", 24584},
    {"DATA", 24584},   {"DECLARE", 24584}, {"DEF", 24584},   {"DEFDBL", 24584},   {"DEFINT", 24584}, {"DEFLNG", 24584},
    {"DEFSNG", 24584}, {"DEFSTR", 24584},  {"DIM", 24584},   {"DO", 16392},       {"ERROR", 16392},  {"ELSE", 24584},
    {"ELSEIF", 24584}, {"EXIT", 16392},    {"FIELD", 16392}, {"FUNCTION", 24584}, {"GOSUB", 24584},  {"GOTO", 24584},
    {"INPUT", 8},      {"IF", 24584},      {"KEY", 8},       {"LET", 16392},      {"LOOP", 16392},   {"LEN", 16392},
    {"NEXT", 16392},   {"PLAY", 8},        {"PEN", 8},       {"REDIM", 24584},    {"REM", 24584},    {"RESTORE", 16392},
    {"RESUME", 16392}, {"RETURN", 16392},  {"RUN", 16392},   {"STATIC", 24584},   {"STRIG", 24584},  {"SEG", 24584},
    {"SELECT", 8},     {"SUB", 24584},     {"SCREEN", 8},    {"THEN", 24584},     {"TIMER", 8},      {"TYPE", 16392},
    {"UNTIL", 24584},  {"UEVENT", 24584},  {"WEND", 24584},  {"WHILE", 24584},
};
static_assert(sizeof(reservedwords) / sizeof(reservedwords[0]) == 94, "94 reserved words");

}  // namespace

void HashInsertReservedWords() {
  // Entered without an owner, so every search sees them. Right after a reset they take items 1 to
  // 94 in the order of the table.
  for (const ReservedWord &w : reservedwords) HashInsert(w.word, w.flags, 0);
}

// Compares with the table itself and not the hash, so it also works before HashReset; a word in
// lower case is not found.
bool isreservedword(const std::string &word) {
  for (const ReservedWord &w : reservedwords)
    if (word == w.word) return true;
  return false;
}
