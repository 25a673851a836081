// String operations on vxs descriptors: assignment, concatenation, comparison, case,
// substrings, the MID$ statement, trims, LSET/RSET, INSTR, ASC, CHR$ and SWAP.
// Results are temporaries or, where nothing changes, the argument itself.
#pragma once
#include "runtime/base/types.h"
#include "runtime/base/string_store.h"

vxs *vxs_set(vxs *dest, vxs *src);
vxs *vxs_add(vxs *a, vxs *b);
vxs *vxs_append_other(vxs *a, vxs *b);
// Whether one more byte fits straight after a: a is the append window's variable
// and its bytes end before the window does.
inline bool vxs_byte_fits(const vxs *a) { return a == vxs_append_owner && a->chr + a->len < vxs_append_end; }
// vxs_set(a, vxs_add(a, b)), in place where it can be; one byte that fits is stored here.
inline vxs *vxs_append(vxs *a, vxs *b) {
  if (b->len == 1 && !b->tmp && vxs_byte_fits(a)) {
    a->chr[a->len++] = b->chr[0];
    return a;
  }
  return vxs_append_other(a, b);
}

int32 vxs_equal(vxs *a, vxs *b);
int32 vxs_notequal(vxs *a, vxs *b);
int32 vxs_lessthan(vxs *a, vxs *b);
int32 vxs_greaterthan(vxs *a, vxs *b);
int32 vxs_lessorequal(vxs *a, vxs *b);
int32 vxs_greaterorequal(vxs *a, vxs *b);

vxs *vxs_ucase(vxs *s);
vxs *vxs_lcase(vxs *s);
// Counts and positions come as 64 bits, so that one the LONG argument cannot hold
// (beyond -2^31 to 2^31 - 1) raises error 5 instead of being cut to 32 bits.
vxs *vxs_left(vxs *s, int64 count);
vxs *vxs_right(vxs *s, int64 count);
vxs *func_mid(vxs *s, int64 start, int64 length, int32 passed);
vxs *vxs_ltrim(vxs *s);
vxs *vxs_rtrim(vxs *s);

void sub_mid(vxs *dest, int32 start, int32 length, vxs *src, int32 passed);
void sub_lset(vxs *dest, vxs *src);
void sub_rset(vxs *dest, vxs *src);

int32 func_instr(int32 start, vxs *s, vxs *find, int32 passed);
int32 vxs_asc(vxs *s);
int32 vxs_asc(vxs *s, int64 position);  // error 5 outside 1 to LEN, never cut to 32 bits
int32 vxs_asc_pos(vxs *s, int64 position);
vxs *func_chr_other(int32 code);  // a byte not yet made, or error 5 outside 0-255
inline vxs *func_chr(int32 code) {
  vxs *s = static_cast<uint32>(code) < 256 ? vxs_byte_strings[code] : nullptr;
  return s ? s : func_chr_other(code);
}
// a$ = a$ + CHR$(code): vxs_append(a, func_chr(code)) without the byte's string, and
// leaving no temporary listed, so that the statement needs no cleanup of its own.
vxs *vxs_append_chr_other(vxs *a, int32 code);
inline vxs *vxs_append_chr(vxs *a, int32 code) {
  if (static_cast<uint32>(code) < 256 && vxs_byte_fits(a)) {
    a->chr[a->len++] = static_cast<uint8>(code);
    return a;
  }
  return vxs_append_chr_other(a, code);
}
// A negative count, or one beyond 2^31 - 1, raises error 5 and gives "".
vxs *func_space(int64 count);
vxs *func_string(int64 count, int32 byte);  // error 5 for a code outside 0-255
vxs *func_string(int64 count, vxs *s);      // STRING$(n, text): its first byte; error 5 if empty
vxs *func_varptr_helper(uint8 type, int32 offset);

void swap_string(vxs *a, vxs *b);
void swap_8(void *a, void *b);
void swap_16(void *a, void *b);
void swap_32(void *a, void *b);
void swap_64(void *a, void *b);
void swap_longdouble(void *a, void *b);
void swap_block(void *a, void *b, uint32 bytes);
