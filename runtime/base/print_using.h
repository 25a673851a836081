// PRINT USING: formats one item per call into the statement's output string. Each
// call returns the position of the next field to use (0: the format was used up).
#pragma once
#include "runtime/base/types.h"
#include "runtime/base/string_store.h"

int32 print_using(vxs *format, int32 start, vxs *output, vxs *item);
int32 print_using_integer64(vxs *format, int64 value, int32 start, vxs *output);
int32 print_using_uinteger64(vxs *format, uint64 value, int32 start, vxs *output);
int32 print_using_single(vxs *format, float value, int32 start, vxs *output);
int32 print_using_double(vxs *format, double value, int32 start, vxs *output);
int32 print_using_float(vxs *format, double value, int32 start, vxs *output);
