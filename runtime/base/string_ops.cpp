// String functions and statements. A function that builds a new string from a
// temporary argument frees it, or changes a reusable temporary in place; one with
// nothing to change returns its argument. Positions outside a string are clipped.
#include "runtime/base/string_ops.h"
#include "runtime/base/errors.h"
#include <cstring>

// A new temporary holding length bytes of s from offset; s is freed when temporary.
static vxs *piece_of(vxs *s, uint32 offset, uint32 length) {
  // Making the new string may move the bytes of s, so s->chr is read only afterwards, and s is
  // freed only once its bytes are copied.
  vxs *t = vxs_new(length, 1);
  std::memcpy(t->chr, s->chr + offset, length);
  if (s->tmp) vxs_free(s);
  return t;
}

// --- Comparisons ----------------------------------------------------------------

static int compare(vxs *a, vxs *b) {
  // Bytes are compared as unsigned values over the common length; only when those are equal does
  // length decide, so "AB" sorts before "ABC" and two empty strings are equal.
  uint32 n = a->len < b->len ? a->len : b->len;
  int c = n ? std::memcmp(a->chr, b->chr, n) : 0;
  if (c) return c;
  return a->len < b->len ? -1 : (a->len > b->len ? 1 : 0);
}

int32 vxs_equal(vxs *a, vxs *b) {
  if (a->len != b->len) return 0;
  // True is -1, all bits set, so that a bitwise NOT of it gives 0. Lengths already match here, and
  // the empty case never reaches memcmp.
  return (!a->len || !std::memcmp(a->chr, b->chr, a->len)) ? -1 : 0;
}
int32 vxs_notequal(vxs *a, vxs *b) { return vxs_equal(a, b) ? 0 : -1; }
int32 vxs_lessthan(vxs *a, vxs *b) { return compare(a, b) < 0 ? -1 : 0; }
int32 vxs_greaterthan(vxs *a, vxs *b) { return compare(a, b) > 0 ? -1 : 0; }
int32 vxs_lessorequal(vxs *a, vxs *b) { return compare(a, b) <= 0 ? -1 : 0; }
int32 vxs_greaterorequal(vxs *a, vxs *b) { return compare(a, b) >= 0 ? -1 : 0; }

// --- Case ---------------------------------------------------------------------------

static vxs *change_case(vxs *s, uint8 from, uint8 to) {
  if (!s->len) return s;
  uint32 i = 0;
  // A string that may not be changed in place is searched first for a letter to change, so that no
  // copy is made when there is none. The copy starts at offset 0, which keeps i valid in it: the
  // loop below resumes at the letter found.
  if (!vxs_reusable(s)) {
    while (i < s->len && (s->chr[i] < from || s->chr[i] > to)) i++;
    if (i == s->len) return s;
    s = piece_of(s, 0, s->len);
  }
  // Upper and lower case ASCII letters differ only in bit 32: 'a' is 97, 97 ^ 32 is 65, 'A'. The
  // range test keeps other bytes, including those above 127, as they are.
  for (; i < s->len; i++)
    if (s->chr[i] >= from && s->chr[i] <= to) s->chr[i] ^= 32;
  return s;
}

vxs *vxs_ucase(vxs *s) { return change_case(s, 'a', 'z'); }
vxs *vxs_lcase(vxs *s) { return change_case(s, 'A', 'Z'); }

// --- Substrings ---------------------------------------------------------------------------

static uint32 clip_count(vxs *s, int64 count) {
  if (count < 0) return 0;
  return static_cast<uint64>(count) > s->len ? s->len : static_cast<uint32>(count);
}

// A count or position that a LONG argument cannot hold raises error 5.
static bool outside_long(int64 v) {
  if (v >= INT32_MIN && v <= INT32_MAX) return false;
  error(5);
  return true;
}

vxs *vxs_left(vxs *s, int64 count) {
  // The error is raised but a string must still be returned, so the count becomes 0 and the result
  // is empty.
  if (outside_long(count)) count = 0;
  uint32 n = clip_count(s, count);
  if (n == s->len) return s;
  if (vxs_reusable(s)) {
    s->len = n;
    return s;
  }
  return piece_of(s, 0, n);
}

vxs *vxs_right(vxs *s, int64 count) {
  if (outside_long(count)) count = 0;
  uint32 n = clip_count(s, count);
  if (n == s->len) return s;
  if (vxs_reusable(s)) {
    // Dropping leading bytes only advances chr, so a reusable temporary's chr need not point at
    // the first byte it was given. The length is still the old one here and must be changed
    // second.
    s->chr += s->len - n;
    s->len = n;
    return s;
  }
  return piece_of(s, s->len - n, n);
}

