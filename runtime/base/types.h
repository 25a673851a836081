// Fixed-width integer names used by the runtime and by generated code.
#pragma once
#include <cstdint>
#include <cstddef>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;
typedef intptr_t ptrszint;
typedef uintptr_t uptrszint;
