// Text to number (VAL) and the byte-image conversions: MK$/CV for every numeric type,
// the Microsoft Binary Format conversions, and 64-bit limit builders.
#pragma once
#include "runtime/base/types.h"
#include "runtime/base/string_store.h"

long double func_val(vxs *s);

vxs *b2string(int8 v);
vxs *ub2string(uint8 v);
vxs *i2string(int16 v);
vxs *ui2string(uint16 v);
vxs *l2string(int32 v);
vxs *ul2string(uint32 v);
vxs *i642string(int64 v);
vxs *ui642string(uint64 v);
vxs *s2string(float v);
vxs *d2string(double v);
vxs *f2string(long double v);
vxs *bit2string(uint32 bits, int64 v);
vxs *ubit2string(uint32 bits, uint64 v);

int8 string2b(vxs *s);
uint8 string2ub(vxs *s);
int16 string2i(vxs *s);
uint16 string2ui(vxs *s);
int32 string2l(vxs *s);
uint32 string2ul(vxs *s);
int64 string2i64(vxs *s);
uint64 string2ui64(vxs *s);
float string2s(vxs *s);
double string2d(vxs *s);
long double string2f(vxs *s);
int64 string2bit(vxs *s, uint32 bits);
uint64 string2ubit(vxs *s, uint32 bits);

vxs *func_mksmbf(float v);
vxs *func_mkdmbf(double v);
float func_cvsmbf(vxs *s);
double func_cvdmbf(vxs *s);

int64 make_int64(int32 high, uint32 low);
uint64 make_uint64(uint32 high, uint32 low);
