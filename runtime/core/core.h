// Runtime core: start-up, threads, events, errors, time, strings, numbers, memory,
// keyboard and mouse. The public face of runtime/core; each topic has its own header.
#pragma once
#include "runtime/core/types.h"
#include "runtime/core/errors.h"
#include "runtime/core/startup.h"
#include "runtime/core/dos_memory.h"
#include "runtime/core/string_store.h"
#include "runtime/core/string_ops.h"
#include "runtime/core/intdivide.h"
#include "runtime/core/number_text.h"
#include "runtime/core/arithmetic.h"
#include "runtime/core/print_using.h"
#include "runtime/core/val_convert.h"
#include "runtime/core/keyboard.h"
#include "runtime/core/soft_keys.h"
#include "runtime/core/mouse.h"
#include "runtime/core/io_ports.h"
#include "runtime/core/input_statement.h"
