// Range checks that generated statement code makes before a value is narrowed to
// 32 bits: file numbers of PRINT # and WRITE #, and ON ... GOTO/GOSUB selectors.
#pragma once
#include "runtime/base/types.h"

// The file number when it fits in 32 bits; otherwise error 52 and 0.
int32 vxr_file_number(int64 n);
// An ON selector rounded to the nearest integer: -1 for any negative value (or NaN),
// so that the statement raises error 5, and 0 (no position) for a value past the
// 32-bit range.
int32 vxr_on_selector(long double v);
