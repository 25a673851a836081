// Number to text: STR$ (and PRINT's numbers) for every numeric type, HEX$ and OCT$.
#pragma once
#include "runtime/base/types.h"
#include "runtime/base/string_store.h"

vxs *vxs_str(int64 v);
vxs *vxs_str(int32 v);
vxs *vxs_str(int16 v);
vxs *vxs_str(int8 v);
vxs *vxs_str(uint64 v);
vxs *vxs_str(uint32 v);
vxs *vxs_str(uint16 v);
vxs *vxs_str(uint8 v);
vxs *vxs_str(float v);
vxs *vxs_str(double v);
vxs *vxs_str(long double v);
#if defined(__LP64__)
// Literals with an "ll" suffix are long long, a type apart from int64 here.
inline vxs *vxs_str(long long v) { return vxs_str(static_cast<int64>(v)); }
inline vxs *vxs_str(unsigned long long v) { return vxs_str(static_cast<uint64>(v)); }
#endif

// An integer's text as STR$ gives it, written to end at end (room for 21 bytes
// before it); returns its first byte.
const char *integer_digits(char *end, uint64 magnitude, bool negative);

// The same forms under names that carry the type.
vxs *vxs_str_int64(int64 v);
vxs *vxs_str_int32(int32 v);
vxs *vxs_str_int16(int16 v);
vxs *vxs_str_int8(int8 v);
vxs *vxs_str_uint64(uint64 v);
vxs *vxs_str_uint32(uint32 v);
vxs *vxs_str_uint16(uint16 v);
vxs *vxs_str_uint8(uint8 v);
vxs *vxs_str_float(float v);
vxs *vxs_str_double(double v);

vxs *func_hex(int64 value, int32 digits);
vxs *func_oct(int64 value, int32 bits);
vxs *func_hex_float(long double value);
vxs *func_oct_float(long double value);
