// Type codes: the 32-bit description of every type, the sixteen type words and the
// conversions among type codes, type suffixes and BASIC type names.
#pragma once
#include <string>
#include "runtime/base/types.h"

// Flags of a type code; bits 0 to 8 hold the size in bits (or a user type's number).
constexpr int32 ISSTRING = 0x40000000;
constexpr int32 ISFLOAT = 0x20000000;
constexpr int32 ISUNSIGNED = 0x10000000;
constexpr int32 ISPOINTER = 0x08000000;
constexpr int32 ISFIXEDLENGTH = 0x04000000;
constexpr int32 ISINCONVENTIONALMEMORY = 0x02000000;
constexpr int32 ISBITALIGNED = 0x01000000;
constexpr int32 ISARRAYREF = 0x00800000;
constexpr int32 ISVARREF = 0x00400000;
constexpr int32 ISUDTTYPE = 0x00200000;
constexpr int32 ISOFFSETTYPE = 0x00100000;
constexpr int32 TYPESIZEMASK = 511;

// Type words: the code of each built-in type as a declared variable has it.
constexpr int32 TYPESTRING = ISSTRING + ISPOINTER;
constexpr int32 TYPEBIT = ISBITALIGNED + ISPOINTER + 1;
constexpr int32 TYPEUBIT = TYPEBIT + ISUNSIGNED;
constexpr int32 TYPEBYTE = ISPOINTER + 8;
constexpr int32 TYPEUBYTE = ISPOINTER + ISUNSIGNED + 8;
constexpr int32 TYPEINTEGER = ISPOINTER + 16;
constexpr int32 TYPEUINTEGER = ISPOINTER + ISUNSIGNED + 16;
constexpr int32 TYPELONG = ISPOINTER + 32;
constexpr int32 TYPEULONG = ISPOINTER + ISUNSIGNED + 32;
constexpr int32 TYPEINTEGER64 = ISPOINTER + 64;
constexpr int32 TYPEUINTEGER64 = ISPOINTER + ISUNSIGNED + 64;
constexpr int32 TYPESINGLE = ISFLOAT + ISPOINTER + 32;
constexpr int32 TYPEDOUBLE = ISFLOAT + ISPOINTER + 64;
constexpr int32 TYPEFLOAT = ISFLOAT + ISPOINTER + 256;
// Sets `compiler.targetbits` (64, or 32) and the two offset type words that
// follow it (compiler.typeoffset, compiler.typeuoffset).
void settargetbits(int32 bits);

// Routines of the type notations; errors go through compileerror. Only
// splitsymbol changes its argument (the name loses its suffix on success).
int32 symboltypecode(const std::string &suffix);
std::string splitsymbol(std::string &name);
// Where a written name's suffix starts: the first place of the first suffix
// character (in the order ~ ` % & ! # $) that it holds; npos for none.
size_t suffixstart(const std::string &name);
// The type code of a type name or suffix (0 when it names none); length receives
// the n of STRING * n and $n, 0 for every other type.
int32 typenamecode(const std::string &typname, int32 &length);
int32 typenamecode(const std::string &typname);
std::string typenamesymbol(const std::string &typname);
std::string typecodesymbol(int32 typecode);
std::string symboltypename(const std::string &suffix);
int32 removecmemflag(int32 typecode);
