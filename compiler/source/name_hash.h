// The name hash: a case-insensitive multimap from names, compared in their C++ form
// (a dot and its C++ code are the same character), to (Flags, Reference) items,
// with 16,777,216 bucket heads indexed by a 24-bit code of the name. An item may
// have an owner (a routine's locals): it is kept on a chain of its owner's and
// seen only by the searches of that owner, which meet it in insertion order with
// the items that every search sees, so a search never walks other owners' items.
#pragma once
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "runtime/base/types.h"

// Item kinds (bits of Flags).
enum : int32 {
  HASHFLAG_IDENTIFIER = 1,
  HASHFLAG_LABEL = 2,
  HASHFLAG_TYPEWORD = 4,
  HASHFLAG_RESERVED = 8,
  HASHFLAG_OPERATOR = 16,
  HASHFLAG_CLAUSE = 32,
  HASHFLAG_SUB = 64,
  HASHFLAG_FUNCTION = 128,
  HASHFLAG_UDT = 256,
  HASHFLAG_UDTELEMENT = 512,
  HASHFLAG_CONSTANT = 1024,
  HASHFLAG_VARIABLE = 2048,
  HASHFLAG_ARRAY = 4096,
  HASHFLAG_NOUDTELEMENT = 8192,
  HASHFLAG_NOUDT = 16384
};

struct HashItem {
  int32 Flags = 0;
  int32 Reference = 0;
  int32 NextLink = 0;
  int32 PrevLink = 0;
  int32 LastItem = 0;
  int32 Owner = 0;      // 0: seen by every search
  uint32 Sequence = 0;  // insertion order, across the chains of one name
};

// Memory from calloc, whose zeros stand for value-initialised elements: the
// system's zero pages are touched only where a compile writes, so the 64 MB of
// buckets cost a start-up nothing.
template <class T> struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U> ZeroedAllocator(const ZeroedAllocator<U> &) {}
  T *allocate(size_t n) {
    void *p = std::calloc(n, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T *>(p);
  }
  void deallocate(T *p, size_t) { std::free(p); }
  template <class U> void construct(U *) {}
  template <class U, class... A> void construct(U *p, A &&...a) { ::new ((void *)p) U(std::forward<A>(a)...); }
  bool operator==(const ZeroedAllocator &) const { return true; }
  bool operator!=(const ZeroedAllocator &) const { return false; }
};

struct NameHash {
  // Bucket heads, allocated once; only the buckets in usedbuckets are cleared at a reset.
  std::vector<int32, ZeroedAllocator<int32>> HashTable;
  std::vector<int32> usedbuckets;
  // Chain heads of owned items, by owner and code.
  std::unordered_map<uint64, int32> OwnedTable;
  uint32 HashSequence = 0;
  std::vector<HashItem> HashList;      // items from 1
  std::vector<std::string> HashNames;  // upper case, cut to 256 characters, unpadded
  std::vector<int32> HashFreeSlots;    // entries 1 to HashFreeSlotsSize
  int32 HashListSize = 0;
  int32 HashListNext = 1;
  int32 HashFreeSlotsSize = 0;
  int32 HashFreeSlotsCount = 0;
  // State of the last search, for HashLookupNext and HashDelete.
  int32 HashSearchNext = 0;
  int32 HashSearchNextOwned = 0;
  int32 HashSearchReverse = 0;
  int32 HashSearchFlags = 0;
  std::string HashSearchName;
  int32 HashLastFound = 0;
};

extern const int16 *const HashCharCode;  // 256 entries
extern const int16 *const HashPairCode;  // 65,536 entries: a + b * 256

int32 HashCode(const std::string &name);
// owner 0: an item every search sees; another: one only that owner's searches see.
void HashInsert(const std::string &name, int32 flags, int32 reference, int32 owner = 0);
// A search of an owner also sees that owner's items.
int32 HashLookup(const std::string &name, int32 searchflags, int32 &resultflags, int32 &resultreference,
                 int32 owner = 0);
int32 HashLookupNewest(const std::string &name, int32 searchflags, int32 &resultflags, int32 &resultreference,
                       int32 owner = 0);
int32 HashLookupNext(int32 &resultflags, int32 &resultreference);
void HashDelete();
void HashReset();
// Writes the hash to "hashdump.txt" in the current folder and checks its links.
void HashWriteDump();

// The 94 reserved words that every compile enters right after HashReset.
void HashInsertReservedWords();
// Whether word, in upper case, is one of them.
bool isreservedword(const std::string &word);
