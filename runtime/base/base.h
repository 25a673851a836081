// Runtime base: integer types, errors, the thread hand-off flags, time and the
// event traps, emulated DOS memory, the string store and string functions, and
// numbers (arithmetic, STR$, VAL, PRINT USING). The public face of runtime/base;
// it uses nothing above it.
#pragma once
#include "runtime/base/types.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/events.h"
#include "runtime/base/timing.h"
#include "runtime/base/dos_memory.h"
#include "runtime/base/array_descriptor.h"
#include "runtime/base/string_store.h"
#include "runtime/base/string_ops.h"
#include "runtime/base/intdivide.h"
#include "runtime/base/number_text.h"
#include "runtime/base/arithmetic.h"
#include "runtime/base/statement_checks.h"
#include "runtime/base/print_using.h"
#include "runtime/base/val_convert.h"