vxs *func_mid(vxs *s, int64 start_arg, int64 length_arg, int32 passed) {
  int64 start = start_arg, length;
  int64 len = s->len;
  // A failed argument is turned into a request for zero characters from position 1, which the
  // branch below handles as usual. length_arg is checked only when the caller passed it.
  if (outside_long(start) || (passed && outside_long(length_arg))) start = 1, length_arg = 0, passed = 1;
  if (passed) {
    length = length_arg;
    if (start < 1) {
      // Positions before the string use up length: start -1 with length 4 loses 2, leaving the
      // first 2 characters.
      length -= 1 - start;
      start = 1;
    }
    // Resetting start as well keeps the offset start - 1 at 0 for an empty result, even when start
    // was far past the end.
    if (length < 1 || start > len) start = 1, length = 0;
    if (length > len - start + 1) length = len - start + 1;
  } else {
    if (start < 1) start = 1;
    length = len - start + 1;
    if (length <= 0) start = 1, length = 0;
  }
  // Also taken for an empty s, where both branches above end with start 1 and length 0.
  if (start == 1 && length == len) return s;
  if (vxs_reusable(s)) {
    s->chr += start - 1;
    s->len = static_cast<uint32>(length);
    return s;
  }
  return piece_of(s, static_cast<uint32>(start - 1), static_cast<uint32>(length));
}

vxs *vxs_ltrim(vxs *s) {
  if (!s->len || s->chr[0] != ' ') return s;
  // A string of nothing but spaces runs i up to its length and gives an empty result.
  uint32 i = 0;
  while (i < s->len && s->chr[i] == ' ') i++;
  if (vxs_reusable(s)) {
    s->chr += i;
    s->len -= i;
    return s;
  }
  return piece_of(s, i, s->len - i);
}

vxs *vxs_rtrim(vxs *s) {
  if (!s->len || s->chr[s->len - 1] != ' ') return s;
  uint32 n = s->len;
  while (n && s->chr[n - 1] == ' ') n--;
  if (vxs_reusable(s)) {
    s->len = n;
    return s;
  }
  return piece_of(s, 0, n);
}

// --- Statements that write into a string ---------------------------------------------

void sub_mid(vxs *dest, int32 start_arg, int32 length_arg, vxs *src, int32 passed) {
  if (new_error) return;
  // The owner and its shared temporary use the same bytes, so they are separated before a write in
  // place can show through in the other. This may change dest->chr, which is read only below.
  if (dest == vxs_shared_owner || dest == vxs_shared_tmp) vxs_unshare();
  int64 start = start_arg, length = passed ? length_arg : static_cast<int64>(src->len);
  int64 skip = 0;
  if (dest == nothingstring) return;
  if (start < 1) {
    // Positions before dest use up source bytes too: with start -1, length 4 and source "abcd",
    // length becomes 2 and skip 2, so "cd" is written at position 1.
    length -= 1 - start;
    skip = 1 - start;
    start = 1;
  }
  if (length <= 0 || start > dest->len) return;
  // The statement overwrites and never changes dest's length, so the count is cut first to the
  // room left in dest, then to what remains of the source after skip.
  if (start - 1 + length > dest->len) length = dest->len - start + 1;
  if (skip >= src->len) return;
  if (length > src->len - skip) length = src->len - skip;
  uint8 *to = dest->chr + (start - 1), *from = src->chr + skip;
  if (to != from) std::memmove(to, from, static_cast<size_t>(length));
}

void sub_lset(vxs *dest, vxs *src) {
  if (new_error) return;
  if (dest == vxs_shared_owner || dest == vxs_shared_tmp) vxs_unshare();
  // The value is moved before the padding is written, and with memmove, since src may be dest
  // itself or share its bytes. A longer value loses its right end.
  if (src->len < dest->len) {
    std::memmove(dest->chr, src->chr, src->len);
    std::memset(dest->chr + src->len, ' ', dest->len - src->len);
  } else {
    std::memmove(dest->chr, src->chr, dest->len);
  }
  if (dest->field_link) field_string_changed(dest);
}

void sub_rset(vxs *dest, vxs *src) {
  if (new_error) return;
  if (dest == vxs_shared_owner || dest == vxs_shared_tmp) vxs_unshare();
  if (src->len < dest->len) {
    uint32 pad = dest->len - src->len;
    // Moving first matters here: padding the front first would destroy a source that overlaps it.
    // A value longer than dest is cut at its right end, just as in sub_lset, not at its left.
    std::memmove(dest->chr + pad, src->chr, src->len);
    std::memset(dest->chr, ' ', pad);
  } else {
    std::memmove(dest->chr, src->chr, dest->len);
  }
  if (dest->field_link) field_string_changed(dest);
}

// --- Searching and single bytes ----------------------------------------------------------

int32 func_instr(int32 start_arg, vxs *s, vxs *find, int32 passed) {
  int64 start = passed ? start_arg : 1;
  if (!s->len) return 0;
  // An empty find matches at start itself when start lies within s, but gives 0 when start is
  // below 1. An empty s gives 0 before either is considered.
  if (start < 1) {
    start = 1;
    if (!find->len) return 0;
  }
  if (start > s->len) return 0;
  if (!find->len) return static_cast<int32>(start);
  // Ensures that find fits at p, so last is not before p and the memchr count below is at least 1.
  if (start - 1 + find->len > s->len) return 0;
  const uint8 *p = s->chr + (start - 1);
  const uint8 *last = s->chr + (s->len - find->len);  // last place a match can begin
  uint8 first = find->chr[0];
  while (p <= last) {
    // Jumps to the next place where the first byte matches, no later than last, so memcmp stays
    // within s. For "nan" in "banana" last is offset 3, the first 'n' is at offset 2, and the
    // result is 3.
    p = static_cast<const uint8 *>(std::memchr(p, first, static_cast<size_t>(last - p) + 1));
    if (!p) return 0;
    if (!std::memcmp(p, find->chr, find->len)) return static_cast<int32>(p - s->chr + 1);
    p++;
  }
  return 0;
}

