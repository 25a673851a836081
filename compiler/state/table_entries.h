// The checked ways to take a new entry of the compiler's tables: fixed tables
// raise an internal error when full, growable ones double.
#pragma once
#include <vector>
#include "runtime/base/types.h"

// Resizes every vector given to n entries.
template <class T> void resizeall(size_t n, std::vector<T> &v) { v.resize(n); }
template <class T, class... R> void resizeall(size_t n, std::vector<T> &v, R &...rest) {
  v.resize(n);
  resizeall(n, rest...);
}

// New entries; each returns the index taken.
int32 newudt();         // udtcount + 1, at most MAXUDTS
int32 newudtelement();  // the element count over all types + 1
int32 newconstant();    // constants double their capacity when full
int32 enterblock();     // blocklevel + 1, at most MAXBLOCKS
void addsuffixswap(int32 id);
void adddimensionfix(int32 routine, int32 position, int32 count);
void checkargumentcount(int32 count);  // a routine takes at most MAXARGUMENTS

// Capacity of the constant table (entries 1 to it), and its sizing to entries 1 to capacity.
int32 constantcapacity();
void sizeconstants(int32 capacity);
