// The descriptor a compiled program keeps for each array and the runtime reads: a
// head of pointer-size words, then a group of words per dimension, the last BASIC
// dimension first. The compiler writes its generated text from the same numbers.
#pragma once
#include "runtime/base/types.h"

namespace arraydescriptor {

// Words of the head (words 1 and 3 are unused).
constexpr int32 DATA = 0;   // the address of the elements
constexpr int32 FLAGS = 2;  // the flag bits below
constexpr int32 HEADWORDS = 4;

// Words of a dimension's group. The first BASIC dimension has the multiplier 1, so
// its index varies fastest.
constexpr int32 LBOUND = 0;
constexpr int32 COUNT = 1;  // the element count
constexpr int32 MULTIPLIER = 2;
constexpr int32 GROUPWORDS = 4;

// Flag bits.
constexpr int32 ALLOCATED = 1;
constexpr int32 STATIC = 2;  // allocated once; ERASE clears it
constexpr int32 CMEM = 4;    // in conventional memory
// Allocated by the CHAIN hand-over and not yet declared by the program's own DIM,
// which then keeps it when its bounds are the same.
constexpr int32 CHAINED = 8;

// The word of a field of group g: 1 is the group of the last BASIC dimension.
constexpr int32 groupword(int32 g, int32 field) { return HEADWORDS + GROUPWORDS * (g - 1) + field; }
// The group of BASIC dimension d (1 = first) of an array with n dimensions.
constexpr int32 groupof(int32 d, int32 n) { return n - d + 1; }
// The words of a descriptor with n dimensions.
constexpr int32 words(int32 n) { return HEADWORDS + GROUPWORDS * n; }

}  // namespace arraydescriptor