int32 vxs_asc(vxs *s) {
  if (!s->len) {
    error(5);
    return 0;
  }
  return s->chr[0];
}

int32 vxs_asc(vxs *s, int64 position) {
  if (position < 1 || position > s->len) {
    error(5);
    return 0;
  }
  return s->chr[position - 1];
}

int32 vxs_asc_pos(vxs *s, int64 position) { return vxs_asc(s, position); }

vxs *func_chr_other(int32 code) {
  if (code < 0 || code > 255) {
    vxs *t = vxs_new(0, 1);
    error(5);
    return t;
  }
  return vxs_byte_string(static_cast<uint8>(code));
}

vxs *func_string(int64 count, int32 byte) {
  // A code outside 0-255 (as for CHR$), or a count a LONG cannot hold or below 0.
  if (byte < 0 || byte > 255 || count < 0 || count > INT32_MAX) {
    vxs *t = vxs_new(0, 1);
    error(5);
    return t;
  }
  // Room is asked for before the string is made, so a count too large for the heap gives an empty
  // string instead.
  if (!vxs_main_heap_room(static_cast<uint64>(count) + 32)) return vxs_new(0, 1);
  vxs *t = vxs_new(static_cast<uint32>(count), 1);
  std::memset(t->chr, byte, static_cast<size_t>(count));
  return t;
}

vxs *func_string(int64 count, vxs *s) {
  if (!s->len) {
    vxs *t = vxs_new(0, 1);
    error(5);
    return t;
  }
  // The byte is within 0-255, so only the count can still raise error 5 in the other overload.
  return func_string(count, s->chr[0]);
}

vxs *func_space(int64 count) { return func_string(count, ' '); }

vxs *func_varptr_helper(uint8 type, int32 offset) {
  vxs *t = vxs_new(3, 1);
  // Three bytes: the type, then the low 16 bits of offset, low byte first. Offset 0x1234 is stored
  // as 0x34, 0x12.
  t->chr[0] = type;
  t->chr[1] = static_cast<uint8>(offset);
  t->chr[2] = static_cast<uint8>(offset >> 8);
  return t;
}

// --- SWAP ----------------------------------------------------------------------------------

// Either side may be a temporary over a fixed-length element; both are assigned
// from copies, so neither is consumed before the other is written.
void swap_string(vxs *a, vxs *b) {
  // The copies are not temporaries, so vxs_set copies from them without adopting or freeing them,
  // and they are freed here at the end. With an error pending vxs_set leaves both sides unchanged.
  vxs *copy_a = vxs_new(a->len, 0);
  std::memcpy(copy_a->chr, a->chr, a->len);
  vxs *copy_b = vxs_new(b->len, 0);  // may move a's and b's bytes; read chr after
  std::memcpy(copy_b->chr, b->chr, b->len);
  vxs_set(a, copy_b);
  vxs_set(b, copy_a);
  vxs_free(copy_a);
  vxs_free(copy_b);
}

// Copying through a byte buffer works at any alignment and exchanges the exact bits, whatever type
// the bytes hold.
template <size_t N> static void swap_bytes(void *a, void *b) {
  unsigned char t[N];
  std::memcpy(t, a, N);
  std::memcpy(a, b, N);
  std::memcpy(b, t, N);
}

// A SWAP whose index check failed (error 9 pending) swaps nothing: the failed
// side's address is element 0's.
void swap_8(void *a, void *b) {
  if (!new_error) swap_bytes<1>(a, b);
}
void swap_16(void *a, void *b) {
  if (!new_error) swap_bytes<2>(a, b);
}
void swap_32(void *a, void *b) {
  if (!new_error) swap_bytes<4>(a, b);
}
void swap_64(void *a, void *b) {
  if (!new_error) swap_bytes<8>(a, b);
}
void swap_longdouble(void *a, void *b) {
  if (!new_error) swap_bytes<sizeof(long double)>(a, b);
}

void swap_block(void *a, void *b, uint32 bytes) {
  if (new_error) return;
  uint8 *p = static_cast<uint8 *>(a), *q = static_cast<uint8 *>(b);
  // Whole groups of 4 go first and the pointers carry on into the rest: 10 bytes take two groups
  // and then 2 single bytes.
  for (uint32 i = 0; i < bytes / 4; i++, p += 4, q += 4) swap_bytes<4>(p, q);
  for (uint32 i = 0; i < bytes % 4; i++, p++, q++) swap_bytes<1>(p, q);
}
